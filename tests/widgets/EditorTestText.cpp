/*
 * Lets tests write an editor's text, cursor and selection as one string: '|' is the cursor and '['
 * and ']' enclose the selection. LoadMarked reads that form and EncodeMarked writes it, while the
 * other helpers make keys and send them to the editor. Texts that contain these three characters
 * cannot be loaded this way.
 */
#include "tests/widgets/EditorTestText.h"

#include <stdexcept>

#include "ui/Keys.h"

namespace widgets::test {

void LoadMarked(EditorBuffer& editor, std::string_view marked)
{
    std::string text;
    int cursor = -1, selStart = -1, selEnd = -1;
    for (char c : marked) {
        // Markers are not copied, so this is an offset in the plain text: "a[|b]c" gives cursor 1
        // and selection 1 to 2.
        const int here = static_cast<int>(text.size());
        if (c == '|')
            cursor = here;
        else if (c == '[')
            selStart = here;
        else if (c == ']')
            selEnd = here;
        else
            text.push_back(c);
    }
    if (cursor < 0)
        throw std::invalid_argument("marked text without a cursor");
    if (selStart < 0)
        selStart = selEnd = cursor;
    if (cursor != selStart && cursor != selEnd)
        throw std::invalid_argument("cursor not at an end of the selection");
    editor.SetText(text);
    editor.Motion.SelectRange(selStart, selEnd, cursor == selStart && selStart != selEnd);
}

std::string EncodeMarked(const EditorBuffer& editor)
{
    const std::string text = editor.Text();
    const bool selection = editor.Selection().Any();
    std::string out;
    // Runs one past the last character so that markers at the text end are written too. Where they
    // meet, the brackets come before the cursor, so expected strings must say "]|" and "[|".
    for (int p = 0; p <= static_cast<int>(text.size()); ++p) {
        if (selection && p == editor.Selection().End())
            out.push_back(']');
        if (selection && p == editor.Selection().Start())
            out.push_back('[');
        if (p == editor.Motion.GetCursor())
            out.push_back('|');
        if (p < static_cast<int>(text.size()))
            out.push_back(text[static_cast<std::size_t>(p)]);
    }
    return out;
}

ui::KeyEvent Key(std::uint16_t keyCode, std::uint8_t shift)
{
    return ui::KeyEvent{keyCode, shift};
}

ui::KeyEvent CharKey(char c)
{
    // Without the unsigned cast, a character such as 0xE9 could be sign-extended and overwrite the
    // scan code in the high byte.
    const auto ch = static_cast<std::uint8_t>(c);
    return ui::KeyEvent{static_cast<std::uint16_t>((ui::ScanCodeFor(c) << 8) | ch), 0};
}

void Press(EditorBuffer& editor, ui::KeyEvent key)
{
    editor.HandleKey(key);
}

void Type(EditorBuffer& editor, std::string_view text)
{
    for (char c : text)
        editor.HandleKey(CharKey(c));
}

DescriptionEditorBuffer::DescriptionEditorBuffer() : EditorBuffer(1000, 46, 5)
{
    Format.RightMargin = 46;
}

}  // namespace widgets::test
