#include "widgets/EditorSelection.h"

#include <gtest/gtest.h>

#include "ui/Event.h"

namespace widgets {
namespace {

TEST(EditorSelection, MarksFollowInsertionsAndDeletions)
{
    struct Case {
        const char* Name;
        int Inserted;
        int Deleted;
        int Start;
        int End;
        int At;
        int Expected;
    };
    // Mark 1 stands at 10 before each edit.
    const Case cases[] = {
        {"insertion before", 3, 0, 4, 4, 4, 13},          {"insertion at the mark", 3, 0, 10, 10, 10, 13},
        {"insertion after", 3, 0, 12, 12, 12, 10},        {"deletion before", 0, 4, 2, 6, 6, 6},
        {"deletion holding the mark", 0, 4, 8, 12, 8, 0}, {"deletion after", 0, 4, 11, 15, 11, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorSelection selection;
        selection.SetMark(1, 10);
        selection.ShiftMarks(c.Inserted, c.Deleted, c.Start, c.End, c.At);
        EXPECT_EQ(selection.Mark(1), c.Expected);
        EXPECT_EQ(selection.Mark(2), 0);  // an unset mark stays unset
    }
}

TEST(EditorSelection, MarkZeroHasTheTenthSlotAndSelectingExtends)
{
    EditorSelection selection;
    selection.SetMark(0, 7);
    selection.SetMark(9, 8);
    // Read only after both are set: if the two shared a slot, this would give 8.
    EXPECT_EQ(selection.Mark(0), 7);
    EXPECT_EQ(selection.Mark(9), 8);
    EXPECT_EQ(selection.ModeFor(0), 0);
    EXPECT_EQ(selection.ModeFor(ui::shift::LeftShift), selectmode::Extend);
    selection.Selecting = true;
    EXPECT_EQ(selection.ModeFor(0), selectmode::Extend);
}

}  // namespace
}  // namespace widgets
