#include "widgets/EditorFormat.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "widgets/EditorBuffer.h"
#include "widgets/EditorLines.h"

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;

bool EndsSentence(std::uint8_t c)
{
    return c == '.' || c == '!' || c == '?' || c == ':';
}

std::string InitialTabSettings()
{
    std::string tabs(70, ' ');
    for (std::size_t i = 4; i < tabs.size(); i += 5)
        tabs[i] = 'x';
    return tabs;
}

}  // namespace

EditorFormat::EditorFormat() : TabSettings(InitialTabSettings()) {}

bool EditorFormat::WrapLine(EditorBuffer& editor, bool centre)
{
    const EditorText& text = editor.Store();
    // A break needs two bytes; a full buffer is left as it is.
    if (text.Length() >= text.BufferSize() - 1)
        return false;
    const int before = editor.Motion.GetCursor();
    const int oldLength = text.Length();
    const int start = StartOfLine(text, before);

    editor.Edit.TrimLineEnd(0);
    if (editor.Motion.GetCursorColumn() == 0) {
        editor.Edit.BreakLine(0);
        return true;
    }
    // The earliest break leaves the line's first word (after its
    // indentation) where it is: a break before it would only push the word
    // down and leave an empty line, however long the word is.
    const int cursor = editor.Motion.GetCursor();
    const int lineEnd = EndOfLine(text, start);
    int firstWord = start;
    while (firstWord < lineEnd && !IsWordChar(text.CharAt(firstWord)))
        ++firstWord;
    const int secondWord = WordAfter(text, firstWord);
    if (secondWord >= cursor) {
        // Only the first word lies before the cursor. A blank just typed
        // after it (the trimming took it, or it stands before the cursor)
        // starts the next word on a new line; a letter makes the word run
        // past the margin on its own line, and nothing typed is lost.
        if (cursor == before && text.CharAt(CharBefore(text, cursor)) != Blank) {
            editor.Requests.Ask(request::WordTooLong);
            return false;
        }
        const bool indent = AutoIndent;
        AutoIndent = AutoIndent && firstWord < cursor;  // never repeat blanks that reach the cursor
        editor.Edit.BreakLine(0);
        AutoIndent = indent;
    } else {
        int q = cursor;
        while (q - start > RightMargin && q > secondWord)
            q = WordBefore(text, q);
        editor.Motion.PlaceCursor(q, 0);
        editor.Edit.BreakLine(0);
    }
    editor.Motion.KeepCursorVisible(centre);
    editor.Motion.PlaceCursor(before + text.Length() - oldLength, 0);
    return true;
}

bool EditorFormat::ReformatParagraph(EditorBuffer& editor, bool centre)
{
    // The joins and the blanks between joined lines must act on exactly the
    // text they name. An extended selection would make them replace the
    // selected text instead, so reformatting always runs without one.
    const EditorText& text = editor.Store();
    if (!WordWrap)
        ToggleWordWrap(editor);
    const int before = editor.Motion.GetCursor();
    const int start = StartOfLine(text, before);
    if (EndOfLine(text, before) != start) {
        if (WordAfter(text, start) - start >= RightMargin - 1) {
            editor.Requests.Ask(request::CannotWrap);
            return false;
        }
        FindParagraphEnd(editor);
        editor.Motion.PlaceCursor(before, 0);
        if (!JoinParagraphLines(editor, centre))
            return false;
    }
    if (editor.Motion.GetCursor() < text.Length())
        editor.Motion.PlaceCursor(MoveByLines(text, editor.Motion.GetCursor(), 1), 0);
    return true;
}

void EditorFormat::FindParagraphEnd(EditorBuffer& editor)
{
    // Ends at the start of the first empty line below, or at the text end;
    // the marks' shifting keeps it in step with the edits that follow.
    const EditorText& text = editor.Store();
    do {
        editor.Motion.PlaceCursor(MoveByLines(text, editor.Motion.GetCursor(), 1), 0);
        editor.Motion.SetParagraphEnd(EndOfLine(text, editor.Motion.GetCursor()));
    } while (editor.Motion.GetCursor() < text.Length() &&
             EndOfLine(text, editor.Motion.GetCursor()) != StartOfLine(text, editor.Motion.GetCursor()));
}

