#include <gtest/gtest.h>

#include <filesystem>

#include "lists/ListCheck.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::TempDir;

TEST(ListCheck, ReportsMissingEntriesAndUnlistedFilesAsMarkAndFindNewWould)
{
    TempDir dir;
    dir.Write("Here.zip", "x");
    dir.Write("NEW.ZIP", "x");
    dir.Write("twice.txt", "x");
    // Unlisted, but Find new cannot add it: no list line can name it.
    dir.Write("two words.txt", "x");
    // The list, its backup, a save's temporary file and a recovery copy lie
    // among the files and are never new.
    dir.Write("FILES.bak", "old");
    dir.Write("~KV12345.TMP", "half a save");
    dir.Write("FILES.BBS.recover", "kept at a hangup");
    const std::string list = dir.Write("FILES.BBS",
                                       " Header comment\r\n"
                                       " indented comment\r\n"
                                       "HERE.ZIP  a file listed in another case\r\n"
                                       "GONE.ZIP  [03] gone from the disk\r\n"
                                       "          its description line\r\n"
                                       "TWICE.TXT listed twice, on disk once\r\n"
                                       "twice.txt both entries have their file\r\n");
    const lists::ListCheckResult result = lists::CheckList(list, dir.FileDirectory());
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Missing, (std::vector<std::string>{"GONE.ZIP"}));
    EXPECT_EQ(result.New, (std::vector<std::string>{"NEW.ZIP"}));
    EXPECT_EQ(result.Unlistable, (std::vector<std::string>{"two words.txt"}));
    EXPECT_FALSE(result.Matches());
    // The check changed nothing on disk.
    EXPECT_FALSE(dir.Exists("FILES.BBS.tmp"));
    EXPECT_EQ(dir.Read("FILES.bak"), "old");
}

TEST(ListCheck, AListNotWrittenYetMakesEveryFileNew)
{
    TempDir dir;
    dir.Write("a.txt", "x");
    const lists::ListCheckResult result = lists::CheckList(dir / "FILES.BBS", dir.FileDirectory());
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.New, (std::vector<std::string>{"a.txt"}));
    EXPECT_FALSE(dir.Exists("FILES.BBS"));
}

TEST(ListCheck, AMatchingListReportsNothing)
{
    TempDir dir;
    dir.Write("A.ZIP", "x");
    const std::string list = dir.Write("FILES.BBS", "A.ZIP the only file\r\n");
    EXPECT_TRUE(lists::CheckList(list, dir.FileDirectory()).Matches());
}

TEST(ListCheck, AnUnreadableDirectoryOrListIsAnErrorNotAnEmptyDirectory)
{
    TempDir dir;
    const std::string list = dir.Write("FILES.BBS", "A.ZIP a file\r\n");
    const lists::ListCheckResult noDirectory = lists::CheckList(list, dir.FileDirectory() + "nothere\\");
    EXPECT_TRUE(noDirectory.Failed());
    EXPECT_TRUE(noDirectory.Missing.empty());
    // A directory where the list should be cannot be opened as one.
    dir.MakeDirectory("LISTDIR");
    EXPECT_TRUE(lists::CheckList(dir / "LISTDIR", dir.FileDirectory()).Failed());
}

}  // namespace
