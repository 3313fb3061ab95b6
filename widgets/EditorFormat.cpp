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

// Formatting moves the cursor, which ends the edit group anyway: an undo
// record that gives way to it is no loss worth a word.
class QuietUndoLoss {
public:
    explicit QuietUndoLoss(EditorEditing& edit) : Edit(edit), Reported(edit.ReportLostUndo)
    {
        Edit.ReportLostUndo = false;
    }
    ~QuietUndoLoss() { Edit.ReportLostUndo = Reported; }
    QuietUndoLoss(const QuietUndoLoss&) = delete;
    QuietUndoLoss& operator=(const QuietUndoLoss&) = delete;

private:
    EditorEditing& Edit;
    bool Reported;
};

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
    return Wrap(editor, centre) == WrapOutcome::Wrapped;
}

EditorFormat::WrapOutcome EditorFormat::Wrap(EditorBuffer& editor, bool centre)
{
    const QuietUndoLoss quiet(editor.Edit);
    const EditorText& text = editor.Store();
    // A new line break where no blanks make way for it needs two bytes.
    auto roomForBreak = [&] { return text.Length() <= text.BufferSize() - 2; };
    const int before = editor.Motion.GetCursor();
    const int oldLength = text.Length();
    const int start = StartOfLine(text, before);

    editor.Edit.TrimLineEnd(0);
    if (editor.Motion.GetCursorColumn() == 0) {
        if (!roomForBreak())
            return WrapOutcome::NoRoom;
        editor.Edit.BreakLine(0);
        return WrapOutcome::Wrapped;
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
            return WrapOutcome::NoBreak;
        }
        if (!roomForBreak())
            return WrapOutcome::NoRoom;
        const bool indent = AutoIndent;
        AutoIndent = AutoIndent && firstWord < cursor;  // never repeat blanks that reach the cursor
        editor.Edit.BreakLine(0);
        AutoIndent = indent;
    } else {
        int q = cursor;
        while (q - start > RightMargin && q > secondWord)
            q = WordBefore(text, q);
        // The blanks before the word that moves down become the line
        // break, so that a break costs at most one byte.
        int blanks = q;
        while (blanks > start && text.CharAt(blanks - 1) == Blank)
            --blanks;
        if (blanks < q && !AutoIndent) {
            if (!editor.Edit.ReplaceInPlace(blanks, q, "\r\n"))
                return WrapOutcome::NoRoom;
        } else {
            if (!roomForBreak())
                return WrapOutcome::NoRoom;
            editor.Motion.PlaceCursor(q, 0);
            editor.Edit.BreakLine(0);
        }
    }
    editor.Motion.KeepCursorVisible(centre);
    editor.Motion.PlaceCursor(before + text.Length() - oldLength, 0);
    return WrapOutcome::Wrapped;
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
    const QuietUndoLoss quiet(editor.Edit);
    const EditorText& text = editor.Store();
    auto lineLength = [&] {
        return EndOfLine(text, editor.Motion.GetCursor()) - StartOfLine(text, editor.Motion.GetCursor());
    };
    do {
        editor.Motion.PlaceCursor(EndOfLine(text, editor.Motion.GetCursor()), 0);
        editor.Edit.TrimLineEnd(0);
        const int cursor = editor.Motion.GetCursor();
        const std::string_view blanks = EndsSentence(text.CharAt(cursor - 1)) ? "  " : " ";
        const int size = static_cast<int>(blanks.size());
        if (cursor != editor.Selection().ParagraphEnd - 2) {
            // The line break and the next line's leading blanks make way for
            // the blanks, so a join that does not lengthen the text always
            // fits. One that does must fit before the break goes, or two
            // words would be glued together.
            const int next = WordAfter(text, cursor);
            if (size > next - cursor && !editor.Edit.HasRoomFor(size - (next - cursor))) {
                editor.Requests.Ask(request::BufferFull);
                return false;
            }
            editor.Edit.RemoveRange(cursor, next, true);
            editor.Edit.TrimLineEnd(0);
            editor.Edit.InsertChars(blanks, false);
        } else if (editor.Edit.HasRoomFor(size)) {
            // The paragraph's last line keeps its blanks only where they fit.
            editor.Edit.InsertChars(blanks, false);
        }
        editor.Motion.PlaceCursor(EndOfLine(text, editor.Motion.GetCursor()), 0);
        while (lineLength() > RightMargin) {
            const int length = lineLength();
            switch (Wrap(editor, centre)) {
                case WrapOutcome::NoRoom: editor.Requests.Ask(request::BufferFull); return false;
                case WrapOutcome::NoBreak: return false;
                case WrapOutcome::Wrapped: break;
            }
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
    const QuietUndoLoss quiet(editor.Edit);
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
    // The pasted text in pieces as the sysop sees them: a character, a TAB
    // (blanks to the next stop) or a line end (CR LF) each; what does not
    // fit is cut before the first piece that does not fit whole.
    int pieces = 0;
    int placed = 0;
    bool cut = false;
    std::string text;
    int column = editor.Motion.GetCursorColumn();
    const int room = editor.Store().BufferSize() - editor.Store().Length();
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        const char c = pasted[i];
        std::string piece;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < pasted.size() && pasted[i + 1] == '\n')
                ++i;
            piece = "\r\n";
        } else if (c == '\t') {
            piece.assign(
                static_cast<std::size_t>(BlanksToNextStop(WordWrap ? editor.Motion.GetCursorColumn() : column)), ' ');
        } else {
            piece.assign(1, c);
        }
        ++pieces;
        if (cut)
            continue;
        if (WordWrap)
            cut = !TypePasted(editor, piece, centre);
        else if (static_cast<int>(text.size() + piece.size()) > room)
            cut = true;
        else
            text += piece;
        if (!cut) {
            ++placed;
            column = piece == "\r\n" ? 0 : column + static_cast<int>(piece.size());
        }
    }
    if (!text.empty())
        editor.Edit.InsertChars(text, false);
    editor.Motion.KeepCursorVisible(centre);
    editor.View().Updates.EndUpdate();
    if (cut) {
        EditorRequest request;
        request.Code = request::PasteCut;
        request.Options = static_cast<std::uint16_t>(std::min(pieces - placed, 0xFFFF));
        request.Accepted = placed;
        editor.Requests.Ask(request);
    }
}

bool EditorFormat::TypePasted(EditorBuffer& editor, const std::string& piece, bool centre)
{
    // With word wrap on, pasted text goes in as typed text does: a line
    // end breaks the line, and a line that runs past the margin wraps.
    const EditorText& text = editor.Store();
    if (piece == "\r\n") {
        const int lines = text.LineCount();
        editor.Edit.BreakLine(0);
        return text.LineCount() > lines;
    }
    if (!editor.Edit.InsertChars(piece, false))
        return false;
    if (editor.Motion.GetCursorColumn() > RightMargin)
        WrapLine(editor, centre);
    return true;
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
