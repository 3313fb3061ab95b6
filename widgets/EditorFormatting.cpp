#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <string>

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;

bool EndsSentence(std::uint8_t c) { return c == '.' || c == '!' || c == '?' || c == ':'; }

}  // namespace

bool EditorBuffer::WrapLine(bool centre)
{
    // A break needs two bytes; a full buffer is left as it is.
    if (TextLength >= BufferSize - 1)
        return false;
    const int before = Cursor;
    const int oldLength = TextLength;
    const int start = StartOfLine(Cursor);
    int limitWord = WordAfter(start);
    if (AutoIndent && CharAt(start) == Blank)
        limitWord = std::min(WordAfter(start), Cursor);

    TrimLineEnd(0);
    if (CursorColumn == 0) {
        BreakLine(0);
        return true;
    }
    if (WordBefore(Cursor) <= start) {
        if (!WrapFirstWord(start))
            return false;
    } else {
        int q = Cursor;
        while (q - start > RightMargin && q > start)
            q = WordBefore(q);
        if (q == limitWord) {
            Ask(request::CannotWrap);
            PlaceCursor(q, 0);
            return false;
        }
        PlaceCursor(q, 0);
        BreakLine(0);
    }
    KeepCursorVisible(centre);
    PlaceCursor(before + TextLength - oldLength, 0);
    return true;
}

bool EditorBuffer::WrapFirstWord(int lineStart)
{
    bool anyBlank = false;
    bool allBlank = true;
    for (int p = lineStart; p < Cursor; ++p) {
        if (CharAt(p) == Blank)
            anyBlank = true;
        else
            allBlank = false;
    }
    if (!anyBlank) {
        // One word fills the line: the character just typed is taken back.
        Ask(request::WordTooLong);
        RemoveRange(CharBefore(Cursor), Cursor, true);
        return false;
    }
    if (allBlank) {
        const bool indent = AutoIndent;
        AutoIndent = false;
        BreakLine(0);
        AutoIndent = indent;
    }
    return true;
}

bool EditorBuffer::ReformatParagraph(std::uint8_t selectMode, bool centre)
{
    // The joins and the blanks between joined lines must act on exactly the
    // text they name. An extended selection would make them replace the
    // selected text instead, so reformatting always runs without one.
    (void)selectMode;
    if (!WordWrap)
        ToggleWordWrap();
    const int before = Cursor;
    const int start = StartOfLine(Cursor);
    if (EndOfLine(Cursor) != start) {
        if (WordAfter(start) - start >= RightMargin - 1) {
            Ask(request::CannotWrap);
            return false;
        }
        FindParagraphEnd();
        PlaceCursor(before, 0);
        if (!JoinParagraphLines(centre))
            return false;
    }
    if (Cursor < TextLength)
        PlaceCursor(MoveByLines(Cursor, 1), 0);
    return true;
}

void EditorBuffer::FindParagraphEnd()
{
    // Ends at the start of the first empty line below, or at the text end;
    // ShiftMarks keeps it in step with the edits that follow.
    do {
        PlaceCursor(MoveByLines(Cursor, 1), 0);
        ParagraphEnd = EndOfLine(Cursor);
    } while (Cursor < TextLength && EndOfLine(Cursor) != StartOfLine(Cursor));
}

bool EditorBuffer::JoinParagraphLines(bool centre)
{
    do {
        PlaceCursor(EndOfLine(Cursor), 0);
        TrimLineEnd(0);
        if (Cursor != ParagraphEnd - 2)
            RemoveRange(Cursor, WordAfter(Cursor), true);
        TrimLineEnd(0);
        InsertChars(EndsSentence(CharAt(Cursor - 1)) ? "  " : " ", false);
        PlaceCursor(EndOfLine(Cursor), 0);
        while (EndOfLine(Cursor) - StartOfLine(Cursor) > RightMargin) {
            const int lineLength = EndOfLine(Cursor) - StartOfLine(Cursor);
            if (!WrapLine(centre))
                return false;
            // A line whose only break point is a control character would
            // never get shorter; give up rather than loop for ever.
            if (EndOfLine(Cursor) - StartOfLine(Cursor) >= lineLength) {
                Ask(request::CannotWrap);
                return false;
            }
        }
        PlaceCursor(EndOfLine(Cursor), 0);
    } while (Cursor < TextLength && Cursor < ParagraphEnd - 2);
    return true;
}

void EditorBuffer::ReformatDocument()
{
    if (!WordWrap)
        ToggleWordWrap();
    EditorRequest request;
    request.Code = request::ReformatDocument;
    request.Options = 0;
    Ask(request);
}

void EditorBuffer::CenterLine(std::uint8_t selectMode)
{
    // As with reformatting: removing the leading blanks and padding the line
    // must not replace an extended selection, so centring runs without one.
    (void)selectMode;
    const std::uint8_t mode = 0;

    int end = EndOfLine(Cursor);
    const int start = StartOfLine(Cursor);
    if (end == start)
        return;
    PlaceCursor(start, mode);
    TrimLineEnd(mode);
    if (CharAt(Cursor) == Blank) {
        end = EndOfLine(Cursor);
        const int word = WordAfter(Cursor);
        if (word > end || end - word > RightMargin)
            return;
        RemoveRange(Cursor, word, true);
        PlaceCursor(StartOfLine(Cursor), mode);
    } else if (EndOfLine(Cursor) - StartOfLine(Cursor) > RightMargin) {
        return;
    }
    const int length = EndOfLine(Cursor) - StartOfLine(Cursor);
    const int pad = (RightMargin - length) / 2;
    if (pad > 0)
        InsertChars(std::string(static_cast<std::size_t>(pad), ' '), false);
    PlaceCursor(EndOfLine(Cursor), mode);
}

void EditorBuffer::TabToStop(std::uint8_t selectMode)
{
    const int column = CursorColumn;
    const int settingsLength = static_cast<int>(TabSettings.size());
    auto blankAt = [&](int position) {   // position counted from 1
        return position >= 1 && position <= settingsLength
            && TabSettings[static_cast<std::size_t>(position - 1)] == ' ';
    };
    int stop = column + 2;
    while (blankAt(stop) && stop < settingsLength)
        ++stop;

    std::string pad;
    for (int j = 1; j <= stop - column - 1; ++j) {
        if (Overwrite) {
            if (stop > EndOfLine(Cursor) - StartOfLine(Cursor) || stop > settingsLength) {
                PlaceCursor(StartOfLine(MoveByLines(Cursor, 1)), selectMode);
                return;
            }
            if (Cursor < TextLength)
                PlaceCursor(CharAfter(Cursor), selectMode);
        } else {
            if (stop > RightMargin || stop > settingsLength) {
                PlaceCursor(StartOfLine(MoveByLines(Cursor, 1)), selectMode);
                return;
            }
            pad.push_back(' ');
        }
    }
    if (!Overwrite && !pad.empty())
        InsertChars(pad, false);
}

}  // namespace widgets
