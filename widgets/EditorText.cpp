/*
 * Holds the text in one fixed buffer with a gap at the cursor: the text before it lies at the
 * front, the rest at the very end. Edits happen at the gap, so MoveGapTo comes first and Replace
 * then changes the text on either side. CRs are counted as bytes cross the gap or come and go,
 * which keeps the line numbers current without scanning the whole text.
 */
#include "widgets/EditorText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace widgets {

namespace {

constexpr std::uint8_t Cr = 0x0D;

// The line breaks among `length` stored bytes from `offset` on.
int CountCrs(const std::vector<std::uint8_t>& bytes, int offset, int length)
{
    if (length <= 0)
        return 0;
    const auto first = bytes.begin() + offset;
    return static_cast<int>(std::count(first, first + length, Cr));
}

}  // namespace

EditorText::EditorText(int bufferSize)
{
    Capacity = std::clamp(bufferSize, 0, MaxBufferLength);
    try {
        Bytes.assign(static_cast<std::size_t>(Capacity), 0);
        IsValid = true;
    } catch (const std::bad_alloc&) {
        // A failed allocation leaves an empty buffer of capacity 0, into which Load copies
        // nothing.
        Capacity = 0;
    }
}

void EditorText::Load(std::span<const std::uint8_t> text)
{
    const int length = std::min(static_cast<int>(text.size()), Capacity);
    // The text goes to the end of the buffer, leaving the gap in front: 30 bytes in a capacity of
    // 100 start at offset 70. Longer text is cut to the capacity.
    std::copy_n(text.begin(), length, Bytes.begin() + (Capacity - length));
    TextLength = length;
    GapStart = 0;
    LinesBeforeGap = 0;
    Lines = CountCrs(Bytes, GapLength(), TextLength) + 1;
}

std::string EditorText::Text() const
{
    std::string text(static_cast<std::size_t>(TextLength), '\0');
    for (int p = 0; p < TextLength; ++p)
        text[static_cast<std::size_t>(p)] = static_cast<char>(CharAt(p));
    return text;
}

int EditorText::CountLines(int p, int length) const
{
    // Counts adjacent bytes, so the range must not reach across the gap.
    return CountCrs(Bytes, Offset(p), length);
}

std::uint8_t EditorText::CharAt(int p) const
{
    if (p < 0 || p >= TextLength)
        return 0;
    return Bytes[static_cast<std::size_t>(Offset(p))];
}

void EditorText::MoveGapTo(int p)
{
    auto* data = Bytes.data();
    const int gap = GapLength();
    if (p > GapStart) {
        const int count = p - GapStart;
        // With the gap at 10 to 40, moving to 15 copies bytes 40 to 44 down to 10 to 14. The
        // ranges overlap when the distance exceeds the gap, hence memmove.
        std::memmove(data + GapStart, data + GapStart + gap, static_cast<std::size_t>(count));
        LinesBeforeGap += CountCrs(Bytes, GapStart, count);
        GapStart = p;
    } else if (p < GapStart) {
        const int count = GapStart - p;
        GapStart = p;
        // Counted before the copy, which may overwrite these bytes when the gap is short.
        LinesBeforeGap -= CountCrs(Bytes, GapStart, count);
        std::memmove(data + GapStart + gap, data + GapStart, static_cast<std::size_t>(count));
    }
}

void EditorText::Replace(int before, int after, const std::uint8_t* source, int length, int keep, int kept)
{
    // Counted first: the saved bytes may land on the dropped ones in a nearly full buffer.
    const int droppedBefore = CountCrs(Bytes, GapStart - before, before);
    const int droppedLines = droppedBefore + CountCrs(Bytes, GapStart + GapLength(), after);
    GapStart -= before;
    // Saves the first keep dropped bytes at the back of the gap, in front of the kept ones already
    // there, before the insertion can overwrite them. With GapStart 20, a gap of 30, before = keep
    // = 5 and kept = 0 they land at 45 to 49. The bytes dropped behind the gap stay in place and
    // become its new end.
    if (keep > 0)
        std::memmove(Bytes.data() + GapStart + before + GapLength() - kept - keep, Bytes.data() + GapStart,
                     static_cast<std::size_t>(keep));
    LinesBeforeGap -= droppedBefore;
    if (length > 0)
        std::memmove(Bytes.data() + GapStart, source, static_cast<std::size_t>(length));
    const int added = CountCrs(Bytes, GapStart, length);
    GapStart += length;
    LinesBeforeGap += added;
    // Changed only now, because the gap's length follows from TextLength and the copy above needs
    // the old one.
    TextLength += length - before - after;
    Lines += added - droppedLines;
}

const std::uint8_t* EditorText::GapBack(int count) const
{
    return Bytes.data() + GapStart + GapLength() - count;
}

}  // namespace widgets
