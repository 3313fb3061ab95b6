#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "lists/ListCheck.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"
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

// The check counts a listed name as present only where a plain file bears
// it: a directory, a FIFO or a link to nothing of that name is missing, a
// link to a file is not; exactly the entries Mark non-existing marks.
TEST(ListCheck, OnlyAPlainFileMakesAnEntryPresentAsForMarkNonExisting)
{
    TempDir dir;
    dir.Write("FILE.ZIP", "x");
    std::filesystem::create_directory(dir.Path() / "SUBDIR.ZIP");
    ASSERT_EQ(::mkfifo((dir / "FIFO.ZIP").c_str(), 0600), 0);
    std::filesystem::create_symlink("FILE.ZIP", dir.Path() / "LINK.ZIP");
    std::filesystem::create_symlink("nowhere", dir.Path() / "DANGLING.ZIP");
    // A host file whose name holds a DOS separator: the entry of that name
    // takes no file (it would name a subdirectory), so it is missing, and
    // the file is one no list line can name.
    dir.Write("A\\B.ZIP", "x");
    const std::string list = dir.Write("FILES.BBS",
                                       "FILE.ZIP a file\r\n"
                                       "SUBDIR.ZIP a directory of the name\r\n"
                                       "FIFO.ZIP a FIFO of the name\r\n"
                                       "LINK.ZIP a link to a file\r\n"
                                       "DANGLING.ZIP a link to nothing\r\n"
                                       "A\\B.ZIP a name with a separator\r\n");
    const lists::ListCheckResult result = lists::CheckList(list, dir.FileDirectory());
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Missing, (std::vector<std::string>{"SUBDIR.ZIP", "FIFO.ZIP", "DANGLING.ZIP", "A\\B.ZIP"}));
    EXPECT_TRUE(result.New.empty());
    EXPECT_EQ(result.Unlistable, (std::vector<std::string>{"A\\B.ZIP"}));

    lists::LineStore store;
    ASSERT_TRUE(lists::LoadList(store, list, dir.FileDirectory()).Usable());
    bool stopped = false;
    const auto marked = lists::LinesWithoutFile(store, dir.FileDirectory(), {}, stopped);
    ASSERT_TRUE(marked);
    std::vector<std::string> markedNames;
    for (const std::size_t line : *marked)
        markedNames.emplace_back(lists::RowName(store.Text(line)));
    EXPECT_EQ(markedNames, result.Missing);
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
