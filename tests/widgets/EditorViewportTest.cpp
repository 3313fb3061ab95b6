#include "widgets/EditorViewport.h"

#include <gtest/gtest.h>

#include <string_view>

#include "widgets/EditorText.h"

namespace widgets {
namespace {

TEST(EditorViewport, ScrollsWithinTheTextAndTheColumnLimit)
{
    EditorViewport view(10, 3);
    view.ScrollTo(500, 50, 8);
    EXPECT_EQ(view.Column(), EditorViewport::ColumnLimit - 10);
    EXPECT_EQ(view.Line(), 5);
    view.KeepVisible(0, 0, 8, false);
    EXPECT_EQ(view.Column(), 0);
    EXPECT_EQ(view.Line(), 0);
    view.KeepVisible(4, 6, 8, true);  // centred: the cursor's line in the middle row
    EXPECT_EQ(view.Line(), 5);
    // Three lines deleted above the top row pull the view up to the cursor.
    view.FollowEdit(1, 3, 5);
    EXPECT_EQ(view.Line(), 2);
}

TEST(EditorViewport, FindsTheLineOfEachRowFromTheRememberedLine)
{
    constexpr std::string_view Lines = "a\r\nbb\r\nccc\r\ndddd";
    EditorText text(100);
    text.Load(std::span(reinterpret_cast<const std::uint8_t*>(Lines.data()), Lines.size()));
    EditorViewport view(10, 3);
    view.RememberLine(2, 7);
    view.ScrollTo(0, 1, text.LineCount());
    EXPECT_EQ(view.LineStartForRow(text, 0), 3);
    EXPECT_EQ(view.LineStartForRow(text, 2), 12);
    EXPECT_EQ(view.LineStartForRow(text, 3), -1);
    EXPECT_EQ(view.PositionAt(text, 2, 1), 9);
}

}  // namespace
}  // namespace widgets
