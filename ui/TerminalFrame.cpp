#include "ui/TerminalFrame.h"

#include <algorithm>
#include <utility>

#include "ui/Cp437.h"

namespace ui {

namespace {

// Cells that did not change but lie between changed ones are written again
// when the gap is shorter than a cursor move would be.
constexpr int BridgedGap = 4;

void AppendNumber(std::string& out, int value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 11);
    while (n > 0)
        out.push_back(digits[--n]);
}

TerminalCodes::Glyph Utf8Glyph(char32_t c)
{
    TerminalCodes::Glyph glyph;
    auto& b = glyph.Bytes;
    if (c < 0x80) {
        b[0] = static_cast<char>(c);
        glyph.Length = 1;
    } else if (c < 0x800) {
        b[0] = static_cast<char>(0xC0 | (c >> 6));
        b[1] = static_cast<char>(0x80 | (c & 0x3F));
        glyph.Length = 2;
    } else {
        b[0] = static_cast<char>(0xE0 | (c >> 12));
        b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (c & 0x3F));
        glyph.Length = 3;
    }
    return glyph;
}

// The PC colours in ANSI order (red and blue, cyan and brown trade places).
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalCodes TerminalCodes::Ansi()
{
    TerminalCodes codes;
    codes.Reset = "\033[m";
    codes.Clear = "\033[H\033[2J";
    codes.Bold = "\033[1m";
    codes.Reverse = "\033[7m";
    for (int attr = 0; attr < 256; ++attr) {
        const int fg = attr & 0x0F;
        const int bg = (attr >> 4) & 0x07;
        std::string& colours = codes.Colours[static_cast<std::size_t>(attr)];
        colours = "\033[";
        AppendNumber(colours, (fg & 8 ? 90 : 30) + AnsiColour[static_cast<std::size_t>(fg & 7)]);
        colours += "m\033[";
        AppendNumber(colours, 40 + AnsiColour[static_cast<std::size_t>(bg)]);
        colours += "m";
    }
    for (int byte = 0; byte < 256; ++byte)
        codes.Glyphs[static_cast<std::size_t>(byte)] = Utf8Glyph(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    return codes;
}

TerminalFrame::TerminalFrame(TerminalCodes codes) : Codes(std::move(codes)) {}

void TerminalFrame::Resize(Point size)
{
    Dims = {std::max(0, size.X), std::max(0, size.Y)};
    const std::size_t cells = static_cast<std::size_t>(Dims.X * Dims.Y);
    WantedCells.assign(cells, Cell{});
    ShownCells.assign(cells, Cell{});
    Touched.assign(static_cast<std::size_t>(Dims.Y), {0, 0});
    Forget();
}

void TerminalFrame::Forget()
{
    PictureKnown = false;
    CursorX = CursorY = Unknown;
    ForgetAttributes();
    std::fill(Touched.begin(), Touched.end(), std::pair<int, int>{0, Dims.X});
}

void TerminalFrame::ForgetAttributes()
{
    Attribute = Unknown;
    LineDrawing = Unknown;
}

void TerminalFrame::Put(int x, int y, std::span<const Cell> cells)
{
    if (y < 0 || y >= Dims.Y || x >= Dims.X)
        return;
    std::size_t skip = 0;
    if (x < 0) {
        skip = static_cast<std::size_t>(-x);
        x = 0;
    }
    if (skip >= cells.size())
        return;
    const int count = static_cast<int>(std::min(cells.size() - skip, static_cast<std::size_t>(Dims.X - x)));
    std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(skip), count,
                WantedCells.begin() + static_cast<std::ptrdiff_t>(Index({x, y})));
    auto& [first, last] = Touched[static_cast<std::size_t>(y)];
    if (first >= last) {
        first = x;
        last = x + count;
    } else {
        first = std::min(first, x);
        last = std::max(last, x + count);
    }
}

