#include "widgets/EditorEditing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"
#include "widgets/EditorBuffer.h"

namespace widgets {
namespace {

using test::CharKey;
using test::EncodeMarked;
using test::Key;
using test::LoadMarked;
using test::Press;
using test::Type;

// Backspace shortens the typed run from "abc" to "ab" and is not itself undone: the c does not
// return, and one undo takes out the two letters left.
TEST(EditorEditing, UndoAfterBackspaceRemovesWhatIsLeftOfTheTyping)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "xy|z");
    Type(editor, "abc");
    Press(editor, Key(ui::kbBack));
    EXPECT_EQ(EncodeMarked(editor), "xyab|z");
    Press(editor, Key(ui::kbCtrlU));
    EXPECT_EQ(EncodeMarked(editor), "xy|z");
}

TEST(EditorEditing, UndoOfTypingOverASelectionRestoresItSelected)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "a[bcd]|e");
    Type(editor, "XY");
    EXPECT_EQ(EncodeMarked(editor), "aXY|e");
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('l'));
    EXPECT_EQ(EncodeMarked(editor), "a[bcd]|e");
    // A second undo has nothing more to take back and must not act as a redo.
    Press(editor, Key(ui::kbCtrlU));
    EXPECT_EQ(EncodeMarked(editor), "a[bcd]|e");
}

// Backspace takes "o" then "w" to the left of the cursor; Del takes the blank and "t" to its
// right. Undo has to put the two groups back on their own sides, giving "wo" then " t", and
// selects the restored text.
TEST(EditorEditing, UndoRestoresForwardAndBackwardDeletionsInOrder)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "one two| three");
    Press(editor, Key(ui::kbBack));
    Press(editor, Key(ui::kbBack));
    Press(editor, Key(ui::kbDel));
    Press(editor, Key(ui::kbDel));
    EXPECT_EQ(EncodeMarked(editor), "one t|hree");
    Press(editor, Key(ui::kbCtrlU));
    EXPECT_EQ(EncodeMarked(editor), "one t[wo t]|hree");
}

TEST(EditorEditing, UndoReachesBackOnlyToTheLastCursorMove)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "|");
    Type(editor, "ab");
    // Left closes the run "ab", so the undo below can take back only the "c".
    Press(editor, Key(ui::kbLeft));
    Type(editor, "c");
    Press(editor, Key(ui::kbCtrlU));
    EXPECT_EQ(EncodeMarked(editor), "a|b");
}

TEST(EditorEditing, AFullTextTakesNoMoreCharacters)
{
    std::vector<std::uint16_t> requests;
    EditorBuffer watched(1000, 46, 5, [&](EditorRequest& r) {
        requests.push_back(r.Code);
        return RequestCancelled;
    });
    watched.SetText(std::string(1000, 'a'));
    Type(watched, "b");
    EXPECT_EQ(watched.Store().Length(), 1000);
    EXPECT_EQ(requests, std::vector<std::uint16_t>{request::OutOfMemory});
}

