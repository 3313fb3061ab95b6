#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NameTally.h"

namespace {

using platform::CountOf;
using platform::NamesForMessage;
using platform::NameTally;

std::vector<std::string> Names(std::size_t count)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("F" + std::to_string(i + 1) + ".ZIP");
    return names;
}

TEST(NameTally, NamesTheFirstFilesAndCountsTheRest)
{
    struct Case {
        std::size_t Count;
        const char* Expected;
    };
    const Case cases[] = {
        {0, ""},
        {1, "F1.ZIP"},
        {2, "F1.ZIP and F2.ZIP"},
        {3, "F1.ZIP, F2.ZIP and F3.ZIP"},
        {5, "F1.ZIP, F2.ZIP, F3.ZIP, F4.ZIP and F5.ZIP"},
        {6, "F1.ZIP, F2.ZIP, F3.ZIP, F4.ZIP, F5.ZIP and 1 more"},
        {17, "F1.ZIP, F2.ZIP, F3.ZIP, F4.ZIP, F5.ZIP and 12 more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        NameTally tally;
        for (const std::string& name : Names(c.Count))
            tally.Add(name);
        EXPECT_EQ(tally.Count(), c.Count);
        EXPECT_EQ(tally.Empty(), c.Count == 0);
        EXPECT_EQ(tally.Names(), c.Expected);
        EXPECT_EQ(NamesForMessage(Names(c.Count)), c.Expected);
    }
}

TEST(NameTally, CountsTakeTheRightNumber)
{
    EXPECT_EQ(CountOf(0, "file", "files"), "no files");
    EXPECT_EQ(CountOf(1, "file", "files"), "1 file");
    EXPECT_EQ(CountOf(2, "archive", "archives"), "2 archives");
    EXPECT_EQ(CountOf(199999, "more line", "more lines"), "199,999 more lines");
}

}  // namespace
