// An interactive probe of the terminal back-end for the end-to-end tests:
// it shows every event the back-end decodes (key code and shift state,
// mouse, resize), draws code page 437 glyphs, and quits on "q". "s" hands
// the terminal to a child shell and takes it back.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ui/Event.h"
#include "ui/NcursesScreen.h"

namespace {

// Each byte becomes one cell, taken as a code page 437 glyph, with the same attribute for the
// whole text.
void Put(ui::ScreenBackend& screen, int x, int y, const std::string& bytes, std::uint8_t attr = 0x07)
{
    std::vector<ui::Cell> cells;
    for (char c : bytes)
        cells.push_back({static_cast<std::uint8_t>(c), attr});
    // Cuts the text at the right edge: at x 40 on 80 columns, 40 cells remain. The test on x keeps
    // width - x positive, since a negative value would turn huge in the unsigned cast.
    const int width = screen.Size().X;
    if (x < width)
        cells.resize(std::min(cells.size(), static_cast<std::size_t>(width - x)));
    screen.WriteCells(x, y, cells);
}

void ClearRow(ui::ScreenBackend& screen, int y)
{
    Put(screen, 0, y, std::string(static_cast<std::size_t>(screen.Size().X), ' '));
}

std::string Describe(const ui::Event& event)
{
    char text[80];
    const char* kind = "MOUSE";
    switch (event.What) {
        case ui::EventKind::KeyDown:
            std::snprintf(text, sizeof text, "KEY %04X SHIFT %02X", event.Key.KeyCode, event.Key.Shift);
            return text;
        case ui::EventKind::Resize: return "RESIZE";
        case ui::EventKind::MouseDown: kind = "MOUSE DOWN"; break;
        case ui::EventKind::MouseUp: kind = "MOUSE UP"; break;
        case ui::EventKind::MouseMove: kind = "MOUSE MOVE"; break;
        default: break;
    }
    std::snprintf(text, sizeof text, "%s %d,%d BUTTONS %d SHIFT %02X", kind, event.Mouse.Where.X, event.Mouse.Where.Y,
                  event.Mouse.Buttons, event.Mouse.Shift);
    return text;
}

void DrawFixed(ui::ScreenBackend& screen)
{
    const ui::Point size = screen.Size();
    for (int y = 0; y < size.Y; ++y)
        ClearRow(screen, y);
    Put(screen, 0, 0, "karvo key probe: q quits, s runs a shell", 0x1F);
    // A box of double lines around glyphs of the upper half and of the
    // control codes.
    Put(screen, 0, 2, "\xC9" + std::string(20, '\xCD') + "\xBB");
    Put(screen, 0, 3,
        "\xBA"
        " \x10\x11\x18\x19\x1E\x1F\x01\x7F \x82\x81\x84\x94\xE1 \xB0\xB1\xB2\xDB "
        "\xBA");
    Put(screen, 0, 4, "\xC8" + std::string(20, '\xCD') + "\xBC");
    Put(screen, 24, 3, " BLUE ", 0x1F);
    Put(screen, 31, 3, " RED ", 0x4E);
    char text[40];
    std::snprintf(text, sizeof text, "SIZE %dx%d", size.X, size.Y);
    Put(screen, 40, 3, text);
}

}  // namespace

int main()
{
    ui::NcursesScreen screen;
    std::deque<std::string> history;
    int count = 0;
    DrawFixed(screen);
    screen.SetCursor({0, 0}, ui::CursorShape::Hidden);
    screen.Flush();
    for (;;) {
        const std::optional<ui::Event> event = screen.NextEvent(1000);
        if (!event)
            continue;
        ++count;
        const std::string line = "#" + std::to_string(count) + " " + Describe(*event);
        history.push_front(line);
        if (history.size() > 15)
            history.pop_back();
        if (event->What == ui::EventKind::Resize)
            DrawFixed(screen);
        if (event->What == ui::EventKind::KeyDown && event->Key.KeyCode == 0x1F73) {
            screen.Suspend();
            const int status = std::system(
                "stty -a | grep -o -- '-\\?icanon' | sed 's/^/CHILD TTY /'; "
                "printf 'IN CHILD, press Enter\\n'; read answer");
            screen.Resume();
            DrawFixed(screen);
            history.push_front("RESUMED, CHILD STATUS " + std::to_string(status));
        }
        ClearRow(screen, 6);
        Put(screen, 0, 6, "LAST " + line);
        for (std::size_t i = 0; i < 15; ++i) {
            ClearRow(screen, 8 + static_cast<int>(i));
            if (i < history.size())
                Put(screen, 0, 8 + static_cast<int>(i), history[i]);
        }
        screen.SetCursor({0, 0}, ui::CursorShape::Hidden);
        screen.Flush();
        if (event->What == ui::EventKind::KeyDown && event->Key.KeyCode == 0x1071)
            break;
    }
    return 0;
}
