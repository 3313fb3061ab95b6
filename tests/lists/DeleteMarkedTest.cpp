#include "lists/DeleteMarked.h"

#include "tests/lists/StoreBuilder.h"

#include <gtest/gtest.h>

namespace lists {
namespace {

using test::Comment;
using test::Cont;
using test::Entry;
using test::Fill;
using test::Line;
using test::LinesOf;

// Erases rows whose name starts with "OK"; remembers every row it saw.
struct FakeEraser {
    std::vector<std::string> Seen;
    // The returned function holds a pointer to this object, so the eraser must outlive the call it
    // is passed to.
    ListedFileEraser Function()
    {
        return [this](const std::string& row) {
            Seen.push_back(row);
            return row.rfind("OK", 0) == 0;
        };
    }
};

TEST(DeleteMarked, RemovesMarkedLinesAndErasesOnlyMarkedEntries)
{
    LineStore store;
    Fill(store, {{"c0", Comment, true},
                 {"OK1.ZIP  row", Entry, true},
                 {"  k2", Cont, true},
                 {"KEEP.ZIP row", Entry},
                 {"  k4", Cont, true},
                 {"  k5", Cont},
                 {"BAD.ZIP  row", Entry, true},
                 {"BAD2.ZIP row", Entry, true},
                 {"last", Comment}});
    FakeEraser eraser;
    DeleteMarkedResult result = DeleteMarkedLines(store, true, eraser.Function());
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"KEEP.ZIP row", Entry}, {"  k5", Cont}, {"last", Comment}}));
    EXPECT_EQ(result.Removed, 6);
    EXPECT_EQ(eraser.Seen, (std::vector<std::string>{"OK1.ZIP  row", "BAD.ZIP  row", "BAD2.ZIP row"}));
    EXPECT_TRUE(result.EraseFailed);
    EXPECT_EQ(result.FailedNames.TakeAll(), (std::vector<std::string>{"BAD.ZIP  row", "BAD2.ZIP row"}));
}

TEST(DeleteMarked, WithoutErasingTouchesNoFile)
{
    LineStore store;
    Fill(store, {{"A.ZIP x", Entry, true}, {"B.ZIP x", Entry}});
    FakeEraser eraser;
    DeleteMarkedResult result = DeleteMarkedLines(store, false, eraser.Function());
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"B.ZIP x", Entry}}));
    // The eraser is passed in but must not be called when erasing is off.
    EXPECT_TRUE(eraser.Seen.empty());
    EXPECT_FALSE(result.EraseFailed);
}

TEST(DeleteMarked, NothingMarkedChangesNothing)
{
    LineStore store;
    Fill(store, {{"A.ZIP x", Entry}, {""}});
    const auto before = LinesOf(store);
    FakeEraser eraser;
    EXPECT_EQ(DeleteMarkedLines(store, true, eraser.Function()).Removed, 0);
    EXPECT_EQ(LinesOf(store), before);
}

TEST(DeleteMarked, EveryLineMarkedLeavesOneEmptyUnmarkedComment)
{
    // One line is a case of its own: LineStore::RemoveLineAt keeps the only line with its kind and
    // mark, while here an unmarked comment must be left.
    for (int lines : {1, 3}) {
        SCOPED_TRACE(lines);
        LineStore store;
        for (int i = 0; i < lines; ++i)
            Fill(store, {{"OK" + std::to_string(i) + ".ZIP x", Entry, true}});
        FakeEraser eraser;
        DeleteMarkedResult result = DeleteMarkedLines(store, true, eraser.Function());
        EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"", Comment, false}}));
        // The line that stays for the cursor is not subtracted from the count.
        EXPECT_EQ(result.Removed, lines);
        EXPECT_EQ(eraser.Seen.size(), static_cast<std::size_t>(lines));
        EXPECT_FALSE(result.EraseFailed);
    }
}

// A row without a blank has no end to its file name. It counts as failed without the eraser being
// asked, and its line is removed all the same.
TEST(DeleteMarked, ClearedEntryIsNeverHandedToTheEraser)
{
    LineStore store;
    Fill(store, {{"", Entry, true}, {"NOBLANK", Entry, true}, {"x", Comment}});
    FakeEraser eraser;
    DeleteMarkedResult result = DeleteMarkedLines(store, true, eraser.Function());
    EXPECT_TRUE(eraser.Seen.empty());
    EXPECT_TRUE(result.EraseFailed);
    EXPECT_EQ(result.FailedNames.TakeAll(), (std::vector<std::string>{"", "NOBLANK"}));
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"x"}}));
}

TEST(DeleteMarked, OverflowingNamesKeepTheOnesThatFitted)
{
    LineStore store;
    for (int i = 0; i < 1200; ++i)
        Fill(store, {{"MISSING.ZIP  x", Entry, true}});
    Fill(store, {{""}});
    FakeEraser eraser;
    DeleteMarkedResult result = DeleteMarkedLines(store, true, eraser.Function());
    // A full name queue does not stop the deletion: all 1200 marked lines go and the unmarked
    // empty one stays.
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(result.FailedNames.Status(), StringQueue::StatusNoRoom);
    const auto names = result.FailedNames.TakeAll();
    ASSERT_EQ(names.size(), 1153u);
    // The row "MISSING.ZIP  x" cut to twelve characters keeps one of its two blanks.
    EXPECT_EQ(names.front(), "MISSING.ZIP ");
}

// A file the deletion must never erase (one of the list's own files): its
// line goes, the file is not handed to the eraser, and its name comes back
// with the reason. What would be erased is known before anything changes.
TEST(DeleteMarked, ARefusedFileLosesOnlyItsLineAndIsNamedWithTheReason)
{
    LineStore store;
    Fill(store, {{"OK1.ZIP      row", Entry, true},
                 {"FILES.BBS    the list", Entry, true},
                 {"  its line", Cont, true},
                 {"RO.ZIP       row", Entry, true},
                 {"OK1.ZIP      twice", Entry, true},
                 {"OK2.ZIP      row", Entry, true},
                 {"OK2.ZIP      still listed", Entry},
                 {""}});
    FakeEraser eraser;
    const ListedFiles files{
        eraser.Function(),
        [](const std::string& row) { return row.rfind("RO.ZIP", 0) == 0; },
        [](const std::string& row) { return row.rfind("FILES.BBS", 0) == 0 ? "is the list itself" : ""; },
    };
    EXPECT_EQ(FilesToErase(store, files), (std::vector<std::string>{"OK1.ZIP      row"}));
    EXPECT_TRUE(eraser.Seen.empty());

    DeleteMarkedResult result = DeleteMarkedLines(store, true, files);
    EXPECT_EQ(eraser.Seen, (std::vector<std::string>{"OK1.ZIP      row"}));
    EXPECT_EQ(result.FailedNames.TakeAll(), (std::vector<std::string>{"FILES.BBS    is the list itself"}));
    EXPECT_EQ(result.Kept, (std::vector<std::string>{"RO.ZIP"}));
    EXPECT_EQ(LinesOf(store),
              (std::vector<Line>{{"RO.ZIP       row", Entry}, {"OK2.ZIP      still listed", Entry}, {""}}));
}

}  // namespace
}  // namespace lists
