#pragma once

#include <cstdint>

namespace widgets {

class EditorText;

// Walking the editor's text by characters, lines, columns and words. All
// take and give positions from 0 to the text's length; a CR LF counts as one
// step, and only a CR ends a line (a lone LF is an ordinary character).

// The first CR at or after p; the text's length if there is none.
int EndOfLine(const EditorText& text, int p);
// Just after the last CR before p, and past an LF that follows it unless
// that LF stands at the cursor (the gap) or the text ends; 0 without a CR.
int StartOfLine(const EditorText& text, int p);
int CharAfter(const EditorText& text, int p);
int CharBefore(const EditorText& text, int p);
inline int LineBelow(const EditorText& text, int p)
{
    return CharAfter(text, EndOfLine(text, p));
}
inline int LineAbove(const EditorText& text, int p)
{
    return StartOfLine(text, CharBefore(text, p));
}
// The display column of p counted from lineStart: a TAB runs to the next multiple of 8.
int ColumnAt(const EditorText& text, int lineStart, int p);
// The position at a display column of the line from lineStart; inside a TAB, the TAB itself.
int PositionAtColumn(const EditorText& text, int lineStart, int column);
// count lines down (or up, when negative) at the same column; where the last
// step cannot move (the text's start or end), the start of that line.
int MoveByLines(const EditorText& text, int p, int count);
// Past the word at p and the separators after it; back over separators and a word.
int WordAfter(const EditorText& text, int p);
int WordBefore(const EditorText& text, int p);
// Blanks and the control characters separate words; everything from '!' up is a word character.
constexpr bool IsWordChar(std::uint8_t c)
{
    return c >= 33;
}

}  // namespace widgets