TEST(EditorEditing, TheUndoRecordGivesWayToTyping)
{
    // Deleted text waits in the buffer for undo; where it alone stands in
    // the way, it is let go (the owner is told once) and the typing goes in.
    struct Case {
        const char* Name;
        std::vector<ui::KeyEvent> Keys;
        std::string Typed;
        std::string After;
        std::vector<std::uint16_t> Requests;
    };
    const std::string full(1000, 'a');
    const Case cases[] = {
        {"Del of ten characters, then typing",
         std::vector<ui::KeyEvent>(10, Key(ui::kbDel)),
         "bc",
         "bc" + std::string(990, 'a'),
         {request::UndoDropped}},
        {"the whole text deleted with Ctrl-Y", {Key(ui::kbCtrlY)}, "new", "new", {request::UndoDropped}},
        {"a selection typed over",
         {Key(ui::kbRight, ui::shift::LeftShift), Key(ui::kbRight, ui::shift::LeftShift)},
         "b",
         "b" + std::string(998, 'a'),
         {request::UndoDropped}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint16_t> requests;
        EditorBuffer editor(1000, 46, 5, [&](EditorRequest& r) {
            requests.push_back(r.Code);
            return RequestCancelled;
        });
        editor.SetText(full);
        for (const ui::KeyEvent& key : c.Keys)
            Press(editor, key);
        Type(editor, c.Typed);
        EXPECT_EQ(editor.Text(), c.After);
        EXPECT_EQ(requests, c.Requests);
        // What was typed after the record went can still be undone; the
        // deleted text cannot.
        Press(editor, Key(ui::kbCtrlU));
        EXPECT_EQ(editor.Text(), c.After.substr(c.Typed.size()));
    }
}

TEST(EditorEditing, ARefusedInsertionChangesNothing)
{
    struct Case {
        const char* Name;
        const char* Marked;
        bool Overwrite;
        std::string Inserted;
    };
    const Case cases[] = {
        {"selection before the cursor", "a[bcdef]|", false, std::string(12, 'x')},
        {"selection after the cursor", "a[|bcdef]", false, std::string(12, 'x')},
        {"full buffer, no selection", "abcd|ef", false, "x"},
        {"full buffer, overwrite at the line end", "abcdef|", true, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorBuffer editor(6, 46, 5);
        LoadMarked(editor, c.Marked);
        editor.Edit.Overwrite = c.Overwrite;
        const int cursor = editor.Motion.GetCursor();
        editor.Motion.PlaceCursor(5, 0);
        editor.Motion.SetMark(1);
        editor.Motion.PlaceCursor(2, 0);
        editor.Motion.SetMark(2);
        LoadMarked(editor, c.Marked);  // marks survive a reload of the text
        ASSERT_EQ(editor.Motion.GetCursor(), cursor);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(editor.Edit.InsertChars(c.Inserted, false));
        EXPECT_EQ(EncodeMarked(editor), c.Marked);
        EXPECT_EQ(editor.Selection().Mark(1), 5);
        EXPECT_EQ(editor.Selection().Mark(2), 2);
    }
}

TEST(EditorEditing, RefusedKeystrokesLeaveThePlaceMarks)
{
    // Ctrl+K 1 at column 5 of a full buffer, three refused letters: Ctrl+Q 1 comes back to column 5.
    EditorBuffer editor(10, 46, 5);
    LoadMarked(editor, "abcde|fghij");
    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('1'));
    Type(editor, "xyz");
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('r'));
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('1'));
    EXPECT_EQ(EncodeMarked(editor), "abcde|fghij");
    // Overwrite on a full buffer replaces the character (there is no room
    // to keep it for undo) and leaves no selection behind.
    Press(editor, Key(ui::kbIns));
    Type(editor, "x");
    EXPECT_EQ(EncodeMarked(editor), "abcdex|ghij");
}

// Five of the six bytes are in use. A line break needs two, so nothing is inserted, not even half
// of a CR LF.
TEST(EditorEditing, EnterOnAFullBufferStops)
{
    EditorBuffer editor(6, 46, 5);
    LoadMarked(editor, "abc|de");
    Press(editor, Key(ui::kbRight));
    Press(editor, Key(ui::kbEnter));
    EXPECT_EQ(EncodeMarked(editor), "abcd|e");
}

TEST(EditorEditing, MarksFollowEditsAndAreClearedWithTheirText)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "|one two three");
    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('1'));
    EXPECT_EQ(editor.Selection().Mark(1), 0);  // position 0 reads as unset
    Press(editor, Key(ui::kbCtrlQ));
    editor.Motion.PlaceCursor(8, 0);
    Press(editor, CharKey('1'));  // Ctrl+Q 1: nothing to jump to
    EXPECT_EQ(editor.Motion.GetCursor(), 8);

    Press(editor, Key(ui::kbCtrlK));
    Press(editor, CharKey('2'));
    Press(editor, Key(ui::kbCtrlK));
    editor.Motion.PlaceCursor(4, 0);
    Press(editor, CharKey('0'));
    EXPECT_EQ(editor.Selection().Mark(2), 8);
    EXPECT_EQ(editor.Selection().Mark(0), 4);

    editor.Motion.PlaceCursor(0, 0);
    Type(editor, "xx");  // inserting before the marks moves them
    EXPECT_EQ(editor.Selection().Mark(2), 10);
    EXPECT_EQ(editor.Selection().Mark(0), 6);

    editor.Motion.PlaceCursor(6, 0);
    Press(editor, Key(ui::kbCtrlT));  // deletes "two ", which holds mark 0
    EXPECT_EQ(editor.Selection().Mark(0), 0);
    EXPECT_EQ(editor.Selection().Mark(2), 6);
    editor.Motion.PlaceCursor(0, 0);
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('2'));
    EXPECT_EQ(EncodeMarked(editor), "xxone |three");
}

}  // namespace
}  // namespace widgets
