#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/ScreenBackend.h"
#include "ui/TerminalCodes.h"

namespace ui {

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
