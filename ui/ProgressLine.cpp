#include "ui/ProgressLine.h"

#include <vector>

#include "ui/Keys.h"
#include "ui/Program.h"

namespace ui {

namespace {

constexpr std::uint8_t ProgressAttr = 0x70;  // black on light grey, as the status line

}  // namespace

ProgressLine::ProgressLine(Program& program, std::uint64_t delayMs)
    : Owner(program), StartMs(program.MilliClock ? program.MilliClock() : 0), DelayMs(delayMs)
{
}

ProgressLine::~ProgressLine()
{
    if (Visible && Owner.StatusLine != nullptr) {
        Owner.StatusLine->DrawView();
        Owner.Flush();
    }
}

void ProgressLine::LookForEscape()
{
    std::vector<Event> kept;
    while (std::optional<Event> event = Owner.Backend().NextEvent(0)) {
        if (event->What == EventKind::KeyDown && event->Key.KeyCode == kbEsc) {
            Stopped = true;
        } else if (event->What == EventKind::EndOfInput) {
            // Nothing follows; the source answers it again to the program's loop.
            break;
        } else {
            kept.push_back(*event);
        }
    }
    for (const Event& event : kept)
        Owner.PutEvent(event);
}

bool ProgressLine::Step(std::string_view text)
{
    if (DrawsNow())
        Draw(text);
    return !Stopped;
}

bool ProgressLine::Step(const std::function<std::string()>& makeText)
{
    if (DrawsNow())
        Draw(makeText());
    return !Stopped;
}

bool ProgressLine::DrawsNow()
{
    // A signal is seen at once, however short the work so far: the program
    // ends within a second of it.
    if (!Stopped && Owner.EndIsPending()) {
        Stopped = true;
        StoppedByEnd = true;
    }
    if (StoppedByEnd)
        return false;
    // Input and the screen are looked at a few times a second only: a step
    // may come for every file of a directory.
    const std::uint64_t now = Owner.MilliClock ? Owner.MilliClock() : 0;
    if (Steps++ > 0 && now - LastLookMs < LookIntervalMs)
        return false;
    LastLookMs = now;
    // Work too short to show is too short to stop: input is left alone
    // until the line shows.
    if (!Visible && now - StartMs < DelayMs)
        return false;
    Visible = true;
    LookForEscape();
    return true;
}

void ProgressLine::Draw(std::string_view text)
{
    const Point size = Owner.ScreenSize();
    const int y = size.Y - 1;
    for (int x = 0; x < size.X; ++x) {
        const std::size_t at = static_cast<std::size_t>(x) >= 1 ? static_cast<std::size_t>(x - 1) : text.size();
        const std::uint8_t ch = x >= 1 && at < text.size() ? static_cast<std::uint8_t>(text[at]) : ' ';
        Owner.PutCell(Point{x, y}, Cell{ch, ProgressAttr});
    }
    Owner.Flush();
}

}  // namespace ui
