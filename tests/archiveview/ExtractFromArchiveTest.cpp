#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archiveview/ExtractFromArchive.h"
#include "tests/archive/TestSupport.h"
#include "tests/archiveview/ArchiveViewApp.h"
#include "tests/support/TempDir.h"
#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

using archive::ArchiverList;
using archive::QuoteForShell;
using archiveview::ExtractFromArchive;
using namespace archive_test;
using karvo::test::CurrentDirectoryScope;
using karvo::test::TempDir;

// The archive lies beside the current directory, which is where the
// archiver puts what it extracts.
class ExtractFromArchiveTest : public ::testing::Test {
protected:
    ExtractFromArchiveTest() : InDir(Work())
    {
        WriteFile(Dir.File("A.ZIP"), "PK\x03\x04");
        Zip = Dir.File("A.ZIP");
    }

    std::filesystem::path Work() const
    {
        std::filesystem::create_directory(Dir.Path() / "work");
        return Dir.Path() / "work";
    }
    std::string InWork(const std::string& name) const { return (Dir.Path() / "work" / name).string(); }
    // A box that is up takes the scripted Enter; the count tells how many were shown.
    void AnswerBoxes(int count)
    {
        for (int i = 0; i < count; ++i)
            Screen.PushKey(ui::kbEnter);
    }

    TempDir Dir;
    CurrentDirectoryScope InDir;
    std::string Zip;
    ui::MemoryScreen Screen{80, 25};
    ArchiveViewApp App{Screen};
    ArchiverList Archivers = {{".ZIP", "x %archive %filelist ", " "}};
};

TEST_F(ExtractFromArchiveTest, ErasesOldCopiesThenRunsTheArchiver)
{
    WriteFile(InWork("file_id.diz"), "old");  // any case of the name is the same file
    bool oldCopyGone = false;
    App.OnRunCommand = [&](const std::string&) { oldCopyGone = !std::filesystem::exists(InWork("file_id.diz")); };
    AnswerBoxes(1);
    EXPECT_EQ(ExtractFromArchive(App, Archivers, Zip, "FILE_ID.DIZ NOT_THERE.TXT"), ui::cmOK);
    EXPECT_EQ(App.Tails, (std::vector<std::string>{"/c x " + QuoteForShell(Zip) + " 'FILE_ID.DIZ' 'NOT_THERE.TXT' "}));
    EXPECT_TRUE(oldCopyGone);
    EXPECT_EQ(Screen.ScriptLeft(), 1u) << "a missing old copy is no error";
}

TEST_F(ExtractFromArchiveTest, WorksInTheGivenDirectoryAndRemovesTheListFileAfterTheRun)
{
    std::filesystem::create_directory(Dir.Path() / "out");
    WriteFile(Dir.File("out/FILE_ID.DIZ"), "old");
    const std::string out = Dir.Path().string() + "\\out\\";
    std::string listSeen;
    App.OnRunCommand = [&](const std::string&) { listSeen = ReadFile(Dir.File("out/KARVO.ARC")); };
    EXPECT_EQ(ExtractFromArchive(App, {{".ZIP", "x %archive %ctlfile ", " "}}, Zip, "FILE_ID.DIZ", out), ui::cmOK);
    EXPECT_EQ(App.Tails, (std::vector<std::string>{"/c cd " + QuoteForShell(Dir.File("out/")) + " && x " +
                                                   QuoteForShell(Zip) + " KARVO.ARC "}));
    EXPECT_EQ(listSeen, "FILE_ID.DIZ\n");
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out/KARVO.ARC")));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("out/FILE_ID.DIZ")));
    EXPECT_FALSE(std::filesystem::exists(InWork("KARVO.ARC")));

    App.Tails.clear();
    AnswerBoxes(1);
    EXPECT_EQ(ExtractFromArchive(App, Archivers, Zip, "FILE_ID.DIZ", Dir.Path().string() + "\\gone\\"), ui::cmCancel);
    EXPECT_TRUE(App.ShowedWrapped("The directory to extract into, " + Dir.File("gone/") + ", does not exist."));
    EXPECT_TRUE(App.Tails.empty());
}

// A directory by the member's name, and a read-only old copy, which DOS
// would not erase either.
TEST_F(ExtractFromArchiveTest, AnOldCopyThatCannotBeErasedIsReportedAndTheArchiverStillRuns)
{
    std::filesystem::create_directory(InWork("FILE_ID.DIZ"));
    WriteFile(InWork("OLD.TXT"), "old");
    std::filesystem::permissions(InWork("OLD.TXT"), std::filesystem::perms::owner_read);
    AnswerBoxes(2);
    EXPECT_EQ(ExtractFromArchive(App, Archivers, Zip, "FILE_ID.DIZ OLD.TXT"), ui::cmOK);
    EXPECT_TRUE(App.Showed("Unable to erase FILE_ID.DIZ"));
    EXPECT_TRUE(App.Showed("Unable to erase OLD.TXT"));
    EXPECT_EQ(ReadFile(InWork("OLD.TXT")), "old");
    EXPECT_EQ(App.Tails.size(), 1u);
}

