#include "ui/MemoryScreen.h"

#include "ui/Keys.h"

namespace ui {

MemoryScreen::MemoryScreen(int width, int height) : Dims{width, height}
{
    Cells.assign(static_cast<std::size_t>(width * height), Cell{});
}

// Clips cell by cell: with x = -2, the first two cells are dropped and the third lands in column
// 0.
void MemoryScreen::WriteCells(int x, int y, std::span<const Cell> cells)
{
    if (y < 0 || y >= Dims.Y)
        return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cx = x + static_cast<int>(i);
        if (cx >= 0 && cx < Dims.X)
            Cells[static_cast<std::size_t>(y * Dims.X + cx)] = cells[i];
    }
}

void MemoryScreen::SetCursor(Point where, CursorShape shape)
{
    CursorPos = where;
    Shape = shape;
}

std::optional<Event> MemoryScreen::NextEvent(int timeoutMs)
{
    Waits.push_back(timeoutMs);
    Event end;
    end.What = EventKind::EndOfInput;
    if (Script.empty() || HungUp)
        return end;
    std::optional<Event> next = Script.front();
    Script.pop_front();
    // The last idle tick is the wait in which the script runs dry.
    if (!next && Script.empty())
        return end;
    if (next && next->What == EventKind::Resize && PendingSize) {
        Dims = *PendingSize;
        Cells.assign(static_cast<std::size_t>(Dims.X * Dims.Y), Cell{});
        PendingSize.reset();
    }
    return next;
}

void MemoryScreen::PushKey(std::uint16_t keyCode, std::uint8_t shiftState)
{
    Script.push_back(Event::KeyPress(keyCode, shiftState));
}

void MemoryScreen::PushText(std::string_view text)
{
    for (char c : text) {
        // Without the unsigned cast, a character above 0x7F could be sign-extended and overwrite
        // the scan code in the high byte.
        const auto u = static_cast<std::uint8_t>(c);
        PushKey(static_cast<std::uint16_t>((ScanCodeFor(c) << 8) | u));
    }
}

void MemoryScreen::PushCommand(std::uint16_t command)
{
    Script.push_back(Event::CommandEvent(command));
}

void MemoryScreen::PushClick(Point where, bool isDouble)
{
    Script.push_back(Event::MouseAt(EventKind::MouseDown, where, button::Left, isDouble));
    Script.push_back(Event::MouseAt(EventKind::MouseUp, where, 0));
}

void MemoryScreen::PushIdle(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        Script.push_back(std::nullopt);
}

void MemoryScreen::ResizeTo(int width, int height)
{
    PendingSize = Point{width, height};
    Event e;
    e.What = EventKind::Resize;
    Script.push_back(e);
}

std::string MemoryScreen::RowText(int y) const
{
    return RowText(y, 0, Dims.X);
}

std::string MemoryScreen::RowText(int y, int x, int width) const
{
    std::string text;
    for (int i = x; i < x + width && i < Dims.X; ++i)
        text.push_back(static_cast<char>(CharAt(i, y)));
    return text;
}

std::uint8_t MemoryScreen::AttrAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Dims.X || y >= Dims.Y)
        return 0;
    return Cells[static_cast<std::size_t>(y * Dims.X + x)].Attr;
}

std::uint8_t MemoryScreen::CharAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Dims.X || y >= Dims.Y)
        return 0;
    return Cells[static_cast<std::size_t>(y * Dims.X + x)].Char;
}

// Searches row by row, so text that runs on from one row to the next is not found.
bool MemoryScreen::Contains(std::string_view text) const
{
    for (int y = 0; y < Dims.Y; ++y)
        if (RowText(y).find(text) != std::string::npos)
            return true;
    return false;
}

}  // namespace ui
