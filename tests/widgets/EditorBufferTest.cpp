#include "widgets/EditorBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"

namespace widgets {
namespace {

using test::EncodeMarked;
using test::LoadMarked;

TEST(EditorBuffer, CreationDefaults)
{
    EditorBuffer editor(1000, 46, 5);
    EXPECT_TRUE(editor.Valid());
    EXPECT_EQ(editor.GetBufferSize(), 1000);
    EXPECT_EQ(editor.GetTextLength(), 0);
    EXPECT_EQ(editor.GetGapLength(), 1000);
    EXPECT_EQ(editor.GetLineCount(), 1);
    EXPECT_EQ(editor.RightMargin, 76);
    EXPECT_FALSE(editor.WordWrap);
    EXPECT_FALSE(editor.AutoIndent);
    EXPECT_FALSE(editor.Overwrite);
    EXPECT_EQ(editor.DataSize(), 1002u);
    ASSERT_EQ(editor.TabSettings.size(), 70u);
    for (std::size_t i = 0; i < editor.TabSettings.size(); ++i)
        EXPECT_EQ(editor.TabSettings[i], (i + 1) % 5 == 0 ? 'x' : ' ') << "position " << i + 1;
    EXPECT_EQ(editor.Search.Options, 260);
}

TEST(EditorBuffer, DataRoundTripsWithZeroFill)
{
    EditorBuffer editor(1000, 46, 5);
    const std::string text = "First line\r\nSecond \xB0\xDB line";
    std::vector<std::uint8_t> record(1002, 0xEE);
    record[0] = static_cast<std::uint8_t>(text.size());
    record[1] = 0;
    std::copy(text.begin(), text.end(), record.begin() + 2);
    editor.SetData(record);
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.GetLineCount(), 2);
    EXPECT_FALSE(editor.Modified);

