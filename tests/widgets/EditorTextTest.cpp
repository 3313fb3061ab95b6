#include "widgets/EditorText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace widgets {
namespace {

EditorText Loaded(std::string_view text, int size = 100)
{
    EditorText store(size);
    store.Load(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return store;
}

TEST(EditorText, ReplaceAtTheGapCountsLinesAndKeepsDeletedText)
{
    EditorText text = Loaded("ab\r\ncd\r\nef", 20);
    text.MoveGapTo(8);  // after "ab\r\ncd\r\n"
    ASSERT_EQ(text.GapLine(), 2);
    // Drop "cd\r\n" before the gap, keeping it for undo, and write "X\r".
    const std::uint8_t typed[] = {'X', '\r'};
    text.Replace(4, 0, typed, 2, 4, 0);
    EXPECT_EQ(text.Text(), std::string("ab\r\nX\ref"));
    EXPECT_EQ(text.LineCount(), 3);
    EXPECT_EQ(text.GapLine(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.GapBack(4)), 4), "cd\r\n");
    // Dropping behind the gap: "ef" goes, the lines stay.
    text.Replace(0, 2, nullptr, 0);
    EXPECT_EQ(text.Text(), std::string("ab\r\nX\r"));
    EXPECT_EQ(text.LineCount(), 3);
    EXPECT_EQ(text.GapLength(), 20 - text.Length());
}

TEST(EditorText, LoadCutsToTheCapacity)
{
    const EditorText text = Loaded("abc\rdef", 5);
    EXPECT_EQ(text.Text(), "abc\rd");
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_EQ(text.GapLength(), 0);
    EXPECT_FALSE(text.Fits(6));
}

}  // namespace
}  // namespace widgets
