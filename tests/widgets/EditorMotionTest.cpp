#include "widgets/EditorMotion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"
#include "widgets/EditorBuffer.h"
#include "widgets/EditorLines.h"

namespace widgets {
namespace {

using test::CharKey;
using test::EncodeMarked;
using test::Key;
using test::LoadMarked;
using test::Press;

TEST(EditorMotion, GapMovesKeepLineAndColumn)
{
    EditorBuffer editor(100, 46, 5);
    editor.SetText("ab\r\n\tcd\r\nef");
    // Offset 7 is the CR of the second line: the tab fills columns 0 to 7, then c and d bring the
    // column to 10. The next moves cross the line breaks backwards and forwards.
    editor.Motion.PlaceCursor(7, 0);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 1);
    EXPECT_EQ(editor.Motion.GetCursorColumn(), 10);
    editor.Motion.PlaceCursor(1, 0);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 0);
    EXPECT_EQ(editor.Motion.GetCursorColumn(), 1);
    editor.Motion.PlaceCursor(11, 0);
    EXPECT_EQ(editor.Motion.GetCursorLine(), 2);
    EXPECT_EQ(editor.Text(), "ab\r\n\tcd\r\nef");
}

TEST(EditorMotion, PlaceCursorExtendsFromTheAnchor)
{
    EditorBuffer editor(100, 46, 5);
    LoadMarked(editor, "ab|cdef");
    editor.Motion.PlaceCursor(5, selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "ab[cde]|f");
    // The anchor is still 2, where the cursor first stood, so going back past it selects 1 to 2
    // and puts the cursor at the front.
    editor.Motion.PlaceCursor(1, selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "a[|b]cdef");
    editor.Motion.PlaceCursor(4, 0);
    EXPECT_EQ(EncodeMarked(editor), "abcd|ef");
}

TEST(EditorMotion, PlaceCursorWithLinesSelectsWholeLines)
{
    EditorBuffer editor(100, 46, 5);
    LoadMarked(editor, "ab|c\r\ndef\r\nghi");
    editor.Motion.PlaceCursor(2, selectmode::Lines);
    EXPECT_EQ(EncodeMarked(editor), "[abc\r\n]|def\r\nghi");
    editor.Motion.PlaceCursor(7, selectmode::Lines | selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "[abc\r\ndef\r\n]|ghi");
}

TEST(EditorMotion, ScrollViewClampsToLimits)
{
    EditorBuffer editor(100, 46, 5);
    editor.SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    editor.Motion.ScrollView(500, 100);
    EXPECT_EQ(editor.View().Column(), 256 - 46);
    EXPECT_EQ(editor.View().Line(), 2);
    editor.Motion.ScrollView(-3, -3);
    EXPECT_EQ(editor.View().Column(), 0);
    EXPECT_EQ(editor.View().Line(), 0);
}

TEST(EditorMotion, KeepCursorVisibleScrollsJustEnoughOrCentres)
{
    EditorBuffer editor(200, 10, 3);
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    editor.SetText(text + "0123456789abcdef");
    editor.Motion.PlaceCursor(editor.Store().Length(), 0);
    editor.Motion.KeepCursorVisible(false);
    EXPECT_EQ(editor.View().Line(), 7);
    EXPECT_EQ(editor.View().Column(), 7);
    editor.Motion.PlaceCursor(MoveByLines(editor.Store(), 0, 4), 0);
    editor.Motion.KeepCursorVisible(true);
    EXPECT_EQ(editor.View().Line(), 3);
    EXPECT_EQ(editor.View().Column(), 0);
}

TEST(EditorMotion, AStaleMarkNeverMovesTheCursorBeyondTheText)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "abcdef|");
    editor.Motion.SetMark(3);
    editor.Motion.PlaceCursor(1, 0);
    editor.Motion.PlaceCursor(6, selectmode::Extend);
    Press(editor, Key(ui::kbCtrlDel));  // deleting a selection does not move marks
    EXPECT_EQ(editor.Selection().Mark(3), 6);
    editor.Motion.PlaceCursor(0, 0);
    Press(editor, Key(ui::kbCtrlQ));
    Press(editor, CharKey('3'));
    EXPECT_EQ(EncodeMarked(editor), "a|");
}

}  // namespace
}  // namespace widgets