    // Moving the gap must not change what comes out.
    editor.PlaceCursor(15, 0);
    std::vector<std::uint8_t> out(1002, 0xEE);
    editor.GetData(out);
    EXPECT_EQ(out[0] | (out[1] << 8), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 2 + static_cast<long>(text.size())), text);
    for (std::size_t i = 2 + text.size(); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "byte " << i;
}

TEST(EditorBuffer, SetDataNeverWritesBeyondTheBuffer)
{
    EditorBuffer editor(10, 46, 5);
    std::vector<std::uint8_t> record(2 + 20, 'a');
    record[0] = 20;   // more than the buffer holds
    record[1] = 0;
    editor.SetData(record);
    EXPECT_EQ(editor.GetTextLength(), 10);

    const std::vector<std::uint8_t> shortRecord{50, 0, 'x', 'y'};  // claims more than it carries
    editor.SetData(shortRecord);
    EXPECT_EQ(editor.Text(), "xy");
}

TEST(EditorBuffer, EmptyTextIsOneEmptyLine)
{
    EditorBuffer editor = test::MakeDescriptionEditor();
    LoadMarked(editor, "abc|");
    editor.SetText("");
    EXPECT_EQ(EncodeMarked(editor), "|");
    EXPECT_EQ(editor.GetLineCount(), 1);
    EXPECT_EQ(editor.GetCursor(), 0);
    std::vector<std::uint8_t> out(editor.DataSize(), 0xEE);
    editor.GetData(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

struct PrimitiveCase {
    const char* Text;
    int P;
    int Expected;
};

void CheckPrimitive(const char* name, int (EditorBuffer::*primitive)(int) const,
                    std::initializer_list<PrimitiveCase> cases)
{
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(std::string(name) + " of \"" + c.Text + "\" at " + std::to_string(c.P));
        EditorBuffer editor(100, 46, 5);
        editor.SetText(c.Text);
        EXPECT_EQ((editor.*primitive)(c.P), c.Expected);
        // The gap's place must not matter, except where the start of a line meets the cursor between CR and LF.
        editor.PlaceCursor(editor.GetTextLength(), 0);
        EXPECT_EQ((editor.*primitive)(c.P), c.Expected);
    }
}

TEST(EditorBuffer, LinePrimitives)
{
    CheckPrimitive("EndOfLine", &EditorBuffer::EndOfLine,
                   {{"ab\r\ncd", 0, 2}, {"ab\r\ncd", 2, 2}, {"ab\r\ncd", 4, 6}, {"", 0, 0}, {"a\nb", 0, 3}});
    CheckPrimitive("StartOfLine", &EditorBuffer::StartOfLine,
                   {{"ab\r\ncd", 1, 0}, {"ab\r\ncd", 5, 4}, {"ab\r\ncd", 4, 4}, {"ab\rcd", 4, 3},
                    {"a\nb", 3, 0}, {"\r\n\r\n", 4, 4}, {"", 0, 0}});
    CheckPrimitive("CharAfter", &EditorBuffer::CharAfter,
                   {{"ab\r\ncd", 0, 1}, {"ab\r\ncd", 2, 4}, {"ab\r\ncd", 6, 6}, {"a\r", 1, 2}, {"a\nb", 1, 2}});
    CheckPrimitive("CharBefore", &EditorBuffer::CharBefore,
                   {{"ab\r\ncd", 0, 0}, {"ab\r\ncd", 4, 2}, {"ab\r\ncd", 5, 4}, {"a\nb", 2, 1}, {"\rb", 1, 0}});
    CheckPrimitive("LineBelow", &EditorBuffer::LineBelow,
                   {{"ab\r\ncd", 1, 4}, {"ab\r\ncd", 5, 6}, {"ab\rcd", 0, 3}});
    CheckPrimitive("LineAbove", &EditorBuffer::LineAbove,
                   {{"ab\r\ncd", 4, 0}, {"ab\r\ncd", 5, 4}, {"ab\r\ncd", 1, 0}, {"ab\r\ncd\r\nef", 8, 4}});
}

TEST(EditorBuffer, WordPrimitives)
{
    CheckPrimitive("WordAfter", &EditorBuffer::WordAfter,
                   {{"one two", 0, 4}, {"one two", 2, 4}, {"one two", 3, 4}, {"one two", 4, 7},
                    {"one\r\n  two", 0, 7}, {"a,b", 0, 3}, {"\xE9t\xE9 x", 0, 4}, {"a\x01" "b", 0, 2}});
    CheckPrimitive("WordBefore", &EditorBuffer::WordBefore,
                   {{"one two", 7, 4}, {"one two", 4, 0}, {"one two", 5, 4}, {"one\r\n  two", 7, 0},
                    {"  x", 2, 0}, {"", 0, 0}});
}

TEST(EditorBuffer, ColumnsExpandTabsToMultiplesOfEight)
{
    EditorBuffer editor(100, 46, 5);
    editor.SetText("a\tb\tc\r\nxy");
    EXPECT_EQ(editor.ColumnAt(0, 1), 1);
    EXPECT_EQ(editor.ColumnAt(0, 2), 8);
    EXPECT_EQ(editor.ColumnAt(0, 3), 9);
    EXPECT_EQ(editor.ColumnAt(0, 4), 16);
    EXPECT_EQ(editor.PositionAtColumn(0, 8), 2);
    EXPECT_EQ(editor.PositionAtColumn(0, 5), 1);   // inside the tab: the position before it
    EXPECT_EQ(editor.PositionAtColumn(0, 40), 5);  // stops at the CR
    EXPECT_EQ(editor.PositionAtColumn(7, 40), 9);  // stops at the text end
}

TEST(EditorBuffer, MoveByLinesKeepsTheColumn)
{
    struct Case { const char* Text; int P; int Count; int Expected; };
    const Case cases[] = {
        {"abcd\r\nxy\r\nabcd", 3, 1, 8},      // column 3 on a short line: its end
        {"abcd\r\nxy\r\nabcd", 3, 2, 13},
        {"abcd\r\nxy\r\nabcd", 13, -2, 3},
        {"abcd\r\nxy", 2, -1, 0},             // up on the first line: the text start
        {"abcd\r\nxy", 7, 1, 8},              // down on the last line: the text end
        {"abcd\r\nxy", 1, 5, 8},
        {"a\tb\r\nabcdefghij", 2, 1, 13},     // column 8 after the tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " from " + std::to_string(c.P) + " by " + std::to_string(c.Count));
        EditorBuffer editor(100, 46, 5);
        editor.SetText(c.Text);
        EXPECT_EQ(editor.MoveByLines(c.P, c.Count), c.Expected);
    }
}

TEST(EditorBuffer, GapMovesKeepLineAndColumn)
{
    EditorBuffer editor(100, 46, 5);
    editor.SetText("ab\r\n\tcd\r\nef");
    editor.PlaceCursor(7, 0);
    EXPECT_EQ(editor.GetCursorLine(), 1);
    EXPECT_EQ(editor.GetCursorColumn(), 10);
    editor.PlaceCursor(1, 0);
    EXPECT_EQ(editor.GetCursorLine(), 0);
    EXPECT_EQ(editor.GetCursorColumn(), 1);
    editor.PlaceCursor(11, 0);
    EXPECT_EQ(editor.GetCursorLine(), 2);
    EXPECT_EQ(editor.Text(), "ab\r\n\tcd\r\nef");
}

TEST(EditorBuffer, PlaceCursorExtendsFromTheAnchor)
{
    EditorBuffer editor(100, 46, 5);
    LoadMarked(editor, "ab|cdef");
    editor.PlaceCursor(5, selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "ab[cde]|f");
    editor.PlaceCursor(1, selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "a[|b]cdef");
    editor.PlaceCursor(4, 0);
    EXPECT_EQ(EncodeMarked(editor), "abcd|ef");
}

TEST(EditorBuffer, PlaceCursorWithLinesSelectsWholeLines)
{
    EditorBuffer editor(100, 46, 5);
    LoadMarked(editor, "ab|c\r\ndef\r\nghi");
    editor.PlaceCursor(2, selectmode::Lines);
    EXPECT_EQ(EncodeMarked(editor), "[abc\r\n]|def\r\nghi");
    editor.PlaceCursor(7, selectmode::Lines | selectmode::Extend);
    EXPECT_EQ(EncodeMarked(editor), "[abc\r\ndef\r\n]|ghi");
}

TEST(EditorBuffer, ScrollViewClampsToLimits)
{
    EditorBuffer editor(100, 46, 5);
    editor.SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    editor.ScrollView(500, 100);
    EXPECT_EQ(editor.GetViewColumn(), 256 - 46);
    EXPECT_EQ(editor.GetViewLine(), 2);
    editor.ScrollView(-3, -3);
    EXPECT_EQ(editor.GetViewColumn(), 0);
    EXPECT_EQ(editor.GetViewLine(), 0);
}

TEST(EditorBuffer, KeepCursorVisibleScrollsJustEnoughOrCentres)
{
    EditorBuffer editor(200, 10, 3);
    std::string text;
    for (int i = 0; i < 9; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    editor.SetText(text + "0123456789abcdef");
    editor.PlaceCursor(editor.GetTextLength(), 0);
    editor.KeepCursorVisible(false);
    EXPECT_EQ(editor.GetViewLine(), 7);
    EXPECT_EQ(editor.GetViewColumn(), 7);
    editor.PlaceCursor(editor.MoveByLines(0, 4), 0);
    editor.KeepCursorVisible(true);
    EXPECT_EQ(editor.GetViewLine(), 3);
    EXPECT_EQ(editor.GetViewColumn(), 0);
}

class RecordingSink : public EditorUpdateSink {
public:
    void ApplyEditorUpdate(std::uint8_t flags) override { Applied.push_back(flags); }
    std::vector<std::uint8_t> Applied;
};

TEST(EditorBuffer, OneRedrawPerEventAndOnlyTheRowForPlainTyping)
{
    EditorBuffer editor = test::MakeDescriptionEditor();
    editor.SetText("abc\r\ndef");
    RecordingSink sink;
    editor.SetUpdateSink(&sink);

    test::Type(editor, "x");
    ASSERT_EQ(sink.Applied.size(), 1u);
    EXPECT_EQ(sink.Applied[0], updateflag::Row);

    sink.Applied.clear();
    test::Press(editor, test::Key(ui::kbEnter));
    ASSERT_EQ(sink.Applied.size(), 1u);
    EXPECT_NE(sink.Applied[0] & updateflag::View, 0);

    sink.Applied.clear();
    test::Press(editor, test::Key(ui::kbRight));
    ASSERT_EQ(sink.Applied.size(), 1u);
    EXPECT_EQ(sink.Applied[0], updateflag::Cursor);
}

TEST(EditorBuffer, EditCommandsFollowUndoAndSelection)
{
    EditorBuffer editor = test::MakeDescriptionEditor();
    LoadMarked(editor, "ab|c");
    EditCommandState expected;
    expected.Find = expected.Replace = expected.SearchAgain = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);

    test::Type(editor, "x");
    expected.Undo = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);

    editor.PlaceCursor(0, selectmode::Extend);
    expected.Undo = false;
    expected.Cut = expected.Copy = expected.Clear = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);
    EXPECT_EQ(editor.UpdateEditCommands(false), EditCommandState{});
}

}  // namespace
}  // namespace widgets
