#include "widgets/EditorBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"
#include "widgets/EditorCommands.h"
#include "widgets/EditorLines.h"

namespace widgets {
namespace {

using test::CharKey;
using test::EncodeMarked;
using test::Key;
using test::LoadMarked;
using test::Press;
using test::Type;

// Before and After use the marked notation, and Keys are sent in order to the same editor, so a
// prefix and its second key are two entries.
struct KeyCase {
    const char* Name;
    const char* Before;
    std::vector<ui::KeyEvent> Keys;
    const char* After;
};

// Each case gets a new editor, so no prefix, mark or format setting leaks into the next one. The
// trace names the failing case, and EXPECT lets the remaining cases run.
void RunCases(std::initializer_list<KeyCase> cases, bool modified = false)
{
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::DescriptionEditorBuffer editor;
        LoadMarked(editor, c.Before);
        // Set after loading, so that the load cannot change the flag the case asks for.
        editor.Edit.Modified = modified;
        for (const ui::KeyEvent& key : c.Keys)
            editor.HandleKey(key);
        EXPECT_EQ(EncodeMarked(editor), c.After);
    }
}

// The shift state travels beside the key code; it is what makes a cursor key extend the selection.
const ui::KeyEvent ShiftRight{ui::kbRight, ui::shift::LeftShift};

TEST(EditorCommands, CursorMovement)
{
    RunCases({
        {"Left over CR LF", "ab\r\n|cd", {Key(ui::kbLeft)}, "ab|\r\ncd"},
        {"Right over CR LF", "ab|\r\ncd", {Key(ui::kbRight)}, "ab\r\n|cd"},
        {"Left at the text start", "|ab", {Key(ui::kbCtrlS)}, "|ab"},
        {"a lone LF is one character", "a\n|b", {Key(ui::kbLeft)}, "a|\nb"},
        {"word right", "|one two", {Key(ui::kbCtrlRight)}, "one |two"},
        {"word left", "one tw|o", {Key(ui::kbCtrlA)}, "one |two"},
        {"Home", "ab\r\ncd|e", {Key(ui::kbHome)}, "ab\r\n|cde"},
        {"End", "a|b\r\ncd", {Key(ui::kbEnd)}, "ab|\r\ncd"},
        {"Ctrl+Q S", "ab\r\nc|de", {Key(ui::kbCtrlQ), CharKey('s')}, "ab\r\n|cde"},
        {"Up on the first line goes to the text start", "ab|c\r\nd", {Key(ui::kbUp)}, "|abc\r\nd"},
        {"Down on the last line goes to the text end", "a\r\nb|cd", {Key(ui::kbDown)}, "a\r\nbcd|"},
        {"Down keeps the column", "ab|c\r\ndefg", {Key(ui::kbCtrlX)}, "abc\r\nde|fg"},
        {"Ctrl+PgDn and Ctrl+PgUp", "a|b\r\ncd", {Key(ui::kbCtrlPgDn)}, "ab\r\ncd|"},
        {"Ctrl+Q R", "ab\r\nc|d", {Key(ui::kbCtrlQ), Key(ui::kbCtrlR)}, "|ab\r\ncd"},
        {"PgDn moves by the height less one",
         "|0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6",
         {Key(ui::kbPgDn)},
         "0\r\n1\r\n2\r\n3\r\n|4\r\n5\r\n6"},
        {"Ctrl+End goes to the last visible row",
         "|0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6",
         {Key(ui::kbCtrlEnd)},
         "0\r\n1\r\n2\r\n3\r\n|4\r\n5\r\n6"},
        {"Ctrl+Home goes to the first visible row", "0\r\n1\r\n|2", {Key(ui::kbCtrlHome)}, "|0\r\n1\r\n2"},
        {"Shift extends the selection", "|abc", {ShiftRight, ShiftRight}, "[ab]|c"},
        {"Ctrl+K B makes moves select",
         "a|bcd",
         {Key(ui::kbCtrlK), CharKey('b'), Key(ui::kbRight), Key(ui::kbRight)},
         "a[bc]|d"},
        {"Ctrl+K H hides the selection", "a[bc]|d", {Key(ui::kbCtrlK), CharKey('h')}, "abc|d"},
    });
}

// A capital as the terminal reports it: the letter with Shift held (or Caps Lock on).
ui::KeyEvent Capital(char c)
{
    // Shift is present in the event just as it is for a selecting cursor key, which is why the
    // second keys below have to ignore it.
    return {CharKey(c).KeyCode, ui::shift::LeftShift};
}

TEST(EditorCommands, SecondKeysOfPairsIgnoreCaseAndNeverSelect)
{
    RunCases({
        {"Ctrl+Q D", "a|bc\r\nd", {Key(ui::kbCtrlQ), CharKey('d')}, "abc|\r\nd"},
        {"Ctrl+Q Shift+D", "a|bc\r\nd", {Key(ui::kbCtrlQ), Capital('D')}, "abc|\r\nd"},
        {"Ctrl+Q Ctrl+D", "a|bc\r\nd", {Key(ui::kbCtrlQ), Key(ui::kbCtrlD)}, "abc|\r\nd"},
        {"Ctrl+Q Shift+C", "a|bc\r\nd", {Key(ui::kbCtrlQ), Capital('C')}, "abc\r\nd|"},
        {"Ctrl+Q Shift+1 after Ctrl+K 1",
         "ab|cd",
         {Key(ui::kbCtrlK), CharKey('1'), Key(ui::kbCtrlQ), Capital('S'), Key(ui::kbCtrlQ), Capital('1')},
         "ab|cd"},
        {"Ctrl+K Shift+H", "a[bc]|d", {Key(ui::kbCtrlK), Capital('H')}, "abc|d"},
        {"Shift on a first key still selects", "|abc", {ShiftRight}, "[a]|bc"},
    });
}

TEST(EditorCommands, Deletion)
{
    // Ctrl+T takes the rest of the word and the blanks after it, so "bc  " goes and "def" closes
    // up. It works from the cursor and ignores a selection, whereas Backspace and Ctrl+Del remove
    // the selection. Ctrl+Y on the last line has no line break of its own to remove, so the one
    // before it stays and leaves an empty last line.
    RunCases({
        {"Backspace", "ab|c", {Key(ui::kbBack)}, "a|c"},
        {"Backspace over CR LF", "ab\r\n|c", {Key(ui::kbBack)}, "ab|c"},
        {"Backspace deletes a selection", "a[bc]|d", {Key(ui::kbBack)}, "a|d"},
        {"Del", "a|bc", {Key(ui::kbDel)}, "a|c"},
        {"Ctrl+G joins lines", "ab|\r\ncd", {Key(ui::kbCtrlG)}, "ab|cd"},
        {"Ctrl+T deletes to the next word", "a|bc  def", {Key(ui::kbCtrlT)}, "a|def"},
        {"Ctrl+T deletes its range, not the selection", "[a]|bc def", {Key(ui::kbCtrlT)}, "a|def"},
        {"Ctrl+Q H deletes to the line start", "ab\r\ncd|ef", {Key(ui::kbCtrlQ), CharKey('h')}, "ab\r\n|ef"},
        {"Ctrl+Backspace too", "cd|ef", {Key(ui::kbCtrlBack)}, "|ef"},
        {"Ctrl+Q Y deletes to the line end", "ab|cd\r\nef", {Key(ui::kbCtrlQ), CharKey('Y')}, "ab|\r\nef"},
        {"Ctrl+Y deletes the line", "ab\r\nc|d\r\nef", {Key(ui::kbCtrlY)}, "ab\r\n|ef"},
        {"Ctrl+Y on the last line", "ab\r\nc|d", {Key(ui::kbCtrlY)}, "ab\r\n|"},
        {"Ctrl+Del deletes the selection", "a[bc]|d", {Key(ui::kbCtrlDel)}, "a|d"},
    });
}

// A cut with nowhere to put the text would lose it, so Shift+Del has to leave both the text and
// its selection as they were.
TEST(EditorCommands, ClipboardKeysChangeNothingWithoutAClipboard)
{
    RunCases({
        {"Shift+Del", "a[bc]|d", {Key(ui::kbShiftDel)}, "a[bc]|d"},
        {"Ctrl+Ins", "a[bc]|d", {Key(ui::kbCtrlIns)}, "a[bc]|d"},
        {"Shift+Ins", "a[bc]|d", {Key(ui::kbShiftIns)}, "a[bc]|d"},
        {"Ctrl+K Y", "a[bc]|d", {Key(ui::kbCtrlK), CharKey('y')}, "a[bc]|d"},
    });
}

TEST(EditorCommands, TypingInsertsAndOverwrites)
{
    // Ins switches to overwriting, so x and y replace b and c. At a line end there is no character
    // to replace, and inserting keeps the CR LF whole. A second key that has no meaning after its
    // prefix is typed as text, as the z shows. Enter leaves the cursor after the new break, Ctrl+N
    // before it.
    RunCases({
        {"insert", "a|c", {CharKey('b')}, "ab|c"},
        {"high CP437 bytes are text", "|", {Key(0x00E9), Key(0x00DB)}, "\xE9\xDB|"},
        {"typing replaces the selection", "a[bc]|d", {CharKey('x')}, "ax|d"},
        {"overwrite replaces the character", "a|bc", {Key(ui::kbIns), CharKey('x'), CharKey('y')}, "axy|"},
        {"overwrite at the line end inserts", "ab|\r\ncd", {Key(ui::kbCtrlV), CharKey('x')}, "abx|\r\ncd"},
        {"Ctrl+K Z inserts the z", "a|b", {Key(ui::kbCtrlK), CharKey('z')}, "az|b"},
        {"Enter breaks the line", "ab|cd", {Key(ui::kbEnter)}, "ab\r\n|cd"},
        {"Ctrl+N breaks after the cursor", "ab|cd", {Key(ui::kbCtrlN)}, "ab|\r\ncd"},
    });
}

TEST(EditorCommands, AutoIndentRepeatsTheLeadingBlanks)
{
    // The indent is copied byte for byte, so two blanks and a TAB come back as two blanks and a
    // TAB, not as a number of columns. Blanks just before the break are removed even without
    // auto-indent.
    RunCases({
        {"Ctrl+Q I then Enter", "  \tab|cd", {Key(ui::kbCtrlQ), CharKey('i'), Key(ui::kbEnter)}, "  \tab\r\n  \t|cd"},
        {"without auto-indent", "  ab|cd", {Key(ui::kbEnter)}, "  ab\r\n|cd"},
        {"the first half loses its trailing blanks", "ab  |cd", {Key(ui::kbEnter)}, "ab\r\n|cd"},
    });
}

// HandleKey tells its caller what is left to do: nothing, handle the key, or carry out the command
// in the result.
TEST(EditorCommands, KeysTheEditorDoesNotTakeAreLeftToTheDialog)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "ab|");
    EXPECT_EQ(editor.HandleKey(Key(ui::kbEsc)).Outcome, KeyOutcome::KeyLeft);
    EXPECT_EQ(editor.HandleKey(Key(ui::kbCtrlK)).Outcome, KeyOutcome::Consumed);
    EXPECT_EQ(editor.GetPrefixState(), 2);
    // A key that is not taken must still end the pending prefix; otherwise the next letter would
    // be read as its second half.
    EXPECT_EQ(editor.HandleKey(Key(ui::kbEsc)).Outcome, KeyOutcome::KeyLeft);
    EXPECT_EQ(editor.GetPrefixState(), 0);

    // Saving and leaving are not done by the buffer, so these pairs come back as commands: d and s
    // give cmSaveText, f gives cmSaveTextAs and x gives cmExitText.
    for (char second : {'d', 's', 'f', 'x'}) {
        SCOPED_TRACE(second);
        editor.HandleKey(Key(ui::kbCtrlK));
        const KeyResult result = editor.HandleKey(CharKey(second));
        EXPECT_EQ(result.Outcome, KeyOutcome::CommandLeft);
        EXPECT_EQ(result.Command, second == 'f' ? cmSaveTextAs : second == 'x' ? cmExitText : cmSaveText);
    }
    EXPECT_EQ(EncodeMarked(editor), "ab|");
    EXPECT_EQ(editor.HandleKey(Key(ui::kbAltX)).Outcome, KeyOutcome::KeyLeft);
    // False tells the caller that the command was not handled here.
    EXPECT_FALSE(editor.HandleCommand(1000, 0));
}

