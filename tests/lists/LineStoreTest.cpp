#include "lists/LineStore.h"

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

// Positions from Count up to MaxLines - 1 can still be read and must look like an empty unmarked
// comment, with nothing left over from a removed line.
void ExpectFree(const LineStore& store, std::size_t index)
{
    EXPECT_EQ(store.Text(index), "");
    EXPECT_FALSE(store.IsMarked(index));
    EXPECT_EQ(store.Kind(index), LineKind::Comment);
}

TEST(LineStore, NewStoreIsEmptyAndEveryPositionFree)
{
    LineStore store;
    EXPECT_EQ(store.Count(), 0u);
    ExpectFree(store, 0);
    ExpectFree(store, LineStore::MaxLines - 1);
}

TEST(LineStore, InsertShiftsLaterLinesDownKeepingMarksAndKinds)
{
    LineStore store;
    Fill(store, {{"a", Entry, true}, {"b", Cont}, {"c", Comment, true}, {"d"}, {"e"}});
    ASSERT_TRUE(store.InsertLineAt(0, "new", Entry));
    EXPECT_EQ(store.Count(), 6u);
    EXPECT_EQ(LinesOf(store),
              (std::vector<Line>{
                  {"new", Entry, false}, {"a", Entry, true}, {"b", Cont}, {"c", Comment, true}, {"d"}, {"e"}}));
    ASSERT_TRUE(store.InsertLineAt(6, "", Entry));
    EXPECT_EQ(store.Text(6), "");
    EXPECT_EQ(store.Kind(6), Entry);
}

TEST(LineStore, InsertedLineIsUnmarkedAndTextIsKeptWhole)
{
    LineStore store;
    const std::string longText(1000, 'x');
    ASSERT_TRUE(store.InsertLineAt(0, longText, Comment));
    store.SetMark(0, true);
    // The emptied line stays at index 0 with its mark. The next insert pushes it to 1, and the new
    // line must not take over the mark left at that position.
    store.RemoveLineAt(0);  // only line: keeps its mark
    ASSERT_TRUE(store.InsertLineAt(0, "b", Comment));
    EXPECT_FALSE(store.IsMarked(0));
    EXPECT_TRUE(store.IsMarked(1));
    store.SetText(1, longText);
    EXPECT_EQ(store.Text(1), longText);
}

TEST(LineStore, ManyLinesGoInAndOutInOneStep)
{
    LineStore store;
    int notified = 0;
    Fill(store, {{"a", Entry, true}, {"b"}, {"c", Cont, true}});
    store.OnCountChanged = [&notified](int) { ++notified; };
    EXPECT_TRUE(store.InsertLinesAt(1, {{"x", Entry}, {"y", Cont}}));
    EXPECT_EQ(LinesOf(store),
              (std::vector<Line>{{"a", Entry, true}, {"x", Entry}, {"y", Cont}, {"b"}, {"c", Cont, true}}));
    EXPECT_FALSE(store.InsertLinesAt(6, {{"z"}}));
    EXPECT_EQ(store.RemoveMarkedLines(), 2u);
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"x", Entry}, {"y", Cont}, {"b"}}));
    EXPECT_EQ(notified, 2);

    // Everything marked: one empty line stays for the cursor.
    for (std::size_t i = 0; i < store.Count(); ++i)
        store.SetMark(i, true);
    EXPECT_EQ(store.RemoveMarkedLines(), 3u);
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{""}}));

    // All or nothing at the capacity.
    test::FillLeaving(store, 2);
    EXPECT_FALSE(store.InsertLinesAt(0, std::vector<LineStore::NewLine>(3)));
    EXPECT_EQ(store.Count(), LineStore::MaxLines - 2);
    EXPECT_TRUE(store.InsertLinesAt(0, std::vector<LineStore::NewLine>(2)));
    EXPECT_TRUE(store.IsFull());
}

TEST(LineStore, InsertIsRefusedWhenFullOrOutOfRange)
{
    LineStore store;
    int notified = 0;
    for (std::size_t i = 0; i < LineStore::MaxLines; ++i)
        ASSERT_TRUE(store.AppendLine(i == 0 ? "first" : i + 1 == LineStore::MaxLines ? "last" : "", Comment));
    store.OnCountChanged = [&notified](int) { ++notified; };
    EXPECT_TRUE(store.IsFull());
    EXPECT_FALSE(store.InsertLineAt(0, "x", Entry));
    EXPECT_FALSE(store.AppendLine("x", Entry));
    EXPECT_EQ(store.Count(), LineStore::MaxLines);
    EXPECT_EQ(store.Text(0), "first");
    EXPECT_EQ(store.Text(LineStore::MaxLines - 1), "last");
    EXPECT_EQ(notified, 0);

    LineStore small;
    Fill(small, {{"a"}});
    EXPECT_FALSE(small.InsertLineAt(2, "x", Entry));
    EXPECT_EQ(LinesOf(small), (std::vector<Line>{{"a"}}));
}

// Removing the only line returns its text but keeps kind and mark. RemoveMarkedLines leaves an
// unmarked comment instead.
TEST(LineStore, RemovingTheOnlyLineKeepsItWithoutText)
{
    LineStore store;
    Fill(store, {{"FOO.ZIP", Entry, true}});
    EXPECT_EQ(store.RemoveLineAt(0), "FOO.ZIP");
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"", Entry, true}}));
}

TEST(LineStore, RemoveMovesLaterLinesUpAndFreesTheLastPosition)
{
    LineStore store;
    Fill(store, {{"a", Entry}, {"b", Cont, true}, {"c", Entry, true}});
    EXPECT_EQ(store.RemoveLineAt(0), "a");
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"b", Cont, true}, {"c", Entry, true}}));
    ExpectFree(store, 2);
    EXPECT_EQ(store.RemoveLineAt(1), "c");
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"b", Cont, true}}));
    ExpectFree(store, 1);
    // An index past the end returns an empty text and removes nothing.
    EXPECT_EQ(store.RemoveLineAt(5), "");
    EXPECT_EQ(store.Count(), 1u);
}

TEST(LineStore, ReportsEveryCountChange)
{
    LineStore store;
    std::vector<int> counts;
    store.OnCountChanged = [&counts](int count) { counts.push_back(count); };
    store.AppendLine("a", Comment);
    store.InsertLineAt(0, "b", Comment);
    store.RemoveLineAt(1);
    store.RemoveLineAt(0);  // the only line: Count stays
    store.SetText(0, "c");
    store.Clear();
    // Append gives 1, insert 2, removal 1 and Clear 0. Emptying the only line and SetText leave
    // the count alone and report nothing.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
}

TEST(LineStore, OwningLineAndEntryBlock)
{
    LineStore store;
    Fill(store, {{"c0"}, {"e1", Entry}, {"k2", Cont}, {"k3", Cont}, {"e4", Entry}, {"c5"}, {"k6", Cont}});
    const struct {
        std::size_t Index, Owner, BlockEnd;
    } cases[] = {{0, 0, 1}, {1, 1, 4}, {2, 1, 4}, {3, 1, 4}, {4, 4, 5}, {5, 5, 7}, {6, 5, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(store.OwningLine(c.Index), c.Owner);
        // The block end is asked for the owner, not for the line itself, which may be a
        // continuation.
        EXPECT_EQ(store.EntryBlockEnd(store.OwningLine(c.Index)), c.BlockEnd);
    }
}

}  // namespace
}  // namespace lists
