#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

#include "ui/Event.h"
#include "ui/Geometry.h"

namespace ui {

// One screen cell: a code page 437 byte and a PC attribute byte
// (foreground in the low nibble, background in the high nibble).
struct Cell {
    std::uint8_t Char = ' ';
    std::uint8_t Attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Hidden, Normal, Block };

// Thrown when the terminal cannot be driven (an unknown terminal type, no
// terminal type at all); the text says why, for the sysop.
class TerminalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The seam between the framework and a terminal. The ncursesw back-end talks
// to a real terminal; MemoryScreen keeps cells in memory for tests.
class ScreenBackend {
public:
    virtual ~ScreenBackend() = default;

    virtual Point Size() const = 0;
    // Writes a run of cells starting at column x of row y (already clipped).
    virtual void WriteCells(int x, int y, std::span<const Cell> cells) = 0;
    virtual void SetCursor(Point where, CursorShape shape) = 0;
    virtual void Flush() = 0;
    // The next key, mouse or resize event, waiting at most timeoutMs
    // milliseconds; nothing when none came in time. A source that will never
    // give another event answers EndOfInput, and every modal loop, menu and
    // drag then ends as if cancelled.
    virtual std::optional<Event> NextEvent(int timeoutMs) = 0;
    // Whether the terminal's input has ended for good (its connection
    // dropped): the EndOfInput events since then mean a hangup, not the end
    // of a script.
    virtual bool InputEnded() const { return false; }
    // The current shift state, for back-ends that can tell it.
    virtual std::uint8_t ShiftState() const { return 0; }
    // Gives the terminal back to the shell for a child program, and takes it
    // again afterwards (the caller redraws everything).
    virtual void Suspend() = 0;
    virtual void Resume() = 0;
};

}  // namespace ui