void TerminalFrame::Render(std::string& out, const Point* cursor)
{
    if (!PictureKnown) {
        // The attributes in force colour the cleared screen: the PC's
        // light grey on black, not the terminal's own colours.
        Attribute = Unknown;
        SetAttribute(out, 0x07);
        out += Codes.Clear;
        CursorX = CursorY = 0;
    }
    for (int y = 0; y < Dims.Y; ++y)
        RenderRow(out, y);
    PictureKnown = true;
    // Other output (the cursor's visibility, a child program) must not
    // start in the line-drawing set.
    if (LineDrawing == 1)
        SetLineDrawing(out, false);
    if (cursor != nullptr && cursor->X >= 0 && cursor->Y >= 0 && cursor->X < Dims.X && cursor->Y < Dims.Y)
        MoveTo(out, cursor->X, cursor->Y);
}

void TerminalFrame::RenderRow(std::string& out, int y)
{
    auto& [first, last] = Touched[static_cast<std::size_t>(y)];
    if (first >= last)
        return;
    const std::size_t row = Index({0, y});
    int end = last;
    if (Codes.SkipLastCell && y == Dims.Y - 1)
        end = std::min(end, Dims.X - 1);
    const auto differs = [&](int x) {
        const std::size_t i = row + static_cast<std::size_t>(x);
        return !PictureKnown || WantedCells[i] != ShownCells[i];
    };
    int x = first;
    while (x < end) {
        if (!differs(x)) {
            ++x;
            continue;
        }
        // The run goes on over short gaps of unchanged cells before more
        // changes: writing them again costs less than moving the cursor.
        int runEnd = x + 1;
        while (runEnd < end) {
            if (differs(runEnd)) {
                ++runEnd;
                continue;
            }
            int gapEnd = runEnd;
            while (gapEnd < end && !differs(gapEnd) && gapEnd - runEnd <= BridgedGap)
                ++gapEnd;
            if (gapEnd >= end || gapEnd - runEnd > BridgedGap)
                break;
            runEnd = gapEnd;
        }
        MoveTo(out, x, y);
        for (; x < runEnd; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x);
            const Cell& cell = WantedCells[at];
            if (cell.Attr != Attribute)
                SetAttribute(out, cell.Attr);
            PutGlyph(out, cell.Char);
            ShownCells[at] = cell;
        }
        CursorX = x;
        if (x >= Dims.X)
            CursorX = CursorY = Unknown;  // a terminal may or may not have wrapped
    }
    first = last = 0;
}

void TerminalFrame::MoveTo(std::string& out, int x, int y)
{
    if (x == CursorX && y == CursorY)
        return;
    if (Codes.MoveCursor) {
        Codes.MoveCursor(out, y, x);
    } else {
        out += "\033[";
        AppendNumber(out, y + 1);
        out.push_back(';');
        AppendNumber(out, x + 1);
        out.push_back('H');
    }
    CursorX = x;
    CursorY = y;
}

void TerminalFrame::SetAttribute(std::string& out, std::uint8_t attr)
{
    const std::uint8_t modes = Codes.Modes[attr];
    std::uint8_t added = modes;
    if (Attribute != Unknown) {
        const std::uint8_t before = Codes.Modes[static_cast<std::size_t>(Attribute)];
        if ((before & ~modes) != 0) {
            // A mode goes off only with all the others.
            out += Codes.Reset;
            LineDrawing = Unknown;
        } else {
            added = static_cast<std::uint8_t>(modes & ~before);
        }
    } else {
        out += Codes.Reset;
        LineDrawing = Unknown;
    }
    if (added & TerminalCodes::ModeBold)
        out += Codes.Bold;
    if (added & TerminalCodes::ModeReverse)
        out += Codes.Reverse;
    out += Codes.Colours[attr];
    Attribute = attr;
}

void TerminalFrame::SetLineDrawing(std::string& out, bool on)
{
    out += on ? Codes.EnterLineDrawing : Codes.LeaveLineDrawing;
    LineDrawing = on ? 1 : 0;
}

void TerminalFrame::PutGlyph(std::string& out, std::uint8_t byte)
{
    const TerminalCodes::Glyph& glyph = Codes.Glyphs[byte];
    if (static_cast<int>(glyph.LineDrawing) != LineDrawing)
        SetLineDrawing(out, glyph.LineDrawing);
    out.append(glyph.Bytes.data(), glyph.Length);
}

}  // namespace ui
