/*
 * Finds positions by scanning the text through CharAt; the text is not changed and nothing is
 * remembered between calls. Line moves are built from EndOfLine, StartOfLine and the one-character
 * steps, and MoveByLines adds the two column functions to land on the same display column.
 * Positions count characters of the text and leave out the gap, which matters here only to
 * StartOfLine.
 */
#include "widgets/EditorLines.h"

#include <algorithm>

#include "widgets/EditorText.h"

namespace widgets {

namespace {

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t TabChar = 0x09;

}  // namespace

int EndOfLine(const EditorText& text, int p)
{
    while (p < text.Length() && text.CharAt(p) != Cr)
        ++p;
    return std::min(p, text.Length());
}

int StartOfLine(const EditorText& text, int p)
{
    while (p > 0) {
        --p;
        if (text.CharAt(p) == Cr) {
            const int after = p + 1;
            // With the cursor between a CR and its LF, skipping the LF would put the line start
            // beyond the cursor.
            if (after != text.Gap() && after < text.Length() && text.CharAt(after) == Lf)
                return after + 1;
            return after;
        }
    }
    return 0;
}

int CharAfter(const EditorText& text, int p)
{
    if (p >= text.Length())
        return text.Length();
    if (p + 1 < text.Length() && text.CharAt(p) == Cr && text.CharAt(p + 1) == Lf)
        return p + 2;
    return p + 1;
}

int CharBefore(const EditorText& text, int p)
{
    if (p <= 0)
        return 0;
    if (p >= 2 && text.CharAt(p - 2) == Cr && text.CharAt(p - 1) == Lf)
        return p - 2;
    return p - 1;
}

int ColumnAt(const EditorText& text, int lineStart, int p)
{
    int column = 0;
    for (int i = lineStart; i < p; ++i) {
        // Setting the low three bits and then adding one rounds up to the next multiple of 8: 3
        // becomes 7, then 8; 8 becomes 15, then 16.
        if (text.CharAt(i) == TabChar)
            column |= 7;
        ++column;
    }
    return column;
}

int PositionAtColumn(const EditorText& text, int lineStart, int column)
{
    int position = 0;
    int p = lineStart;
    while (position < column && p < text.Length() && text.CharAt(p) != Cr) {
        if (text.CharAt(p) == TabChar)
            position |= 7;
        ++position;
        ++p;
    }
    // Only a TAB can overshoot. With a leading TAB and column 5 the loop ends at 8 with p past the
    // TAB, so p goes back onto it.
    if (position > column)
        --p;
    return p;
}

int MoveByLines(const EditorText& text, int p, int count)
{
    int before = p;
    p = StartOfLine(text, p);
    // Measured once before moving, so shorter lines on the way do not lose the column.
    const int column = ColumnAt(text, p, before);
    while (count != 0) {
        before = p;
        if (count < 0) {
            p = LineAbove(text, p);
            ++count;
        } else {
            p = LineBelow(text, p);
            --count;
        }
    }
    if (p != before)
        p = PositionAtColumn(text, p, column);
    return p;
}

int WordAfter(const EditorText& text, int p)
{
    while (p < text.Length() && IsWordChar(text.CharAt(p)))
        p = CharAfter(text, p);
    while (p < text.Length() && !IsWordChar(text.CharAt(p)))
        p = CharAfter(text, p);
    return p;
}

int WordBefore(const EditorText& text, int p)
{
    // The character before p decides, so from the start of "cd" in "ab  cd" this stops after "ab"
    // and the next loop at its start.
    while (p > 0 && !IsWordChar(text.CharAt(CharBefore(text, p))))
        p = CharBefore(text, p);
    while (p > 0 && IsWordChar(text.CharAt(CharBefore(text, p))))
        p = CharBefore(text, p);
    return p;
}

}  // namespace widgets
