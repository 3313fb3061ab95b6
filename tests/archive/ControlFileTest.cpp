#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "archive/ControlFile.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiverDef;
using archive::ArchiverList;
using namespace archive_test;
using karvo::test::TempDir;

struct ReadResult {
    ArchiverList List;
    std::string Console;
    std::string InputLeft;
};

ReadResult ReadControl(const std::string& content, const std::string& input = "")
{
    TempDir dir;
    WriteFile(dir.File("KARVO.CTL"), content);
    std::ostringstream console;
    std::istringstream in(input);
    ReadResult result;
    result.List = archive::ReadControlFile(dir.Path().string() + "/", console, in);
    result.Console = console.str();
    std::getline(in, result.InputLeft, '\0');
    return result;
}

TEST(ReadControlFile, GroupsOfFourWithCommentAndEmptyLineRules)
{
    struct Row {
        const char* What;
        std::string Content;
        ArchiverList Expected;
    };
    const Row rows[] = {
        {"only comments and empty lines", ";one\n\n;two\n\n\n", {}},
        {"empty line after a comment is skipped",
         "; archivers\n\nZIP=unzip\nunzip %archive\nlist\n]\n",
         {{".ZIP", "unzip %archive ", "list "}}},
        {"empty line after the key is the template", "ZIP=\n\nlist\n]\n", {{".ZIP", " ", "list "}}},
        {"comments between values", "ARJ=\n;extract\narj e\n; list\n\narj l\n]\n", {{".ARJ", "arj e ", "arj l "}}},
        {"lower-case key and no '='", "zip=\na\nb\n]\nNOEQUALS\nc\nd\n]\n", {{".zip", "a ", "b "}, {".", "c ", "d "}}},
        {"duplicate keys are kept in order",
         "ZIP=\nfirst\n\n]\nZIP=\nsecond\n\n]\n",
         {{".ZIP", "first ", " "}, {".ZIP", "second ", " "}}},
        {"CR LF lines", "LZH=\r\nlhasa x\r\n\r\n]\r\n", {{".LZH", "lhasa x ", " "}}},
        {"four empty lines are no group", "\n\n\n\nARC=\narc e\n\n]\n", {{".ARC", "arc e ", " "}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        const ReadResult result = ReadControl(row.Content);
        EXPECT_EQ(result.List, row.Expected);
        EXPECT_EQ(result.Console, "");
    }
}

TEST(ReadControlFile, MissingFileIsReportedAndGivesAnEmptyList)
{
    TempDir dir;
    std::ostringstream console;
    std::istringstream in;
    EXPECT_TRUE(archive::ReadControlFile(dir.Path().string() + "/", console, in).empty());
    EXPECT_EQ(console.str(), "Error reading KARVO.CTL\n");
}

TEST(ReadControlFile, BadGroupIsShownDroppedAndWaitsForOneLine)
{
    // Without its "]" the first group swallows the next key line, and the
    // rest is read out of step.
    const ReadResult result = ReadControl("ZIP=\nunzip\nlist\nARJ=\narj e\narj l\n]\n", "\nleft\n");
    EXPECT_TRUE(result.List.empty());
    EXPECT_EQ(result.Console,
              "Error in ctl-file\nZIP=\nunzip\nlist\nARJ=\n"
              "Error in ctl-file\narj e\narj l\n]\n\n");
    EXPECT_EQ(result.InputLeft, "");  // one line read per complaint

    const ReadResult cut = ReadControl("ZOO=\nunar\n", "\nstays\n");
    EXPECT_EQ(cut.Console, "Error in ctl-file\nZOO=\nunar\n\n\n");
    EXPECT_EQ(cut.InputLeft, "stays\n");
}

TEST(ReadControlFile, LongLinesAreCutAt255)
{
    const std::string longLine(300, 'x');
    const ReadResult result = ReadControl("ZIP=\n" + longLine + "\n\n]\n");
    ASSERT_EQ(result.List.size(), 1u);
    EXPECT_EQ(result.List[0].ExtractTemplate, std::string(255, 'x'));
}

}  // namespace
