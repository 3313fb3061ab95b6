#include "ui/TerminalFrame.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ui {

namespace {

// Cells that did not change but lie between changed ones are written again
// when the gap is shorter than a cursor move would be.
constexpr int BridgedGap = 4;
// Rows are scrolled only when at least this many of them land where they
// are wanted.
constexpr int MinScrolledRows = 3;

// A hash of a row's cells, taken four cells (eight bytes) at a time.
std::uint64_t RowHash(const Cell* cells, int count)
{
    static_assert(sizeof(Cell) == 2);
    std::uint64_t hash = 0xCBF29CE484222325ull;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, cells + i, sizeof word);
        hash = (hash ^ word) * 0x100000001B3ull;
        hash ^= hash >> 29;
    }
    for (; i < count; ++i)
        hash = (hash ^ (static_cast<std::uint64_t>(cells[i].Char) << 8 | cells[i].Attr)) * 0x100000001B3ull;
    return hash;
}

// The number of equal cells from the start of both runs, compared four at a
// time where they agree.
int EqualPrefix(const Cell* a, const Cell* b, int count)
{
    int i = 0;
    while (i + 4 <= count && std::memcmp(a + i, b + i, 4 * sizeof(Cell)) == 0)
        i += 4;
    while (i < count && a[i] == b[i])
        ++i;
    return i;
}

}  // namespace

TerminalFrame::TerminalFrame(TerminalCodes codes) : Codes(std::move(codes)) {}

void TerminalFrame::Resize(Point size)
{
    Dims = {std::max(0, size.X), std::max(0, size.Y)};
    const std::size_t cells = static_cast<std::size_t>(Dims.X * Dims.Y);
    WantedCells.assign(cells, Cell{});
    ShownCells.assign(cells, Cell{});
    Touched.assign(static_cast<std::size_t>(Dims.Y), {0, 0});
    RowUnknown.assign(static_cast<std::size_t>(Dims.Y), 0);
    ShownHashes.assign(static_cast<std::size_t>(Dims.Y), 0);
    ShownHashKnown.assign(static_cast<std::size_t>(Dims.Y), 0);
    WantedHashes.assign(static_cast<std::size_t>(Dims.Y), 0);
    Forget();
}

void TerminalFrame::Forget()
{
    PictureKnown = false;
    CursorX = CursorY = Unknown;
    ForgetAttributes();
    std::fill(ShownHashKnown.begin(), ShownHashKnown.end(), 0);
    std::fill(Touched.begin(), Touched.end(), std::pair<int, int>{0, Dims.X});
}

void TerminalFrame::ForgetAttributes()
{
    Attribute = Unknown;
    LineDrawing = Unknown;
}