TEST(EditorCommands, MovingOntoALineTrimsItsBlanksOnceModified)
{
    RunCases({
        {"unchanged text keeps its blanks", "ab|\r\ncd  ", {Key(ui::kbDown)}, "ab\r\ncd|  "},
    });
    RunCases(
        {
            {"the blanks go", "ab|\r\ncd  ", {Key(ui::kbDown)}, "ab\r\ncd|"},
            {"a cursor among them moves to the new end",
             "ab|cd\r\nef    ",
             {Key(ui::kbEnd), Key(ui::kbDown)},
             "abcd\r\nef|"},
            {"Enter keeps the new indentation",
             "  ab|",
             {Key(ui::kbCtrlQ), CharKey('i'), Key(ui::kbEnter)},
             "  ab\r\n  |"},
            {"Backspace keeps them", "ab  x|", {Key(ui::kbBack)}, "ab  |"},
            {"Ctrl+I keeps them", "ab|", {Key(ui::kbCtrlI)}, "ab  |"},
            {"other commands trim", "ab  x|", {Key(ui::kbBack), Key(ui::kbLeft)}, "ab|"},
        },
        true);
}

TEST(EditorCommands, AnEventWithTheCursorOutOfViewCentresIt)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    test::DescriptionEditorBuffer editor;
    editor.SetText(text);
    editor.Motion.PlaceCursor(MoveByLines(editor.Store(), 0, 12), 0);  // no scrolling yet: line 12 is out of view
    Type(editor, "x");
    EXPECT_EQ(editor.View().Line(), 12 - 5 / 2);
    Press(editor, Key(ui::kbDown));  // in view now: just enough scrolling
    EXPECT_EQ(editor.View().Line(), 10);
    Press(editor, Key(ui::kbDown));
    EXPECT_EQ(editor.View().Line(), 10);
    Press(editor, Key(ui::kbDown));
    EXPECT_EQ(editor.View().Line(), 11);
}

