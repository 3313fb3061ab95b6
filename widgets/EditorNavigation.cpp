/*
 * Carries out commands that set and follow marks, scroll, search, jump to a line and change
 * settings. Cursor moves go through PlaceCursor or SelectRange, and the scroll commands read
 * Cursor and CursorLine again after each move. The commands that need a parameter fill a request
 * with copies, ask, and return with nothing changed on RequestCancelled; otherwise they take over
 * the answer within their own limits.
 */
#include "widgets/EditorBuffer.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace widgets {

namespace {

constexpr std::uint8_t Blank = 0x20;

}  // namespace

void EditorBuffer::SetMark(int digit)
{
    Marks[static_cast<std::size_t>(MarkSlot(digit))] = Cursor;
}

void EditorBuffer::JumpToMark(int digit, std::uint8_t selectMode)
{
    const int mark = Marks[static_cast<std::size_t>(MarkSlot(digit))];
    // 0 stands for an unset mark and leaves the cursor alone. A mark beyond the present text goes
    // to its end.
    if (mark != 0)
        PlaceCursor(std::min(mark, TextLength), selectMode);
}

void EditorBuffer::ScrollDown()
{
    const int p = Cursor;
    const int lineBefore = CursorLine;
    PlaceCursor(MoveByLines(Cursor, ViewLine + ViewHeight - CursorLine), 0);
    KeepCursorVisible(false);
    // Having moved ViewHeight lines, the cursor came from the view's first line, which scrolls
    // out, so it ends one line below its old place. From a lower line it returns to p.
    if (CursorLine - lineBefore > ViewHeight - 1)
        PlaceCursor(MoveByLines(p, 1), 0);
    else
        PlaceCursor(p, 0);
}

void EditorBuffer::ScrollUp()
{
    const int p = Cursor;
    const int lineBefore = CursorLine;
    PlaceCursor(MoveByLines(Cursor, -(CursorLine - ViewLine + 1)), 0);
    KeepCursorVisible(false);
    // The same test for the view's last line: 10 lines moved with ViewHeight 10 means the old line
    // scrolls out below, so the cursor goes up one line from p.
    if (lineBefore - CursorLine > ViewHeight - 1)
        PlaceCursor(MoveByLines(p, -1), 0);
    else
        PlaceCursor(p, 0);
}

void EditorBuffer::SelectToWordEnd()
{
    const int end = EndOfLine(Cursor);
    if (CharAt(Cursor) == Blank || Cursor == end)
        return;
    StartSelection();
    // Looks one character ahead and so stops on the word's last character; the step after the loop
    // takes that one in. For "abc" the loop goes from 0 to 2 and the last step to 3.
    while (CharAt(Cursor + 1) > 32 && Cursor < end)
        PlaceCursor(CharAfter(Cursor), selectmode::Extend);
    PlaceCursor(CharAfter(Cursor), selectmode::Extend);
}

void EditorBuffer::Find()
{
    EditorRequest request;
    request.Code = request::Find;
    request.Text = Search.FindText.substr(0, 80);
    request.Options = Search.Options;
    if (Ask(request) == RequestCancelled)
        return;
    Search.FindText = request.Text.substr(0, 80);
    Search.Options = request.Options;
    // Visibility is read before the search moves the cursor: the match is centred only if the
    // cursor line was out of view.
    SearchAgain(!CursorLineVisible());
}

void EditorBuffer::Replace()
{
    EditorRequest request;
    request.Code = request::Replace;
    request.Text = Search.FindText.substr(0, 80);
    request.ReplaceText = Search.ReplaceText.substr(0, 80);
    request.Options = Search.Options;
    if (Ask(request) == RequestCancelled)
        return;
    // Only the search itself is carried out; replacing is not offered by this program.
    Search.FindText = request.Text.substr(0, 80);
    Search.ReplaceText = request.ReplaceText.substr(0, 80);
    Search.Options = request.Options;
    SearchAgain(!CursorLineVisible());
}

void EditorBuffer::SearchAgain(bool centre)
{
    // A forward search from the cursor; letters match regardless of case
    // unless option bit 1 asks for case. The empty text matches at the cursor.
    const bool caseSensitive = (Search.Options & 0x0001) != 0;
    auto same = [&](std::uint8_t a, std::uint8_t b) {
        if (caseSensitive)
            return a == b;
        auto lower = [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<std::uint8_t>(c + 32) : c; };
        return lower(a) == lower(b);
    };
    const int length = static_cast<int>(Search.FindText.size());
    for (int p = Cursor; p + length <= TextLength; ++p) {
        int i = 0;
        while (i < length && same(CharAt(p + i), static_cast<std::uint8_t>(Search.FindText[static_cast<std::size_t>(i)])))
            ++i;
        if (i == length) {
            BeginUpdate();
            // The cursor goes to the end of the match, so searching again starts behind it.
            // Without a match neither cursor nor selection changes.
            SelectRange(p, p + length, false);
            KeepCursorVisible(centre);
            EndUpdate();
            return;
        }
    }
}

void EditorBuffer::JumpToLine(std::uint8_t selectMode)
{
    EditorRequest request;
    request.Code = request::JumpToLine;
    request.Text = JumpLineText;
    if (Ask(request) == RequestCancelled)
        return;
    JumpLineText = request.Text.substr(0, 4);
    int line = 0;
    const char* first = JumpLineText.data();
    // Leading digits are enough, so "12x" gives 12. Text without a number, or a number below 1,
    // leaves the cursor where it is, though the text is kept for the next request.
    if (std::from_chars(first, first + JumpLineText.size(), line).ec != std::errc{} || line < 1)
        return;
    int p = 0;
    for (int n = 1; n < line && p < TextLength; ++n)
        p = LineBelow(p);
    PlaceCursor(p, selectMode);
}

void EditorBuffer::AskRightMargin()
{
    EditorRequest request;
    request.Code = request::RightMargin;
    request.Text = std::to_string(RightMargin).substr(0, 3);
    if (Ask(request) == RequestCancelled)
        return;
    int margin = 0;
    const char* first = request.Text.data();
    // The old margin stays if the answer has no leading number, overflows an int or lies outside 1
    // to ColumnLimit - 1.
    if (std::from_chars(first, first + request.Text.size(), margin).ec == std::errc{} && margin >= 1
        && margin <= ColumnLimit - 1)
        RightMargin = margin;
}

void EditorBuffer::AskTabSettings()
{
    EditorRequest request;
    request.Code = request::TabSettings;
    request.Text = TabSettings.substr(0, 74);
    if (Ask(request) == RequestCancelled)
        return;
    TabSettings = request.Text.substr(0, 74);
}

void EditorBuffer::ToggleWordWrap()
{
    WordWrap = !WordWrap;
    RequestUpdate(updateflag::Cursor | updateflag::View);
}

void EditorBuffer::ToggleAutoIndent()
{
    AutoIndent = !AutoIndent;
    RequestUpdate(updateflag::Cursor | updateflag::View);
}

}  // namespace widgets
