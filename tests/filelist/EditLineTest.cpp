#include "filelist/EditLineCommand.h"
#include "filelist/InsertDeleteLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lists/StoreBuilder.h"

namespace filelist {
namespace {

using lists::test::Comment;
using lists::test::Cont;
using lists::test::Entry;
using lists::test::Fill;
using lists::test::Line;
using lists::test::LinesOf;

const std::string Indent(32, ' ');

// "FOO.ZIP" found: 13 columns of name field, date and size, then the counter.
std::string FooRow(std::string_view counterAndText)
{
    return "FOO.ZIP      05/03/94   1k " + std::string(counterAndText);
}

TEST(GatherEntry, ReadsNameCounterAndDescription)
{
    struct Case {
        std::vector<Line> Lines;
        EntryFields Expected;
    };
    const Case cases[] = {
        {{{FooRow("[07] Great game"), Entry}, {Indent + "second", Cont}, {"", Comment}},
         {"FOO.ZIP", 7, "Great game\r\nsecond", false}},
        {{{FooRow("[00] "), Entry}}, {"FOO.ZIP", 0, "", false}},
        {{{"BAR.ZIP         <MISSING>  [99] gone", Entry}}, {"BAR.ZIP", 99, "gone", false}},
        // A one-digit counter reads as its value; others read as 0 without
        // taking text.
        {{{FooRow("[5] odd"), Entry}}, {"FOO.ZIP", 5, "odd", false}},
        {{{FooRow("[123] odd"), Entry}}, {"FOO.ZIP", 0, "odd", false}},
        {{{FooRow("[1a] odd"), Entry}}, {"FOO.ZIP", 0, "odd", false}},
        {{{FooRow("[never closed"), Entry}}, {"FOO.ZIP", 0, "[never closed", false}},
        {{{FooRow("[07]"), Entry}}, {"FOO.ZIP", 7, "", false}},
        // A name longer than 12 widens the name field; the counter follows it.
        {{{"LONGERNAME.ZIP 05/03/94   1k [12] text", Entry}}, {"LONGERNAME.ZIP", 12, "text", false}},
        // Empty continuation rows and rows that lost part of their indent.
        {{{FooRow("[01] a"), Entry}, {Indent, Cont}, {"    short indent", Cont}, {"next", Entry}},
         {"FOO.ZIP", 1, "a\r\n\r\nshort indent", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines.front().Text);
        lists::LineStore store;
        Fill(store, c.Lines);
        EXPECT_EQ(GatherEntry(store, 0), c.Expected);
    }
}

TEST(GatherEntry, StopsAtTheLastWholeRowWithinTheLimit)
{
    // 200 + 4 * (2 + 200) = 1008 would pass; three continuation rows make 806.
    const std::string piece(200, 'x');
    const std::string last(192, 'y');  // 806 + 2 + 192 = exactly 1000
    lists::LineStore store;
    Fill(store, {{FooRow("[00] ") + piece, Entry},
                 {Indent + piece, Cont},
                 {Indent + piece, Cont},
                 {Indent + piece, Cont},
                 {Indent + last, Cont},
                 {"", Comment}});
    EntryFields whole = GatherEntry(store, 0);
    EXPECT_EQ(whole.Description.size(), MaxDescription);
    EXPECT_FALSE(whole.Truncated);

    store.SetText(4, Indent + last + "z");
    EntryFields cut = GatherEntry(store, 0);
    EXPECT_TRUE(cut.Truncated);
    EXPECT_EQ(cut.Description.size(), 806u);
    EXPECT_EQ(cut.Description.substr(cut.Description.size() - 200), piece);
}

TEST(EntryRows, BuildsTheHeadRowAndOneRowPerLine)
{
    const lists::DirectoryEntry foo{"FOO.ZIP", ((1994 - 1980) << 9 | 3 << 5 | 5) << 16, 1023};
    struct Case {
        const char* Name;
        const lists::DirectoryEntry* File;
        std::uint8_t Counter;
        std::string Description;
        std::vector<lists::ListRow> Expected;
    };
    const Case cases[] = {
        {"FOO.ZIP", &foo, 7, "", {{FooRow("[07] "), Entry}}},
        {"FOO.ZIP", &foo, 42, "one\r\ntwo", {{FooRow("[42] one"), Entry}, {Indent + "two", Cont}}},
        {"GONE.ZIP", nullptr, 7, "text", {{"GONE.ZIP        <MISSING>  [07] text", Entry}}},
        // An empty line between two breaks gives a row of blanks; a break at
        // the end gives no row.
        {"FOO.ZIP", &foo, 0, "a\r\n\r\nb\r\n", {{FooRow("[00] a"), Entry}, {Indent, Cont}, {Indent + "b", Cont}}},
        {"FOO.ZIP", &foo, 0, "\r\n", {{FooRow("[00] "), Entry}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Description);
        EXPECT_EQ(EntryRows(c.Name, c.Counter, c.File, c.Description), c.Expected);
    }
}

TEST(EntryRows, KeepsLongRowsWholeAndAnUneditedCounterAsItWas)
{
    const std::string longLine(300, 'x');
    // Two lines of 300 characters must give two rows: only the breaks in the text start a new row,
    // not its length.
    const auto rows = EntryRows("GONE.ZIP", 0, nullptr, longLine + "\r\n" + longLine);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text, "GONE.ZIP        <MISSING>  [00] " + longLine);
    EXPECT_EQ(rows[1].Text, Indent + longLine);
    // The last argument is the counter as the old row had it. It is written as it stands, so [7]
    // does not become [07].
    EXPECT_EQ(EntryRows("GONE.ZIP", 7, nullptr, "d", "[7]").front().Text, "GONE.ZIP        <MISSING>  [7] d");
}

TEST(ReplaceEntryBlock, PutsTheNewRowsInPlaceOfTheBlock)
{
    lists::LineStore store;
    Fill(store, {{" head", Comment},
                 {FooRow("[00] old"), Entry, true},
                 {Indent + "old 2", Cont, true},
                 {"BAR.ZIP", Entry},
                 {"", Comment}});
    ASSERT_TRUE(ReplaceEntryBlock(store, 1, {{FooRow("[01] new"), Entry}, {Indent + "2", Cont}, {Indent + "3", Cont}}));
    const std::vector<Line> expected = {{" head", Comment},   {FooRow("[01] new"), Entry}, {Indent + "2", Cont},
                                        {Indent + "3", Cont}, {"BAR.ZIP", Entry},          {"", Comment}};
    EXPECT_EQ(LinesOf(store), expected);
}

TEST(ReplaceEntryBlock, LeavesNoStrayLineWhenTheEntryWasTheWholeList)
{
    for (std::size_t oldRows : {1u, 3u}) {
        SCOPED_TRACE(oldRows);
        lists::LineStore store;
        Fill(store, {{FooRow("[00] old"), Entry}});
        for (std::size_t k = 1; k < oldRows; ++k)
            store.AppendLine(Indent + "old", Cont);
        ASSERT_TRUE(ReplaceEntryBlock(store, 0, {{FooRow("[02] new"), Entry}, {Indent + "more", Cont}}));
        const std::vector<Line> expected = {{FooRow("[02] new"), Entry}, {Indent + "more", Cont}};
        EXPECT_EQ(LinesOf(store), expected);
    }
}

TEST(ReplaceEntryBlock, RefusesToPassTheCapacityAndChangesNothing)
{
    lists::LineStore store;
    Fill(store, {{FooRow("[00] old"), Entry}, {Indent + "old", Cont}});
    while (!store.IsFull())
        store.AppendLine("", lists::LineKind::Comment);
    const std::vector<Line> before = LinesOf(store);
    // Two rows for two: fits exactly; three for two: one too many.
    EXPECT_FALSE(ReplaceEntryBlock(store, 0, {{FooRow("[00] a"), Entry}, {Indent + "b", Cont}, {Indent + "c", Cont}}));
    EXPECT_EQ(LinesOf(store), before);
    EXPECT_TRUE(ReplaceEntryBlock(store, 0, {{FooRow("[00] a"), Entry}, {Indent + "b", Cont}}));
    EXPECT_EQ(store.Count(), lists::LineStore::MaxLines);
    EXPECT_EQ(store.Text(0), FooRow("[00] a"));
}

TEST(IsAcceptableFileName, KeepsNamesInsideTheDirectoryAndTheList)
{
    const struct {
        const char* Name;
        bool Accepted;
    } cases[] = {
        {"NEW.ZIP", true}, {"new.zip", true},  {"", false},      {".", false},     {"..", false},     {"A/B", false},
        {"A\\B", false},   {"A B.ZIP", false}, {"+PLUS", false}, {"*.ZIP", false}, {"A?.ZIP", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IsAcceptableFileName(c.Name), c.Accepted);
    }
}

TEST(DeleteOwningBlock, DeletesTheEntryWithItsContinuationsAndPlacesTheCursor)
{
    const std::vector<Line> list = {{" head", Comment},         // 0
                                    {FooRow("[00] a"), Entry},  // 1
                                    {Indent + "b", Cont},       // 2
                                    {Indent + "c", Cont},       // 3
                                    {" tail", Comment},         // 4
                                    {"", Comment}};             // 5
    struct Case {
        ListFocus Focus;
        std::vector<std::string> Left;
        ListFocus After;
    };
    const Case cases[] = {
        // On a continuation: the whole entry above goes, the row stays.
        {{0, 3}, {" head", " tail", ""}, {0, 2}},
        {{1, 0}, {" head", " tail", ""}, {1, 0}},
        {{0, 0}, {FooRow("[00] a"), Indent + "b", Indent + "c", " tail", ""}, {0, 0}},
        // On the last line: its text goes and the cursor stays on the new last line.
        {{0, 5}, {" head", FooRow("[00] a"), Indent + "b", Indent + "c", " tail"}, {0, 4}},
        // Deleting above a scrolled view that passes the end: the last line becomes the top.
        {{4, 0}, {" head", FooRow("[00] a"), Indent + "b", Indent + "c", ""}, {4, 0}},
        {{5, 0}, {" head", FooRow("[00] a"), Indent + "b", Indent + "c", " tail"}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Focus.TopLine << "+" << c.Focus.CursorRow);
        lists::LineStore store;
        Fill(store, list);
        EXPECT_EQ(DeleteOwningBlock(store, c.Focus), c.After);
        std::vector<std::string> left;
        for (std::size_t i = 0; i < store.Count(); ++i)
            left.push_back(store.Text(i));
        EXPECT_EQ(left, c.Left);
    }
}

TEST(DeleteOwningBlock, NeverDeletesTheLastLine)
{
    lists::LineStore entryAtEnd;
    Fill(entryAtEnd, {{FooRow("[00] a"), Entry}, {Indent + "b", Cont}});
    EXPECT_EQ(DeleteOwningBlock(entryAtEnd, {0, 0}), (ListFocus{0, 0}));
    EXPECT_EQ(LinesOf(entryAtEnd), (std::vector<Line>{{Indent + "b", Cont}}));

    lists::LineStore single;
    Fill(single, {{" only", Comment, true}});
    EXPECT_EQ(DeleteOwningBlock(single, {0, 0}), (ListFocus{0, 0}));
    EXPECT_EQ(LinesOf(single), (std::vector<Line>{{"", Comment, true}}));
}

}  // namespace
}  // namespace filelist
