#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ScreenBackend.h"

namespace ui {

// An in-memory screen for tests: a grid of cells that the program writes,
// and a script of events that it reads. An idle tick in the script makes the
// program see "no event waiting" once; when the script has run dry (the
// last idle tick included) the screen answers EndOfInput, so every modal
// loop ends with Cancel. Pushing more events makes it live again.
class MemoryScreen final : public ScreenBackend {
public:
    MemoryScreen(int width, int height);

    Point Size() const override { return Dims; }
    void WriteCells(int x, int y, std::span<const Cell> cells) override;
    void SetCursor(Point where, CursorShape shape) override;
    void Flush() override { ++Flushes; }
    std::optional<Event> NextEvent(int timeoutMs) override;
    std::uint8_t ShiftState() const override { return Shift; }
    void Suspend() override
    {
        ++Suspends;
        Suspended = true;
    }
    void Resume() override { Suspended = false; }
    bool InputEnded() const override { return HungUp; }

    // Script.
    void PushEvent(const Event& event) { Script.push_back(event); }
    void PushKey(std::uint16_t keyCode, std::uint8_t shiftState = 0);
    void PushText(std::string_view text);  // printable characters as key presses
    void PushCommand(std::uint16_t command);
    void PushClick(Point where, bool isDouble = false);
    void PushIdle(int ticks = 1);
    void ResizeTo(int width, int height);  // takes effect with a scripted resize event
    std::size_t ScriptLeft() const { return Script.size(); }

    // Reading the screen.
    std::string RowText(int y) const;
    std::string RowText(int y, int x, int width) const;
    std::uint8_t AttrAt(int x, int y) const;
    std::uint8_t CharAt(int x, int y) const;
    Point CursorAt() const { return CursorPos; }
    CursorShape Cursor() const { return Shape; }
    bool Contains(std::string_view text) const;  // anywhere on the screen

    int Flushes = 0;
    std::vector<int> Waits;  // the timeout of every wait for an event, in milliseconds
    int Suspends = 0;
    bool Suspended = false;
    std::uint8_t Shift = 0;
    // The terminal's input ended for good, as when its connection drops:
    // only EndOfInput comes from then on.
    bool HungUp = false;

private:
    Point Dims;
    std::vector<Cell> Cells;
    std::deque<std::optional<Event>> Script;
    Point CursorPos;
    CursorShape Shape = CursorShape::Hidden;
    std::optional<Point> PendingSize;
};

}  // namespace ui
