#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "archive/ControlFile.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiverDef;
using archive::ArchiverList;
using namespace archivetest;
using karvo::test::TempDir;

struct ReadResult {
    ArchiverList List;
    std::string Console;
    std::string InputLeft;
    std::string Path;  // of the file read
};

ReadResult ReadControl(const std::string& content, const std::string& input = "")
{
    TempDir dir;
    WriteFile(dir.File("KARVO.CTL"), content);
    std::ostringstream console;
    std::istringstream in(input);
    ReadResult result;
    result.List = archive::ReadControlFile(dir.Path().string() + "/", console, &in);
    result.Console = console.str();
    result.Path = dir.File("KARVO.CTL");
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
    EXPECT_TRUE(archive::ReadControlFile(dir.Path().string() + "/", console, &in).empty());
    EXPECT_EQ(console.str(), "Error reading " + dir.File("KARVO.CTL") + ": No such file or directory\n");
}

// A bad group is named by the file's path, the line and what is wrong,
// shown with its lines, dropped, and the sysop is told that Enter goes on.
TEST(ReadControlFile, BadGroupIsShownDroppedAndWaitsForOneLine)
{
    // Without its "]" the first group swallows the next key line, and the
    // rest is read out of step.
    const ReadResult result = ReadControl("ZIP=\nunzip\nlist\nARJ=\narj e\narj l\n]\n", "\nleft\n");
    EXPECT_TRUE(result.List.empty());
    EXPECT_EQ(result.Console,
              "Error in " + result.Path +
                  ", line 4: \"]\" expected to end the group from line 1, found \"ARJ=\"; the group is not used:\n"
                  "    ZIP=\n    unzip\n    list\n    ARJ=\nPress Enter to go on.\n"
                  "Error in " +
                  result.Path +
                  ": the file ends before the \"]\" that ends the group from line 5; the group is not used:\n"
                  "    arj e\n    arj l\n    ]\nPress Enter to go on.\n");
    EXPECT_EQ(result.InputLeft, "");  // one line read per complaint

    const ReadResult cut = ReadControl("ZOO=\nunar\n", "\nstays\n");
    EXPECT_EQ(cut.Console, "Error in " + cut.Path +
                               ": the file ends before the \"]\" that ends the group from line 1; the group is not "
                               "used:\n    ZOO=\n    unar\nPress Enter to go on.\n");
    EXPECT_EQ(cut.InputLeft, "stays\n");

    // A job run by the clock has nobody to press Enter: the complaint is
    // only written, and the good groups are read as ever.
    TempDir dir;
    WriteFile(dir.File("KARVO.CTL"), "ZIP=\nunzip\nlist\nARJ=\nLZH=\nlha x\n\n]\n");
    std::ostringstream console;
    EXPECT_EQ(archive::ReadControlFile(dir.Path().string() + "/", console, nullptr),
              (ArchiverList{{".LZH", "lha x ", " "}}));
    EXPECT_EQ(console.str(), "Error in " + dir.File("KARVO.CTL") +
                                 ", line 4: \"]\" expected to end the group from line 1, found \"ARJ=\"; the group "
                                 "is not used:\n    ZIP=\n    unzip\n    list\n    ARJ=\n");
}

// A line longer than the program keeps is never cut and used: its group is
// refused with the file's path, the line's number and the reason, and the
// groups around it stay usable. Comment lines may be of any length.
TEST(ReadControlFile, AGroupWithALineTooLongIsRefusedAndTheOthersStay)
{
    const ArchiverList around = {{".ZIP", "unzip %archive ", " "}, {".ARC", "arc e ", " "}};
    struct Row {
        const char* What;
        std::string Group;  // lines 7 to 10
        std::size_t LongLine;
    };
    const Row rows[] = {
        {"256 characters", "ARJ=\n" + std::string(256, 'x') + "\n\n]\n", 8},
        {"1024 characters", "ARJ=\n" + std::string(1024, 'x') + "\n\n]\n", 8},
        {"100,000 characters", "ARJ=\narj e\narj l " + std::string(100000, 'x') + "\n]\n", 9},
        {"a key line", "ARJ=" + std::string(300, ' ') + "\narj e\n\n]\n", 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        TempDir dir;
        WriteFile(dir.File("KARVO.CTL"), ";" + std::string(100000, '-') + "\n\nZIP=\nunzip %archive\n\n]\n" +
                                             row.Group + "ARC=\narc e\n\n]\n");
        std::ostringstream console;
        std::istringstream in("\nleft\n");
        EXPECT_EQ(archive::ReadControlFile(dir.Path().string() + "/", console, &in), around);
        EXPECT_EQ(console.str(), "Error in " + dir.File("KARVO.CTL") + ", line " + std::to_string(row.LongLine) +
                                     ": the line is longer than 255 characters; the group from line 7 is not "
                                     "used.\nPress Enter to go on.\n");
        std::string left;
        std::getline(in, left);
        EXPECT_EQ(left, "left") << "one line read as the acknowledgement";
    }

    // 255 characters are kept whole, and the template gets its blank.
    const ReadResult kept = ReadControl("ZIP=\n" + std::string(255, 'x') + "\n\n]\n");
    ASSERT_EQ(kept.List.size(), 1u);
    EXPECT_EQ(kept.List[0].ExtractTemplate, std::string(255, 'x') + " ");
    EXPECT_EQ(kept.Console, "");
}

}  // namespace
