#include "widgets/EditorText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace widgets {

namespace {

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t TabChar = 0x09;

}  // namespace

EditorText::EditorText(int bufferSize)
{
    Capacity = std::clamp(bufferSize, 0, MaxBufferLength);
    try {
        Bytes.assign(static_cast<std::size_t>(Capacity), 0);
        IsValid = true;
    } catch (const std::bad_alloc&) {
        Capacity = 0;
    }
}

void EditorText::Load(std::span<const std::uint8_t> text)
{
    const int length = std::min(static_cast<int>(text.size()), Capacity);
    std::copy_n(text.begin(), length, Bytes.begin() + (Capacity - length));
    TextLength = length;
    GapStart = 0;
    LinesBeforeGap = 0;
    Lines = CountCrs(GapLength(), TextLength) + 1;
}

std::string EditorText::Text() const
{
    std::string text(static_cast<std::size_t>(TextLength), '\0');
    for (int p = 0; p < TextLength; ++p)
        text[static_cast<std::size_t>(p)] = static_cast<char>(CharAt(p));
    return text;
}

int EditorText::CountCrs(int offset, int length) const
{
    if (length <= 0)
        return 0;
    const auto first = Bytes.begin() + offset;
    return static_cast<int>(std::count(first, first + length, Cr));
}

int EditorText::CountLines(int p, int length) const
{
    return CountCrs(Offset(p), length);
}

std::uint8_t EditorText::CharAt(int p) const
{
    if (p < 0 || p >= TextLength)
        return 0;
    return Bytes[static_cast<std::size_t>(Offset(p))];
}

int EditorText::EndOfLine(int p) const
{
    while (p < TextLength && CharAt(p) != Cr)
        ++p;
    return std::min(p, TextLength);
}

int EditorText::StartOfLine(int p) const
{
    while (p > 0) {
        --p;
        if (CharAt(p) == Cr) {
            const int after = p + 1;
            if (after != GapStart && after < TextLength && CharAt(after) == Lf)
                return after + 1;
            return after;
        }
    }
    return 0;
}

int EditorText::CharAfter(int p) const
{
    if (p >= TextLength)
        return TextLength;
    if (p + 1 < TextLength && CharAt(p) == Cr && CharAt(p + 1) == Lf)
        return p + 2;
    return p + 1;
}

int EditorText::CharBefore(int p) const
{
    if (p <= 0)
        return 0;
    if (p >= 2 && CharAt(p - 2) == Cr && CharAt(p - 1) == Lf)
        return p - 2;
    return p - 1;
}

int EditorText::ColumnAt(int lineStart, int p) const
{
    int column = 0;
    for (int i = lineStart; i < p; ++i) {
        if (CharAt(i) == TabChar)
            column |= 7;
        ++column;
    }
    return column;
}

int EditorText::PositionAtColumn(int lineStart, int column) const
{
    int position = 0;
    int p = lineStart;
    while (position < column && p < TextLength && CharAt(p) != Cr) {
        if (CharAt(p) == TabChar)
            position |= 7;
        ++position;
        ++p;
    }
    if (position > column)
        --p;
    return p;
}

int EditorText::MoveByLines(int p, int count) const
{
    int before = p;
    p = StartOfLine(p);
    const int column = ColumnAt(p, before);
    while (count != 0) {
        before = p;
        if (count < 0) {
            p = LineAbove(p);
            ++count;
        } else {
            p = LineBelow(p);
            --count;
        }
    }
    if (p != before)
        p = PositionAtColumn(p, column);
    return p;
}

int EditorText::WordAfter(int p) const
{
    while (p < TextLength && IsWordChar(CharAt(p)))
        p = CharAfter(p);
    while (p < TextLength && !IsWordChar(CharAt(p)))
        p = CharAfter(p);
    return p;
}

int EditorText::WordBefore(int p) const
{
    while (p > 0 && !IsWordChar(CharAt(CharBefore(p))))
        p = CharBefore(p);
    while (p > 0 && IsWordChar(CharAt(CharBefore(p))))
        p = CharBefore(p);
    return p;
}

void EditorText::MoveGapTo(int p)
{
    auto* data = Bytes.data();
    const int gap = GapLength();
    if (p > GapStart) {
        const int count = p - GapStart;
        std::memmove(data + GapStart, data + GapStart + gap, static_cast<std::size_t>(count));
        LinesBeforeGap += CountCrs(GapStart, count);
        GapStart = p;
    } else if (p < GapStart) {
        const int count = GapStart - p;
        GapStart = p;
        LinesBeforeGap -= CountCrs(GapStart, count);
        std::memmove(data + GapStart + gap, data + GapStart, static_cast<std::size_t>(count));
    }
}

void EditorText::Replace(int before, int after, const std::uint8_t* source, int length, int keep, int kept)
{
    // Counted first: the saved bytes may land on the dropped ones in a nearly full buffer.
    const int droppedBefore = CountCrs(GapStart - before, before);
    const int droppedLines = droppedBefore + CountCrs(GapStart + GapLength(), after);
    GapStart -= before;
    if (keep > 0)
        std::memmove(Bytes.data() + GapStart + before + GapLength() - kept - keep, Bytes.data() + GapStart,
                     static_cast<std::size_t>(keep));
    LinesBeforeGap -= droppedBefore;
    if (length > 0)
        std::memmove(Bytes.data() + GapStart, source, static_cast<std::size_t>(length));
    const int added = CountCrs(GapStart, length);
    GapStart += length;
    LinesBeforeGap += added;
    TextLength += length - before - after;
    Lines += added - droppedLines;
}

const std::uint8_t* EditorText::GapBack(int count) const
{
    return Bytes.data() + GapStart + GapLength() - count;
}

}  // namespace widgets
