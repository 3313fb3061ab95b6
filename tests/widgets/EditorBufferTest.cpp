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
    EXPECT_TRUE(editor.Store().Valid());
    EXPECT_EQ(editor.Store().BufferSize(), 1000);
    EXPECT_EQ(editor.Store().Length(), 0);
    EXPECT_EQ(editor.Store().GapLength(), 1000);
    EXPECT_EQ(editor.Store().LineCount(), 1);
    EXPECT_EQ(editor.Format.RightMargin, 76);
    EXPECT_FALSE(editor.Format.WordWrap);
    EXPECT_FALSE(editor.Format.AutoIndent);
    EXPECT_FALSE(editor.Edit.Overwrite);
    // 1000 bytes of text plus the two length bytes.
    EXPECT_EQ(editor.DataSize(), 1002u);
    ASSERT_EQ(editor.Format.TabSettings.size(), 70u);
    // The index counts from 0 and columns from 1, so the first stop is index 4, column 5.
    for (std::size_t i = 0; i < editor.Format.TabSettings.size(); ++i)
        EXPECT_EQ(editor.Format.TabSettings[i], (i + 1) % 5 == 0 ? 'x' : ' ') << "position " << i + 1;
    EXPECT_EQ(editor.Search.Settings.Options, 260);
}

TEST(EditorBuffer, DataRoundTripsWithZeroFill)
{
    EditorBuffer editor(1000, 46, 5);
    const std::string text = "First line\r\nSecond \xB0\xDB line";
    // The 0xEE fill makes any byte that is wrongly taken from, or left untouched in, a record
    // stand out. The text has 26 bytes, so the high length byte is 0.
    std::vector<std::uint8_t> record(1002, 0xEE);
    record[0] = static_cast<std::uint8_t>(text.size());
    record[1] = 0;
    std::copy(text.begin(), text.end(), record.begin() + 2);
    editor.SetData(record);
    EXPECT_EQ(editor.Text(), text);
    EXPECT_EQ(editor.Store().LineCount(), 2);
    EXPECT_FALSE(editor.Edit.Modified);

    // Moving the gap must not change what comes out.
    editor.Motion.PlaceCursor(15, 0);
    std::vector<std::uint8_t> out(1002, 0xEE);
    editor.GetData(out);
    EXPECT_EQ(out[0] | (out[1] << 8), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 2 + static_cast<long>(text.size())), text);
    // The text ends at byte 27, so bytes 28 to 1001 must have been overwritten with zeros.
    for (std::size_t i = 2 + text.size(); i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "byte " << i;
}

TEST(EditorBuffer, SetDataNeverWritesBeyondTheBuffer)
{
    EditorBuffer editor(10, 46, 5);
    std::vector<std::uint8_t> record(2 + 20, 'a');
    record[0] = 20;  // more than the buffer holds
    record[1] = 0;
    editor.SetData(record);
    EXPECT_EQ(editor.Store().Length(), 10);

    const std::vector<std::uint8_t> shortRecord{50, 0, 'x', 'y'};  // claims more than it carries
    editor.SetData(shortRecord);
    EXPECT_EQ(editor.Text(), "xy");
}

TEST(EditorBuffer, EmptyTextIsOneEmptyLine)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "abc|");
    // Replacing a text that had its cursor at 3 must also bring the cursor back to 0.
    editor.SetText("");
    EXPECT_EQ(EncodeMarked(editor), "|");
    EXPECT_EQ(editor.Store().LineCount(), 1);
    EXPECT_EQ(editor.Motion.GetCursor(), 0);
    std::vector<std::uint8_t> out(editor.DataSize(), 0xEE);
    editor.GetData(out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

class RecordingSink : public EditorUpdateSink {
public:
    void ApplyEditorUpdate(std::uint8_t flags) override { Applied.push_back(flags); }
    std::vector<std::uint8_t> Applied;
};

TEST(EditorBuffer, OneRedrawPerEventAndOnlyTheRowForPlainTyping)
{
    test::DescriptionEditorBuffer editor;
    editor.SetText("abc\r\ndef");
    RecordingSink sink;
    editor.View().Updates.SetSink(&sink);

    test::Type(editor, "x");
    ASSERT_EQ(sink.Applied.size(), 1u);
    // The exact comparison matters: a further flag would mean that more than the row is redrawn.
    EXPECT_EQ(sink.Applied[0], updateflag::Row);

    sink.Applied.clear();
    test::Press(editor, test::Key(ui::kbEnter));
    ASSERT_EQ(sink.Applied.size(), 1u);
    // A line break shifts the rows below it, so the whole view is needed. Other flags may be set
    // as well, hence the mask.
    EXPECT_NE(sink.Applied[0] & updateflag::View, 0);

    sink.Applied.clear();
    test::Press(editor, test::Key(ui::kbRight));
    ASSERT_EQ(sink.Applied.size(), 1u);
    EXPECT_EQ(sink.Applied[0], updateflag::Cursor);
}

TEST(EditorBuffer, EditCommandsFollowUndoAndSelection)
{
    test::DescriptionEditorBuffer editor;
    LoadMarked(editor, "ab|c");
    EditCommandState expected;
    expected.Find = expected.Replace = expected.SearchAgain = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);

    test::Type(editor, "x");
    expected.Undo = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);

    // Extending from 3 back to 0 selects "abx". The same move ends the undo run, so Undo goes off
    // while Cut, Copy and Clear come on.
    editor.Motion.PlaceCursor(0, selectmode::Extend);
    expected.Undo = false;
    expected.Cut = expected.Copy = expected.Clear = true;
    EXPECT_EQ(editor.UpdateEditCommands(true), expected);
    // With false the default state is expected, although the selection is still there.
    EXPECT_EQ(editor.UpdateEditCommands(false), EditCommandState{});
}

}  // namespace
}  // namespace widgets
