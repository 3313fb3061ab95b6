#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/ScreenBackend.h"

namespace ui {

// What the bytes of one terminal mean, worked out once from its terminfo
// entry: how to reset the attributes, clear the screen, move the cursor,
// show each PC attribute byte and each code page 437 byte. The ncursesw
// back-end fills it in; tests fill it with plain ANSI codes.
struct TerminalCodes {
    // One code page 437 byte as the terminal shows it: up to four bytes
    // (UTF-8), drawn in the line-drawing set where LineDrawing is set.
    struct Glyph {
        std::array<char, 4> Bytes{};
        std::uint8_t Length = 1;
        bool LineDrawing = false;
    };
    static constexpr std::uint8_t ModeBold = 1, ModeReverse = 2;

    std::string Reset;  // every attribute off (sgr0)
    std::string Clear;  // the screen cleared, the cursor at the top left
    std::string Bold;
    std::string Reverse;
    std::string EnterLineDrawing;
    std::string LeaveLineDrawing;
    // Per PC attribute byte: the modes it needs (ModeBold, ModeReverse) and
    // the colour codes that follow them (empty without colours).
    std::array<std::uint8_t, 256> Modes{};
    std::array<std::string, 256> Colours;
    std::array<Glyph, 256> Glyphs{};
    // The cursor goes to row, column (from 0) by ESC [ row ; column H
    // unless MoveCursor is given, which appends the terminal's own code.
    std::function<void(std::string& out, int row, int column)> MoveCursor;
    // Writing the bottom right cell would scroll the screen (automatic
    // margins without the newline glitch): that cell is left alone.
    bool SkipLastCell = false;
    // Scrolling rows top to bottom (from 0) of the screen: the code that
    // sets that scroll region (the whole screen afterwards), and the codes
    // that move the rows of the region up a line with the cursor on its
    // bottom row, and down a line with the cursor on its top row. Without a
    // region code, moved rows are written again.
    std::function<void(std::string& out, int top, int bottom)> ScrollRegion;
    std::string ScrollUp;
    std::string ScrollDown;

    // ANSI colours of the 16 PC colours, UTF-8 glyphs: what xterm and its
    // kin understand.
    static TerminalCodes Ansi();
    // The glyph of a code page 437 byte in UTF-8.
    static Glyph Utf8Glyph(std::uint8_t byte);
};

// The picture a terminal shows and the one the program wants: cells are
// written into the wanted picture, and Render gives the bytes that turn the
// shown picture into it, only for cells that differ, so that a screen
// update goes to the terminal as one write. Rows that moved up or down (a
// list scrolled by a line) are moved by the terminal, and only what then
// still differs is written. The back-end owns one; it is
// told when the terminal's picture is no longer known (start, resize, a
// child program), and then redraws every cell.
class TerminalFrame {
public:
    explicit TerminalFrame(TerminalCodes codes);

    Point Size() const { return Dims; }
    // A new size forgets the shown picture.
    void Resize(Point size);
    // The terminal's picture, cursor and attributes are unknown: the next
    // render clears the screen and writes every cell.
    void Forget();
    // Writes cells into the wanted picture from column x of row y; what lies
    // outside the frame is dropped.
    void Put(int x, int y, std::span<const Cell> cells);
    // Appends to out the bytes that show the wanted picture, and leaves the
    // cursor at `cursor` when it is given (a hidden cursor stays wherever
    // the drawing left it). Afterwards the shown picture is the wanted one.
    void Render(std::string& out, const Point* cursor);
    // The terminal got bytes from elsewhere that may have changed its
    // attributes or line-drawing state (but not its cells or cursor).
    void ForgetAttributes();
    // Appends the codes that turn every attribute off and leave the
    // line-drawing set, for whatever writes to the terminal next.
    void ResetAttributes(std::string& out);

    const Cell& Shown(Point p) const { return ShownCells[Index(p)]; }

private:
    std::size_t Index(Point p) const { return static_cast<std::size_t>(p.Y * Dims.X + p.X); }
    void RenderRow(std::string& out, int y);
    void ScrollMovedRows(std::string& out);
    void ScrollRows(std::string& out, int top, int bottom, int by);
    std::uint64_t ShownHash(int y);
    void MoveTo(std::string& out, int x, int y);
    void SetAttribute(std::string& out, std::uint8_t attr);
    void SetLineDrawing(std::string& out, bool on);
    void PutGlyph(std::string& out, std::uint8_t byte);

    // A state of the terminal that the program does not know.
    static constexpr int Unknown = -1;

    TerminalCodes Codes;
    Point Dims;
    std::vector<Cell> WantedCells;
    std::vector<Cell> ShownCells;
    // Per row, the columns [first, last) written since the last render.
    std::vector<std::pair<int, int>> Touched;
    // Per row: the terminal's row is not known (it was scrolled in), and a
    // hash of the shown row when it is up to date.
    std::vector<char> RowUnknown;
    std::vector<std::uint64_t> ShownHashes;
    std::vector<char> ShownHashKnown;
    std::vector<std::uint64_t> WantedHashes;
    bool WantedHashesFresh = false;  // worked out for the render under way
    // Per distance rows could move by: how many would then be right, and
    // the first and last of them.
    std::vector<int> ShiftCounts;
    std::vector<int> ShiftLows;
    std::vector<int> ShiftHighs;
    bool PictureKnown = false;
    int CursorX = Unknown;
    int CursorY = Unknown;
    int Attribute = Unknown;
    int LineDrawing = Unknown;  // 0 or 1 when known
};

}  // namespace ui