TEST(EditorCommands, ScrollingByOneLine)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    test::DescriptionEditorBuffer editor;
    editor.SetText(text);

    // On the top row the cursor goes down with the text.
    Press(editor, Key(ui::kbCtrlZ));
    EXPECT_EQ(editor.View().Line(), 1);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 1);

    // Elsewhere it stays on its text line.
    editor.Motion.PlaceCursor(MoveByLines(editor.Store(), 0, 3), 0);
    Press(editor, Key(ui::kbCtrlZ));
    EXPECT_EQ(editor.View().Line(), 2);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 3);

    Press(editor, Key(ui::kbCtrlW));
    EXPECT_EQ(editor.View().Line(), 1);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 3);
    editor.Motion.PlaceCursor(MoveByLines(editor.Store(), 0, 5), 0);
    Press(editor, Key(ui::kbCtrlW));  // on the bottom row it goes up with the text
    EXPECT_EQ(editor.View().Line(), 0);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 4);
}

TEST(EditorCommands, SelectToTheEndOfTheWord)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "one t|wo three");
    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('t'));
    EXPECT_EQ(EncodeMarked(editor), "one t[wo]| three");
    // The selecting state stays on after the command, so later moves would go on extending.
    EXPECT_TRUE(editor.Selection().Selecting);

    // With the cursor already at the end of a word there is nothing to select, and it must not run
    // on into the next word.
    LoadMarked(editor, "one| two");
    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('t'));
    EXPECT_EQ(EncodeMarked(editor), "one| two");
}