void TerminalFrame::ResetAttributes(std::string& out)
{
    out += Codes.Reset;
    out += Codes.LeaveLineDrawing;
    ForgetAttributes();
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
    WantedHashesFresh = false;
    if (!PictureKnown) {
        // The attributes in force colour the cleared screen: the PC's
        // light grey on black, not the terminal's own colours.
        Attribute = Unknown;
        SetAttribute(out, 0x07);
        out += Codes.Clear;
        CursorX = CursorY = 0;
    } else if (Codes.ScrollRegion) {
        ScrollMovedRows(out);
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
    const bool unknown = !PictureKnown || RowUnknown[static_cast<std::size_t>(y)];
    const auto differs = [&](int x) {
        const std::size_t i = row + static_cast<std::size_t>(x);
        return unknown || WantedCells[i] != ShownCells[i];
    };
    int x = first;
    while (x < end) {
        if (!unknown) {
            x += EqualPrefix(&WantedCells[row + static_cast<std::size_t>(x)],
                             &ShownCells[row + static_cast<std::size_t>(x)], end - x);
            if (x >= end)
                break;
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
    const auto at = static_cast<std::size_t>(y);
    RowUnknown[at] = 0;
    // The row now shows what was wanted (but a cell left alone): its hash is
    // the wanted one, when that was worked out for this render.
    const bool whole = !(Codes.SkipLastCell && y == Dims.Y - 1);
    ShownHashKnown[at] = WantedHashesFresh && whole ? 1 : 0;
    ShownHashes[at] = WantedHashes[at];
}

std::uint64_t TerminalFrame::ShownHash(int y)
{
    const auto at = static_cast<std::size_t>(y);
    if (!ShownHashKnown[at]) {
        ShownHashes[at] = RowUnknown[at] ? 0 : RowHash(&ShownCells[Index({0, y})], Dims.X);
        ShownHashKnown[at] = 1;
    }
    return ShownHashes[at];
}

// Looks for the distance by which the most rows moved (a wanted row equal to
// the shown row that distance below or above it) and lets the terminal move
// them, when that puts more rows right than it spoils.
void TerminalFrame::ScrollMovedRows(std::string& out)
{
    const auto changed = [&](int y) {
        const auto& [first, last] = Touched[static_cast<std::size_t>(y)];
        return first < last;
    };
    int touched = 0;
    for (int y = 0; y < Dims.Y; ++y)
        touched += changed(y) ? 1 : 0;
    if (touched < MinScrolledRows)
        return;
    for (int y = 0; y < Dims.Y; ++y) {
        ShownHash(y);
        WantedHashes[static_cast<std::size_t>(y)] =
            changed(y) ? RowHash(&WantedCells[Index({0, y})], Dims.X) : ShownHashes[static_cast<std::size_t>(y)];
    }
    WantedHashesFresh = true;
    const std::uint64_t* wantedHashes = WantedHashes.data();
    const std::uint64_t* shownHashes = ShownHashes.data();
    const auto wanted = [&](int y) { return wantedHashes[y]; };
    const auto shown = [&](int y) { return shownHashes[y]; };
    // For each distance, the rows that would be right after moving by it:
    // a changed row y wanted as the shown row y + by.
    const int shifts = 2 * Dims.Y - 1;
    ShiftCounts.assign(static_cast<std::size_t>(shifts), 0);
    ShiftLows.assign(static_cast<std::size_t>(shifts), Dims.Y);
    ShiftHighs.assign(static_cast<std::size_t>(shifts), -1);
    for (int y = 0; y < Dims.Y; ++y) {
        if (wanted(y) == shown(y))
            continue;
        for (int from = 0; from < Dims.Y; ++from) {
            if (shown(from) != wanted(y))
                continue;
            const auto at = static_cast<std::size_t>(from - y + Dims.Y - 1);
            ++ShiftCounts[at];
            ShiftLows[at] = std::min(ShiftLows[at], y);
            ShiftHighs[at] = std::max(ShiftHighs[at], y);
        }
    }
    int bestBy = 0, bestCount = 0, bestTop = 0, bestBottom = 0;
    for (int by = 1 - Dims.Y; by < Dims.Y; ++by) {
        const auto at = static_cast<std::size_t>(by + Dims.Y - 1);
        const int count = ShiftCounts[at];
        if (by == 0 || count < MinScrolledRows || count <= bestCount)
            continue;
        // The region holds the rows where they are and where they go.
        const int low = ShiftLows[at], high = ShiftHighs[at];
        const int top = std::min(low, low + by);
        const int bottom = std::max(high, high + by);
        // Rows of the region that are right now and would not be after.
        int spoiled = 0;
        for (int y = top; y <= bottom; ++y) {
            const int from = y + by;
            const bool rightAfter = from >= top && from <= bottom && wanted(y) == shown(from);
            if (wanted(y) == shown(y) && !rightAfter)
                ++spoiled;
        }
        if (count > spoiled) {
            bestBy = by;
            bestCount = count;
            bestTop = top;
            bestBottom = bottom;
        }
    }
    if (bestCount < MinScrolledRows)
        return;
    // Rows at the edges of the region that differ from the rows moved onto
    // them in a few cells only (where a scroll bar's box moved) go along,
    // unless they are right already and would have to be written again.
    const auto nearly = [&](int y) {
        const int from = y + bestBy;
        if (y < 0 || y >= Dims.Y || from < 0 || from >= Dims.Y || RowUnknown[static_cast<std::size_t>(from)])
            return false;
        const Cell* want = &WantedCells[Index({0, y})];
        const Cell* moved = &ShownCells[Index({0, from})];
        int differing = 0;
        for (int x = 0; x < Dims.X && differing <= Dims.X / 8; ++x)
            differing += want[x] != moved[x] ? 1 : 0;
        return differing <= Dims.X / 8;
    };
    const auto wrong = [&](int y) { return wanted(y) != shown(y); };
    if (bestBy > 0) {
        while (bestTop > 0 && nearly(bestTop - 1))
            --bestTop;
        while (bestBottom + 1 < Dims.Y && nearly(bestBottom + 1 - bestBy) && wrong(bestBottom + 1))
            ++bestBottom;
    } else {
        while (bestBottom + 1 < Dims.Y && nearly(bestBottom + 1))
            ++bestBottom;
        while (bestTop > 0 && nearly(bestTop - 1 - bestBy) && wrong(bestTop - 1))
            --bestTop;
    }
    ScrollRows(out, bestTop, bestBottom, bestBy);
}

// Moves rows top to bottom of the terminal so that row y shows what row
// y + by showed; the rows that come in are unknown and written afterwards.
void TerminalFrame::ScrollRows(std::string& out, int top, int bottom, int by)
{
    Codes.ScrollRegion(out, top, bottom);
    CursorX = CursorY = Unknown;  // setting a region may move the cursor
    if (by > 0) {
        MoveTo(out, 0, bottom);
        for (int i = 0; i < by; ++i)
            out += Codes.ScrollUp;
    } else {
        MoveTo(out, 0, top);
        for (int i = 0; i < -by; ++i)
            out += Codes.ScrollDown;
    }
    Codes.ScrollRegion(out, 0, Dims.Y - 1);
    CursorX = CursorY = Unknown;
    const std::size_t width = static_cast<std::size_t>(Dims.X);
    if (by > 0) {
        for (int y = top; y <= bottom - by; ++y)
            std::copy_n(&ShownCells[Index({0, y + by})], width, &ShownCells[Index({0, y})]);
    } else {
        for (int y = bottom; y >= top - by; --y)
            std::copy_n(&ShownCells[Index({0, y + by})], width, &ShownCells[Index({0, y})]);
    }
    const std::vector<char> unknownBefore = RowUnknown;
    for (int y = top; y <= bottom; ++y) {
        const auto at = static_cast<std::size_t>(y);
        const int from = y + by;
        RowUnknown[at] = from < top || from > bottom ? 1 : unknownBefore[static_cast<std::size_t>(from)];
        ShownHashKnown[at] = 0;
        Touched[at] = {0, Dims.X};
    }
}

void TerminalFrame::MoveTo(std::string& out, int x, int y)
{
    if (x == CursorX && y == CursorY)
        return;
    if (Codes.MoveCursor) {
        Codes.MoveCursor(out, y, x);
    } else {
        out += "\033[";
        AppendDecimal(out, y + 1);
        out.push_back(';');
        AppendDecimal(out, x + 1);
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
