#include "lists/NewEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/ListFormat.h"
#include "tests/lists/StoreBuilder.h"

namespace {

using lists::DirectoryEntry;
using lists::test::Comment;
using lists::test::Cont;
using lists::test::Entry;
using lists::test::Line;

DirectoryEntry File(std::string name, std::uint64_t size = 100)
{
    return {std::move(name), 0x28210000, size};  // 01/01/00
}

TEST(NewEntries, PlansWhatFindNewWouldAddAndWhatItLeavesOut)
{
    lists::LineStore store;
    lists::test::Fill(store, {{"LISTED.ZIP    01/01/00   1k [00] here", Entry},
                              {"                                 a description line", Cont},
                              {"TWICE.ZIP     01/01/00   1k [00] once", Entry}});
    lists::GivenFiles files({File("listed.zip"), File("NEW.ZIP"), File("a b.txt"), File("+plus.txt"), File("FILES.BBS"),
                             File("TWICE.ZIP"), File("twice.zip"), File("ANOTHER.ARJ")});
    const lists::NewEntryPlan plan =
        lists::PlanNewEntries(store, files, [](std::string_view name) { return name == "FILES.BBS"; });
    // In byte order; of two files named alike, the first takes the line.
    EXPECT_EQ(plan.Files, (std::vector<DirectoryEntry>{File("ANOTHER.ARJ"), File("NEW.ZIP"), File("twice.zip")}));
    EXPECT_EQ(plan.Unlistable, (std::vector<std::string>{"+plus.txt", "a b.txt"}));
    EXPECT_TRUE(plan.NoRoom.empty());

    lists::test::FillLeaving(store, 1);
    lists::GivenFiles more({File("A.ZIP"), File("B.ZIP")});
    const lists::NewEntryPlan full = lists::PlanNewEntries(store, more);
    EXPECT_EQ(full.Files, std::vector<DirectoryEntry>{File("A.ZIP")});
    EXPECT_EQ(full.NoRoom, std::vector<std::string>{"B.ZIP"});
}

TEST(NewEntries, LeaveOutAFileWhoseNameBeginsWithATab)
{
    // Its line would read back as a description line of the entry above,
    // and the file would be new again at every Find new.
    lists::LineStore store;
    lists::test::Fill(store, {{"LISTED.ZIP    01/01/00   1k [00] here", Entry}, {"", Comment}});
    lists::GivenFiles files({File("\tTAB.TXT"), File("IN\tTAB.TXT")});
    const lists::NewEntryPlan plan = lists::PlanNewEntries(store, files);
    EXPECT_EQ(plan.Files, std::vector<DirectoryEntry>{File("IN\tTAB.TXT")});
    EXPECT_EQ(plan.Unlistable, std::vector<std::string>{"\tTAB.TXT"});
}

TEST(NewEntries, GoBeforeTheClosingEmptyLineWithTheirDescriptions)
{
    const std::string none = lists::NoDescriptionRow(File("PLAIN.TXT"));
    const std::string game = lists::FoundPrefix("GAME.ZIP", 0x28210000, 100) + "[00] Great game";
    const std::string more = std::string(lists::ContinuationIndent, ' ') + "Version 2";
    struct Row {
        const char* Case;
        std::vector<Line> Before;
        std::vector<Line> After;
    };
    const Row rows[] = {
        {"ends with an empty line",
         {{"OLD.ZIP", Entry}, {"", Comment}},
         {{"OLD.ZIP", Entry}, {game, Entry}, {more, Cont}, {none, Entry}, {"", Comment}}},
        {"ends with a comment",
         {{" The end", Comment}},
         {{" The end", Comment}, {game, Entry}, {more, Cont}, {none, Entry}}},
        {"empty", {}, {{game, Entry}, {more, Cont}, {none, Entry}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        lists::LineStore store;
        lists::test::Fill(store, row.Before);
        EXPECT_EQ(lists::InsertNewEntries(
                      store, {{File("GAME.ZIP"), {"", "  Great game", "Version 2", ""}}, {File("PLAIN.TXT"), {}}}),
                  2u);
        EXPECT_EQ(lists::test::LinesOf(store), row.After);
    }
}

TEST(NewEntries, AnEntryWhoseDescriptionDoesNotFitKeepsTheUsualText)
{
    lists::LineStore store;
    lists::test::FillLeaving(store, 2);
    EXPECT_EQ(lists::InsertNewEntries(store, {{File("GAME.ZIP"), {"one", "two", "three"}}, {File("B.ZIP"), {}}}), 2u);
    EXPECT_EQ(store.Text(store.Count() - 3), lists::NoDescriptionRow(File("GAME.ZIP")));
    EXPECT_EQ(store.Text(store.Count() - 2), lists::NoDescriptionRow(File("B.ZIP")));
    // A full store takes nothing more.
    EXPECT_EQ(lists::InsertNewEntries(store, {{File("C.ZIP"), {}}}), 0u);
}

}  // namespace
