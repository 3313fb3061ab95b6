#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/DescriptionText.h"
#include "lists/LineStore.h"

namespace {

using lists::LineKind;
using lists::LineStore;

// Thirteen characters of name, these fourteen and the five of "[00] " make 32, the indent of the
// description lines below an entry.
const std::string Block = "24/12/26  12k ";

LineStore ListOfEntries()
{
    LineStore store;
    store.AppendLine(" a comment", LineKind::Comment);
    store.AppendLine("EMPTY.ZIP    " + Block + "[00] ", LineKind::FileEntry);                          // 1
    store.AppendLine("NODESC.ZIP   " + Block + "[05] No description available", LineKind::FileEntry);  // 2
    store.AppendLine("OWN.ZIP      " + Block + "[00] its own description", LineKind::FileEntry);       // 3
    store.AppendLine("LINES.ZIP    " + Block + "[00] ", LineKind::FileEntry);                          // 4
    store.AppendLine(std::string(32, ' ') + "a description line below", LineKind::Continuation);
    store.AppendLine("NOCOUNT.ZIP  " + Block, LineKind::FileEntry);  // 6
    return store;
}

TEST(DescriptionText, ChoosesOnlyEntriesWithoutADescriptionOfTheirOwn)
{
    EXPECT_EQ(lists::EntriesLackingDescription(ListOfEntries()), (std::vector<std::size_t>{1, 2, 6}));
}

TEST(DescriptionText, ReplacesTheMissingDescriptionKeepingTheCounter)
{
    LineStore store = ListOfEntries();
    ASSERT_TRUE(lists::ReplaceDescription(store, 2, {"", "  Best tool 1.0  ", "does things", "", ""}));
    EXPECT_EQ(store.Text(2), "NODESC.ZIP   " + Block + "[05] Best tool 1.0");
    EXPECT_EQ(store.Text(3), std::string(32, ' ') + "does things");
    EXPECT_EQ(store.Kind(3), LineKind::Continuation);
    EXPECT_EQ(store.Text(4), "OWN.ZIP      " + Block + "[00] its own description");
    EXPECT_FALSE(lists::LacksDescription(store, 2));

    ASSERT_TRUE(lists::ReplaceDescription(store, 7, {"One line"}));
    EXPECT_EQ(store.Text(7), "NOCOUNT.ZIP  " + Block + "One line");
    // A file without text changes nothing.
    const std::string before = store.Text(1);
    EXPECT_FALSE(lists::ReplaceDescription(store, 1, {"", "   "}));
    EXPECT_EQ(store.Text(1), before);
}

// A description's text splits as a text file does, whether it was read
// from the archive in-process or from an extracted copy.
TEST(DescriptionText, SplitsTextAtEveryLineEndAndStopsAtCtrlZ)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string Text;
        Lines Expected;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\rthree", {"one", "two", "three"}},
        {"one\r\n\r\nthree\n\n", {"one", "", "three", ""}},
        {"shown\x1A"
         "after the end",
         {"shown"}},
        {std::string(300, 'x'), {std::string(223, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 20));
        EXPECT_EQ(lists::DescriptionLinesOf(c.Text), c.Expected);
    }
    EXPECT_EQ(lists::DescriptionLinesOf("a\nb\nc\n", 2), (Lines{"a", "b"}));
}

}  // namespace