// The typed x is a pending change. Ctrl+K T then moves to the word end at offset 4 without showing
// "one" as selected, but selecting stays on from there, so the next Right selects the single
// blank.
TEST(EditorCommands, SelectWordAfterAChangeShowsNoSelectionButKeepsSelecting)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "|one two");
    Type(editor, "x");
    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('t'));
    EXPECT_EQ(EncodeMarked(editor), "xone| two");
    EXPECT_TRUE(editor.Selection().Selecting);
    Press(editor, Key(ui::kbRight));
    EXPECT_EQ(EncodeMarked(editor), "xone[ ]|two");
}

TEST(EditorCommands, RequestsEndAtCancelAndChangeNothing)
{
    std::vector<EditorRequest> requests;
    EditorBuffer editor(1000, 46, 5, [&](EditorRequest& r) {
        requests.push_back(r);
        return RequestCancelled;
    });
    editor.Format.RightMargin = 46;
    LoadMarked(editor, "ab[c]|d");
    const std::vector<std::vector<ui::KeyEvent>> sequences = {
        {Key(ui::kbCtrlQ), CharKey('f')}, {Key(ui::kbCtrlQ), CharKey('a')}, {Key(ui::kbCtrlJ), CharKey('l')},
        {Key(ui::kbCtrlO), CharKey('r')}, {Key(ui::kbCtrlO), CharKey('i')},
    };
    for (const auto& keys : sequences)
        for (const ui::KeyEvent& key : keys)
            editor.HandleKey(key);
    EXPECT_EQ(EncodeMarked(editor), "ab[c]|d");
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].Code, request::Find);
    EXPECT_EQ(requests[0].Options, 260);
    EXPECT_EQ(requests[1].Code, request::Replace);
    EXPECT_EQ(requests[2].Code, request::JumpToLine);
    EXPECT_EQ(requests[3].Code, request::RightMargin);
    EXPECT_EQ(requests[3].Text, "46");
    EXPECT_EQ(requests[4].Code, request::TabSettings);
    EXPECT_EQ(requests[4].Text, editor.Format.TabSettings);
    EXPECT_EQ(editor.Format.RightMargin, 46);
    EXPECT_FALSE(editor.Format.WordWrap);

    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('u'));
    EXPECT_EQ(requests.back().Code, request::ReformatDocument);
    EXPECT_EQ(requests.back().Options, 0);
    EXPECT_TRUE(editor.Format.WordWrap);

    Press(editor, Key(ui::kbCtrlL));  // search again with the empty find text drops the selection
    EXPECT_EQ(EncodeMarked(editor), "abc|d");
}

// The steps share one editor. Ctrl+O W is sent once with the plain letter and once with its
// control form, and the second press must undo the first.
TEST(EditorCommands, ToggleCommands)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "a|");
    Press(editor, Key(ui::kbCtrlO));
    Press(editor, CharKey('w'));
    EXPECT_TRUE(editor.Format.WordWrap);
    Press(editor, Key(ui::kbCtrlO));
    Press(editor, Key(ui::kbCtrlW));
    EXPECT_FALSE(editor.Format.WordWrap);
    Press(editor, Key(ui::kbIns));
    EXPECT_TRUE(editor.Edit.Overwrite);
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('I'));
    EXPECT_TRUE(editor.Format.AutoIndent);
}

}  // namespace
}  // namespace widgets