bool EditorFormat::JoinParagraphLines(EditorBuffer& editor, bool centre)
{
    const EditorText& text = editor.Store();
    auto lineLength = [&] {
        return EndOfLine(text, editor.Motion.GetCursor()) - StartOfLine(text, editor.Motion.GetCursor());
    };
    do {
        editor.Motion.PlaceCursor(EndOfLine(text, editor.Motion.GetCursor()), 0);
        editor.Edit.TrimLineEnd(0);
        // The blanks that replace the line break must fit before the break
        // goes, or two words would be glued together; a full buffer leaves
        // the rest of the paragraph as it is.
        const std::string_view blanks = EndsSentence(text.CharAt(editor.Motion.GetCursor() - 1)) ? "  " : " ";
        if (!editor.Edit.HasRoomFor(static_cast<int>(blanks.size()))) {
            editor.Requests.Ask(request::BufferFull);
            return false;
        }
        if (editor.Motion.GetCursor() != editor.Selection().ParagraphEnd - 2)
            editor.Edit.RemoveRange(editor.Motion.GetCursor(), WordAfter(text, editor.Motion.GetCursor()), true);
        editor.Edit.TrimLineEnd(0);
        if (!editor.Edit.InsertChars(blanks, false))
            return false;
        editor.Motion.PlaceCursor(EndOfLine(text, editor.Motion.GetCursor()), 0);
        while (lineLength() > RightMargin) {
            const int length = lineLength();
            if (text.Length() >= text.BufferSize() - 1) {  // no room for the break
                editor.Requests.Ask(request::BufferFull);
                return false;
            }
            if (!WrapLine(editor, centre))
                return false;
            // A line whose only break point is a control character would
            // never get shorter; give up rather than loop for ever.
            if (lineLength() >= length) {
                editor.Requests.Ask(request::CannotWrap);
                return false;
            }
        }
        editor.Motion.PlaceCursor(EndOfLine(text, editor.Motion.GetCursor()), 0);
    } while (editor.Motion.GetCursor() < text.Length() &&
             editor.Motion.GetCursor() < editor.Selection().ParagraphEnd - 2);
    return true;
}

void EditorFormat::ReformatDocument(EditorBuffer& editor)
{
    if (!WordWrap)
        ToggleWordWrap(editor);
    EditorRequest request;
    request.Code = request::ReformatDocument;
    request.Options = 0;
    editor.Requests.Ask(request);
}

void EditorFormat::CenterLine(EditorBuffer& editor)
{
    // As with reformatting: removing the leading blanks and padding the line
    // must not replace an extended selection, so centring runs without one.
    const EditorText& text = editor.Store();
    const std::uint8_t mode = 0;
    auto cursor = [&] { return editor.Motion.GetCursor(); };

    int end = EndOfLine(text, cursor());
    const int start = StartOfLine(text, cursor());
    if (end == start)
        return;
    editor.Motion.PlaceCursor(start, mode);
    editor.Edit.TrimLineEnd(mode);
    if (text.CharAt(cursor()) == Blank) {
        end = EndOfLine(text, cursor());
        const int word = WordAfter(text, cursor());
        if (word > end || end - word > RightMargin)
            return;
        editor.Edit.RemoveRange(cursor(), word, true);
        editor.Motion.PlaceCursor(StartOfLine(text, cursor()), mode);
    } else if (EndOfLine(text, cursor()) - StartOfLine(text, cursor()) > RightMargin) {
        return;
    }
    const int length = EndOfLine(text, cursor()) - StartOfLine(text, cursor());
    const int pad = (RightMargin - length) / 2;
    if (pad > 0)
        editor.Edit.InsertChars(std::string(static_cast<std::size_t>(pad), ' '), false);
    editor.Motion.PlaceCursor(EndOfLine(text, cursor()), mode);
}

int EditorFormat::BlanksToNextStop(int column) const
{
    const int settingsLength = static_cast<int>(TabSettings.size());
    int stop = column + 2;  // counted from 1, as the settings are
    while (stop <= settingsLength && TabSettings[static_cast<std::size_t>(stop - 1)] == ' ' && stop < settingsLength)
        ++stop;
    if (stop > RightMargin || stop > settingsLength)
        return 1;
    return stop - column - 1;
}

