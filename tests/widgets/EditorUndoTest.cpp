#include "widgets/EditorUndo.h"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(EditorUndo, SavesOnlyTheSelectedTextTheGroupDidNotType)
{
    struct Case {
        int Inserted;
        int Sel;
        bool CursorAtStart;
        int Saved;
        int InsertedAfter;
    };
    const Case cases[] = {
        {0, 5, true, 5, 0},  // a selection after the cursor is all old text
        {3, 5, true, 5, 3},
        {3, 2, false, 0, 1},  // two of the three typed characters: nothing to save
        {3, 5, false, 2, 0},  // all three typed, and two older ones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Inserted) + " typed, selection of " + std::to_string(c.Sel));
        EditorUndo undo;
        undo.Record(0, c.Inserted);
        const int saved = undo.SavedShare(c.Sel, c.CursorAtStart);
        EXPECT_EQ(saved, c.Saved);
        if (!c.CursorAtStart)
            undo.ReleaseBefore(c.Sel, saved);
        undo.Record(saved, 0);
        EXPECT_EQ(undo.Inserted(), c.InsertedAfter);
        EXPECT_EQ(undo.Deleted(), c.Saved);
    }
}

TEST(EditorUndo, ForgetEndsTheGroup)
{
    EditorUndo undo;
    EXPECT_FALSE(undo.CanUndo());
    undo.Record(2, 0);
    EXPECT_TRUE(undo.CanUndo());
    undo.Forget();
    EXPECT_FALSE(undo.CanUndo());
}

}  // namespace
}  // namespace widgets
