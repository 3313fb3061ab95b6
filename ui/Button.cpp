#include "ui/Button.h"

#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/HotText.h"
#include "ui/Palette.h"

namespace ui {

namespace {

constexpr std::uint8_t ShadowTop = 0xDC;     // lower half block beside the first face row
constexpr std::uint8_t ShadowSide = 0xDB;    // full block beside the other face rows
constexpr std::uint8_t ShadowBottom = 0xDF;  // upper half block under the face

}  // namespace

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags)
    : View(bounds), Title(std::move(title)), Command(command), Flags(flags), AmDefault((flags & bfDefault) != 0)
{
    SetOptions(Options() | option::Selectable | option::FirstClick | option::PreProcess | option::PostProcess);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view Button::GetPalette() const
{
    return palette::Button;
}

void Button::Draw()
{
    DrawState(false);
}

// The order decides: disabled wins over selected, and selected over default. A disabled button
// uses one colour for both parts, so its hot letter does not stand out.
std::pair<std::uint8_t, std::uint8_t> Button::FaceColors() const
{
    if (GetState(state::Disabled))
        return {GetColor(4), GetColor(4)};
    if (GetState(state::Active) && GetState(state::Selected))
        return {GetColor(3), GetColor(7)};
    if (GetState(state::Active) && AmDefault)
        return {GetColor(2), GetColor(6)};
    return {GetColor(1), GetColor(5)};
}

// The face spans columns 1 to width-2 and the shadow lies to its right and
// below; pressed, the face moves one column right over its shadow.
void Button::DrawState(bool down)
{
    if (Size().X <= 0 || Size().Y <= 0)
        return;
    const auto [face, hot] = FaceColors();
    const std::uint8_t shadow = GetColor(8);
    const int right = Size().X - 1;
    const int titleRow = Size().Y / 2 - 1;
    const std::string shown = WithoutTildes(Title);
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size().X)));
    for (int y = 0; y <= Size().Y - 2; ++y) {
        std::fill(row.begin(), row.end(), Cell{' ', face});
        row[0].Attr = shadow;
        int start = 1;
        if (down) {
            if (Size().X > 1)
                row[1].Attr = shadow;
            start = 2;
        } else if (right > 0) {
            row[static_cast<std::size_t>(right)] = Cell{y == 0 ? ShadowTop : ShadowSide, shadow};
        }
        if (y == titleRow) {
            int left = 1;
            if (!(Flags & bfLeftJust))
                left = std::max(1, (right - static_cast<int>(shown.size()) - 1) / 2);
            PutHotText(row, start + left, Title, face, hot);
            // The title never runs over the shadow column.
            if (!down && right > 0)
                row[static_cast<std::size_t>(right)] = Cell{y == 0 ? ShadowTop : ShadowSide, shadow};
        }
        WriteCells(0, y, row);
    }
    std::fill(row.begin(), row.end(), Cell{down ? static_cast<std::uint8_t>(' ') : ShadowBottom, shadow});
    row[0].Char = ' ';
    if (Size().X > 1)
        row[1].Char = ' ';
    WriteCells(0, Size().Y - 1, row);
}

void Button::HandleEvent(Event& event)
{
    // Cleared before View::HandleEvent sees it, so that a click on a disabled button goes no
    // further.
    if (event.What == EventKind::MouseDown && GetState(state::Disabled)) {
        ClearEvent(event);
        return;
    }
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown: TrackMouse(event); break;
        case EventKind::KeyDown: HandleKey(event); break;
        case EventKind::Broadcast: HandleBroadcast(event); break;
        default: break;
    }
}

void Button::TrackMouse(Event& event)
{
    bool down = false;
    do {
        const bool inside = ContainsMouse(event);
        // Redraws only when the pointer crosses the button's edge, not on each move.
        if (inside != down) {
            down = inside;
            DrawState(down);
        }
    } while (MouseEvent(event, EventKind::MouseMove));
    // The release position decides, so that sliding off the button cancels.
    down = ContainsMouse(event) && event.What == EventKind::MouseUp;
    DrawView();
    if (down)
        Press();
    ClearEvent(event);
}

void Button::HandleKey(Event& event)
{
    const char hot = HotKey(Title);
    const bool plainLetter = Owner() == nullptr || Owner()->Phase == DeliveryPhase::PostProcess ||
                             (Owner()->Phase == DeliveryPhase::Focused && GetState(state::Focused));
    const bool spaceOnFocused = GetState(state::Focused) && event.Key.CharCode() == ' ' &&
                                (Owner() == nullptr || Owner()->Phase == DeliveryPhase::Focused);
    if (IsHotKeyPress(event.Key, hot, plainLetter) || spaceOnFocused) {
        Press();
        ClearEvent(event);
    }
}

void Button::HandleBroadcast(Event& event)
{
    switch (event.Command) {
        case cmDefault:
            if (!AmDefault || GetState(state::Disabled))
                return;
            Press();
            ClearEvent(event);
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (Flags & bfDefault) {
                AmDefault = event.Command == cmReleaseDefault;
                DrawView();
            }
            break;
        case cmCommandSetChanged: SyncWithCommandSet(); break;
        default: break;
    }
}

void Button::SyncWithCommandSet()
{
    const bool disabled = !CommandEnabled(Command);
    if (disabled != GetState(state::Disabled))
        View::SetState(state::Disabled, disabled);
    DrawView();
}

void Button::SetState(std::uint16_t flag, bool enable)
{
    // The base class goes first, so that the redraws below already see the new flags.
    View::SetState(flag, enable);
    // The command set lives in the program, which a new button can only
    // reach once its dialog is in the view tree and becomes active.
    if ((flag & state::Active) && enable)
        SyncWithCommandSet();
    if (flag & state::Focused)
        MakeDefault(enable);
}

void Button::MakeDefault(bool enable)
{
    if (Flags & bfDefault)
        return;
    if (Owner() != nullptr)
        Message(Owner(), EventKind::Broadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    AmDefault = enable;
    DrawView();
}

void Button::Press()
{
    if (Command != cmCancel && Owner() != nullptr)
        Message(Owner(), EventKind::Broadcast, cmRecordHistory, nullptr);
    if (Flags & bfBroadcast) {
        Message(Owner(), EventKind::Broadcast, Command, this);
        return;
    }
    PutEvent(Event::CommandEvent(Command, this));
}

}  // namespace ui