void EditorFormat::Paste(EditorBuffer& editor, std::string_view pasted, bool centre)
{
    editor.View().Updates.BeginUpdate();
    editor.Edit.DeleteSelection();
    std::string text;
    int column = editor.Motion.GetCursorColumn();
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
                ++i;
            text += "\r\n";
            column = 0;
        } else if (c == '\t') {
            const int blanks = BlanksToNextStop(column);
            text.append(static_cast<std::size_t>(blanks), ' ');
            column += blanks;
        } else {
            text.push_back(c);
            ++column;
        }
    }
    const EditorText& store = editor.Store();
    const int room = std::max(0, store.BufferSize() - store.Length() - editor.Undo().Deleted());
    if (static_cast<int>(text.size()) > room) {
        std::size_t keep = static_cast<std::size_t>(room);
        if (keep > 0 && text[keep - 1] == '\r')  // never half a line end
            --keep;
        EditorRequest request;
        request.Code = request::PasteCut;
        request.Options = static_cast<std::uint16_t>(std::min<std::size_t>(text.size() - keep, 0xFFFF));
        text.resize(keep);
        editor.Requests.Ask(request);
    }
    if (!text.empty())
        editor.Edit.InsertChars(text, false);
    editor.Motion.KeepCursorVisible(centre);
    editor.View().Updates.EndUpdate();
}

void EditorFormat::TabToStop(EditorBuffer& editor, std::uint8_t selectMode)
{
    const EditorText& text = editor.Store();
    const int column = editor.Motion.GetCursorColumn();
    const int settingsLength = static_cast<int>(TabSettings.size());
    auto blankAt = [&](int position) {  // position counted from 1
        return position >= 1 && position <= settingsLength &&
               TabSettings[static_cast<std::size_t>(position - 1)] == ' ';
    };
    int stop = column + 2;
    while (blankAt(stop) && stop < settingsLength)
        ++stop;

    std::string pad;
    for (int j = 1; j <= stop - column - 1; ++j) {
        const int cursor = editor.Motion.GetCursor();
        if (editor.Edit.Overwrite) {
            if (stop > EndOfLine(text, cursor) - StartOfLine(text, cursor) || stop > settingsLength) {
                editor.Motion.PlaceCursor(StartOfLine(text, MoveByLines(text, cursor, 1)), selectMode);
                return;
            }
            if (cursor < text.Length())
                editor.Motion.PlaceCursor(CharAfter(text, cursor), selectMode);
        } else {
            if (stop > RightMargin || stop > settingsLength) {
                editor.Motion.PlaceCursor(StartOfLine(text, MoveByLines(text, cursor, 1)), selectMode);
                return;
            }
            pad.push_back(' ');
        }
    }
    if (!editor.Edit.Overwrite && !pad.empty())
        editor.Edit.InsertChars(pad, false);
}

void EditorFormat::AskRightMargin(EditorBuffer& editor)
{
    EditorRequest request;
    request.Code = request::RightMargin;
    request.Text = std::to_string(RightMargin).substr(0, 3);
    if (editor.Requests.Ask(request) == RequestCancelled)
        return;
    int margin = 0;
    const char* first = request.Text.data();
    if (std::from_chars(first, first + request.Text.size(), margin).ec == std::errc{} && margin >= 1 &&
        margin <= EditorViewport::ColumnLimit - 1)
        RightMargin = margin;
}

void EditorFormat::AskTabSettings(EditorBuffer& editor)
{
    EditorRequest request;
    request.Code = request::TabSettings;
    request.Text = TabSettings.substr(0, 74);
    if (editor.Requests.Ask(request) == RequestCancelled)
        return;
    TabSettings = request.Text.substr(0, 74);
}

void EditorFormat::ToggleWordWrap(EditorBuffer& editor)
{
    WordWrap = !WordWrap;
    editor.View().Updates.RequestUpdate(updateflag::Cursor | updateflag::View);
}

void EditorFormat::ToggleAutoIndent(EditorBuffer& editor)
{
    AutoIndent = !AutoIndent;
    editor.View().Updates.RequestUpdate(updateflag::Cursor | updateflag::View);
}

}  // namespace widgets