TEST_F(ExtractFromArchiveTest, NamesThatReachOutsideTheCurrentDirectoryAreNeverErasedNorExtracted)
{
    WriteFile(Dir.File("KEEP.TXT"), "keep");
    AnswerBoxes(1);
    EXPECT_EQ(ExtractFromArchive(App, Archivers, Zip, "../KEEP.TXT .. ."), ui::cmOK);
    EXPECT_EQ(ReadFile(Dir.File("KEEP.TXT")), "keep");
    ASSERT_EQ(App.Shots.size(), 1u);
    EXPECT_TRUE(ShotShows(App.Shots[0], "Not extracted: ../KEEP.TXT, .."));
    ASSERT_EQ(App.Tails.size(), 1u);
    EXPECT_EQ(App.Tails[0], "/c x '" + Zip + "' '.' ");
}

TEST_F(ExtractFromArchiveTest, AnArchiveWithoutAnArchiverIsReportedByItsPathAndNothingRuns)
{
    WriteFile(InWork("FILE_ID.DIZ"), "old");
    WriteFile(Dir.File("ZIPPED.ARJ"), "PK\x03\x04");
    WriteFile(Dir.File("TEXT.ZIP"), "hello");
    std::filesystem::create_directory(InWork("KARVO.ARC"));
    struct Case {
        std::string Archive;
        ArchiverList Archivers;
        std::vector<std::string> Messages;
    };
    const std::string unhandled = ". Please insert this archivetype in your ctl-file";
    const Case cases[] = {
        {"../ZIPPED.ARJ", {{".ARJ", "arj ", " "}}, {"I don't know how to handle ../ZIPPED.ARJ" + unhandled}},
        {"../TEXT.ZIP", Archivers, {"I don't know how to handle ../TEXT.ZIP" + unhandled}},
        {"../MISSING.ZIP", Archivers, {"I don't know how to handle ../MISSING.ZIP" + unhandled}},
        {"../A.ZIP",
         {{".ZIP", "x %ctlfile ", " "}},
         {"Cannot open KARVO.ARC for output"}},  // the reason alone, no second box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        App.Shots.clear();
        AnswerBoxes(static_cast<int>(c.Messages.size()));
        EXPECT_EQ(ExtractFromArchive(App, c.Archivers, c.Archive, "FILE_ID.DIZ"), ui::cmCancel);
        ASSERT_EQ(App.Shots.size(), c.Messages.size());
        for (std::size_t i = 0; i < c.Messages.size(); ++i)
            EXPECT_TRUE(ShotShows(App.Shots[i], c.Messages[i])) << c.Messages[i];
        EXPECT_TRUE(App.Tails.empty());
        EXPECT_EQ(ReadFile(InWork("FILE_ID.DIZ")), "old");
    }
}

// KARVO.ARC left as a link to a device is no list the archiver could read:
// it is not opened, and nothing runs.
TEST_F(ExtractFromArchiveTest, AListFileThatLinksToADeviceIsRefusedAndNothingRuns)
{
    std::error_code error;
    std::filesystem::create_symlink("/dev/null", InWork("KARVO.ARC"), error);
    ASSERT_FALSE(error) << error.message();
    AnswerBoxes(1);
    EXPECT_EQ(ExtractFromArchive(App, {{".ZIP", "x %ctlfile ", " "}}, Zip, "FILE_ID.DIZ"), ui::cmCancel);
    ASSERT_EQ(App.Shots.size(), 1u);
    EXPECT_TRUE(ShotShows(App.Shots[0], "Cannot open KARVO.ARC for output"));
    EXPECT_TRUE(App.Tails.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(InWork("KARVO.ARC")));
}

// A write that fails on the way (the disk is full, a quota is reached) is
// reported, and the half-written list never reaches the archiver. The
// file-size limit makes a write into a plain file fail with EFBIG.
TEST_F(ExtractFromArchiveTest, AFaultWritingTheListFileIsReportedAndNothingRuns)
{
    rlimit before = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    tiny.rlim_cur = 4;  // less than the line "FILE_ID.DIZ"
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    AnswerBoxes(1);
    const std::uint16_t result = ExtractFromArchive(App, {{".ZIP", "x %ctlfile ", " "}}, Zip, "FILE_ID.DIZ");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, ui::cmCancel);
    ASSERT_EQ(App.Shots.size(), 1u);
    EXPECT_TRUE(ShotShows(App.Shots[0], "Error writing KARVO.ARC"));
    EXPECT_TRUE(App.Tails.empty());
    EXPECT_FALSE(std::filesystem::exists(InWork("KARVO.ARC")));  // nor is the half-written list left behind
}

}  // namespace
