#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "ui/ScreenBackend.h"

namespace ui {

class TerminalInput;
struct DecodedInput;
class TerminalFrame;

// The terminal session of the running program, through ncursesw. It takes
// the terminal in its constructor and gives it back exactly as it was in its
// destructor (and between Suspend and Resume, around a child program). It
// reads what the terminal sends and has the input decoder turn it into the
// PC key codes of ui/Keys.h, mouse and paste events, and draws
// each cell's code page 437 byte as its glyph in the PC colours (in a locale
// without UTF-8, as line-drawing and ASCII stand-ins). main() owns
// the one instance; there may not be two at a time.
class NcursesScreen final : public ScreenBackend {
public:
    // Throws TerminalError when the terminal cannot be used.
    NcursesScreen();
    ~NcursesScreen() override;
    NcursesScreen(const NcursesScreen&) = delete;
    NcursesScreen& operator=(const NcursesScreen&) = delete;

    Point Size() const override;
    void WriteCells(int x, int y, std::span<const Cell> cells) override;
    void SetCursor(Point where, CursorShape shape) override;
    void Flush() override;
    std::optional<Event> NextEvent(int timeoutMs) override;
    bool InputEnded() const override;
    // The shift state of the last key or mouse event: a terminal reports the
    // modifiers only along with a key.
    std::uint8_t ShiftState() const override { return LastShift; }
    void Suspend() override;
    void Resume() override;

    // Gives the terminal back as the shell had it (modes, normal screen,
    // cursor, keypad and mouse reporting off), the screen's picture cleared,
    // while a session has it taken; does nothing otherwise. Only calls that
    // are safe in a signal handler (write, tcsetattr): a fatal signal's
    // handler calls it, however broken the program is by then.
    static void RestoreTerminalFromSignal() noexcept;

    // Why the program cannot take the terminal full-screen, before it tries:
    // standard input is no terminal, or TERM is unset, "dumb" or a type
    // terminfo does not know or cannot move the cursor on. Empty when it can.
    static std::string TerminalProblem();

private:
    void PrepareRescue();
    void TakeTerminal();
    void ReleaseTerminal();
    void SetUpColours();

    // Reading input: the decoder learns the terminal's own key strings, and
    // each event it gives goes out as the program's.
    void StartInput();
    void SendInputModes(bool on);
    std::optional<Event> NoteResize();
    Event Deliver(DecodedInput& input);
    // The cursor's shape as sent to the terminal: unknown (the terminal's
    // own), the normal underline, the block; reset gives the terminal's own back.
    static constexpr int ShapeUnknown = -1, ShapeReset = -1, ShapeNormal = 0, ShapeBlock = 1;
    std::string CursorShapeCode(int shape) const;
    // Follows a change of the terminal's size that curses has taken in.
    void FollowSize();

    void* Terminal = nullptr;  // the curses SCREEN of this session
    bool Suspended = false;
    bool MouseReporting = false;  // the terminal reports the mouse (terminfo names kmous)
    int InitialCursor = 1;
    int ShownCursor = -1;     // the visibility last given to curs_set
    bool FullColour = false;  // every attribute has its own colour pair
    bool HasColour = false;
    bool Unicode = true;  // the locale speaks UTF-8, so glyphs go out as Unicode
    CursorShape Shape = CursorShape::Hidden;
    Point CursorPos;
    std::uint8_t LastShift = 0;
    std::unique_ptr<TerminalInput> Input;
    Point KnownSize;  // the size last reported, whoever resized curses since
    int ShapeSent = ShapeUnknown;
    bool ShapeChanged = false;  // a shape was sent since the terminal was taken

    // The output: the terminal's picture and the program's, the bytes of one
    // update, and the cursor codes of this terminal.
    std::unique_ptr<TerminalFrame> Frame;
    std::string Output;
    std::string HideCursor;
    std::string ShowCursor;
    std::string VeryVisibleCursor;
};

}  // namespace ui
