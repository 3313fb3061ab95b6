/*
 * Asks the owner for a search text or a line number and moves the editor's cursor to the place
 * found. The text is read through Store, while moves go through Motion. Settings and JumpLineText
 * outlive the commands, so each request offers the previous entry and SearchAgain can run without
 * asking.
 */
#include "widgets/EditorSearch.h"

#include <charconv>

#include "widgets/EditorBuffer.h"
#include "widgets/EditorLines.h"

namespace widgets {

void EditorSearch::Find(EditorBuffer& editor)
{
    EditorRequest request;
    request.Code = request::Find;
    // The request carries copies, so a cancelled one leaves Settings as it was, even if the hook
    // edited the record.
    request.Text = Settings.FindText.substr(0, 80);
    request.Options = Settings.Options;
    if (editor.Requests.Ask(request) == RequestCancelled)
        return;
    Settings.FindText = request.Text.substr(0, 80);
    Settings.Options = request.Options;
    SearchAgain(editor, !editor.Motion.CursorLineVisible());
}

void EditorSearch::Replace(EditorBuffer& editor)
{
    EditorRequest request;
    request.Code = request::Replace;
    request.Text = Settings.FindText.substr(0, 80);
    request.ReplaceText = Settings.ReplaceText.substr(0, 80);
    request.Options = Settings.Options;
    if (editor.Requests.Ask(request) == RequestCancelled)
        return;
    // Only the search itself is carried out; replacing is not offered by this program.
    Settings.FindText = request.Text.substr(0, 80);
    Settings.ReplaceText = request.ReplaceText.substr(0, 80);
    Settings.Options = request.Options;
    SearchAgain(editor, !editor.Motion.CursorLineVisible());
}

void EditorSearch::SearchAgain(EditorBuffer& editor, bool centre)
{
    // A forward search from the cursor; letters match regardless of case
    // unless option bit 1 asks for case. The empty text matches at the cursor.
    const EditorText& text = editor.Store();
    // The default Options value 260 is 0x104, with this bit clear, so case is ignored until an
    // answer sets it.
    const bool caseSensitive = (Settings.Options & 0x0001) != 0;
    auto same = [&](std::uint8_t a, std::uint8_t b) {
        if (caseSensitive)
            return a == b;
        // Only A to Z are folded; bytes from 128 up must match exactly.
        auto lower = [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c; };
        return lower(a) == lower(b);
    };
    const std::string& find = Settings.FindText;
    const int length = static_cast<int>(find.size());
    // The last start tried is the one where the text still fits: 3 characters in a text of 10 are
    // tried up to position 7. The search does not wrap round to the start.
    for (int p = editor.Motion.GetCursor(); p + length <= text.Length(); ++p) {
        int i = 0;
        while (i < length && same(text.CharAt(p + i), static_cast<std::uint8_t>(find[static_cast<std::size_t>(i)])))
            ++i;
        if (i == length) {
            // Selecting and scrolling both ask for redraws, so they are bracketed as one update.
            editor.View().Updates.BeginUpdate();
            editor.Motion.SelectRange(p, p + length, false);
            editor.Motion.KeepCursorVisible(centre);
            editor.View().Updates.EndUpdate();
            return;
        }
    }
}

void EditorSearch::JumpToLine(EditorBuffer& editor, std::uint8_t selectMode)
{
    EditorRequest request;
    request.Code = request::JumpToLine;
    request.Text = JumpLineText;
    if (editor.Requests.Ask(request) == RequestCancelled)
        return;
    // Four characters limit the line number to 9999.
    JumpLineText = request.Text.substr(0, 4);
    int line = 0;
    const char* first = JumpLineText.data();
    if (std::from_chars(first, first + JumpLineText.size(), line).ec != std::errc{} || line < 1)
        return;
    const EditorText& text = editor.Store();
    int p = 0;
    for (int n = 1; n < line && p < text.Length(); ++n)
        p = LineBelow(text, p);
    editor.Motion.PlaceCursor(p, selectMode);
}

}  // namespace widgets
