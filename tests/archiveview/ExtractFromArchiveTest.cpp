#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archive/ExtractDirectory.h"
#include "archiveview/ArchiverRunner.h"
#include "archiveview/ExtractFromArchive.h"
#include "platform/CommandInterpreter.h"
#include "tests/archive/TestSupport.h"
#include "tests/archiveview/ArchiveViewApp.h"
#include "tests/support/TempDir.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

namespace fs = std::filesystem;
using archive::ArchiverList;
using archiveview::ExtractForImport;
using archiveview::ImportExtraction;
using Outcome = archiveview::ImportExtraction::Outcome;
using namespace archivetest;
using karvo::test::ScopedEnv;
using karvo::test::TempDir;

// Runs each archiver command for real, keeping it.
class RunningRunner : public archiveview::ArchiverRunner {
public:
    explicit RunningRunner(std::vector<archive::ArchiverCommand>& commands) : Commands(commands) {}
    void RunArchiver(const archive::ArchiverCommand& command) override
    {
        Commands.push_back(command);
        platform::RunCommandInterpreter("/c " + command.Command);
    }

private:
    std::vector<archive::ArchiverCommand>& Commands;
};

// The extract directory "out" holds the sysop's own FILE_ID.DIZ and
// KARVO.ARC; the archivers are shell commands run for real in the
// directory the import made.
class ExtractForImportTest : public ::testing::Test {
protected:
    ExtractForImportTest()
    {
        WriteFile(Dir.File("A.ZIP"), "PK\x03\x04");
        Zip = Dir.File("A.ZIP");
        Dir.Write("out/FILE_ID.DIZ", "the sysop's");
        Dir.Write("out/KARVO.ARC", "the sysop's too");
    }

    ImportExtraction Extract(const ArchiverList& archivers, const std::string& member = "FILE_ID.DIZ",
                             const std::string& directory = {})
    {
        return ExtractForImport(App, archivers, Zip, member, directory.empty() ? Out : directory, Runner);
    }
    // What lies in the extract directory besides the sysop's two files.
    std::vector<std::string> Others() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path() / "out"))
            if (entry.path().filename() != "FILE_ID.DIZ" && entry.path().filename() != "KARVO.ARC")
                names.push_back(entry.path().filename().string());
        return names;
    }
    void ExpectSysopsFilesUntouched() const
    {
        EXPECT_EQ(ReadFile(Dir.File("out/FILE_ID.DIZ")), "the sysop's");
        EXPECT_EQ(ReadFile(Dir.File("out/KARVO.ARC")), "the sysop's too");
    }

    TempDir Dir;
    std::string Zip;
    const std::string Out = Dir.Path().string() + "/out/";
    const ScopedEnv Comspec{"COMSPEC", "/bin/sh"};
    ui::MemoryScreen Screen{80, 25};
    ArchiveViewApp App{Screen};
    std::vector<archive::ArchiverCommand> Commands;
    RunningRunner Runner{Commands};
};

TEST_F(ExtractForImportTest, TheMemberLandsInAPrivateDirectoryThatGoesWithAllInIt)
{
    // The archiver reads its list file, writes the member and leaves a
    // directory of its own behind.
    const ArchiverList archivers = {
        {".ZIP", "grep -qx FILE_ID.DIZ %ctlfile && printf extracted > %filelist && mkdir -p sub/deep ", " "}};
    std::string privatePath;
    {
        const ImportExtraction extracted = Extract(archivers);
        ASSERT_EQ(extracted.What, Outcome::Ran);
        ASSERT_TRUE(extracted.Member);
        EXPECT_EQ(extracted.Member->Problem(), "");
        EXPECT_EQ(ReadFile(extracted.Member->Path()), "extracted");
        privatePath = fs::path(extracted.Member->Path()).parent_path().string();
        EXPECT_EQ(fs::path(privatePath).parent_path(), Dir.Path() / "out");
        EXPECT_EQ(fs::path(privatePath).filename().string().rfind(".karvo-import-", 0), 0u) << privatePath;
        ASSERT_EQ(Commands.size(), 1u);
        EXPECT_EQ(Commands[0].Command.rfind("cd '" + privatePath + "/' && ", 0), 0u) << Commands[0].Command;
        ExpectSysopsFilesUntouched();
    }
    EXPECT_FALSE(fs::exists(privatePath));
    EXPECT_TRUE(Others().empty());
    ExpectSysopsFilesUntouched();
    EXPECT_TRUE(App.Shots.empty());
}

// Where the extract directory takes no directory, the system's temporary
// directory does; where neither does, the sysop is told and nothing runs.
// /proc takes no new directory, not even from root.
TEST_F(ExtractForImportTest, AnExtractDirectoryThatTakesNoDirectoryLeavesItToTheTemporaryOne)
{
    const ArchiverList archivers = {{".ZIP", "printf extracted > %filelist ", " "}};
    Dir.MakeDirectory("tmp");
    {
        const ScopedEnv tmpdir("TMPDIR", Dir.File("tmp"));
        const ImportExtraction extracted = Extract(archivers, "FILE_ID.DIZ", "/proc/self/");
        ASSERT_TRUE(extracted.Member);
        EXPECT_EQ(fs::path(extracted.Member->Path()).parent_path().parent_path(), Dir.Path() / "tmp");
        EXPECT_EQ(ReadFile(extracted.Member->Path()), "extracted");
    }
    EXPECT_TRUE(fs::is_empty(Dir.Path() / "tmp"));

    const ScopedEnv tmpdir("TMPDIR", "/proc");
    Screen.PushKey(ui::kbEnter);
    const ImportExtraction none = Extract(archivers, "FILE_ID.DIZ", "/proc/self/");
    EXPECT_EQ(none.What, Outcome::NoDirectory);
    EXPECT_FALSE(none.Member);
    EXPECT_TRUE(App.ShowedWrapped("No directory to extract into could be made, neither in /proc/self/ ("));
    EXPECT_TRUE(App.ShowedWrapped(") nor in /proc ("));
    EXPECT_TRUE(Commands.size() == 1u) << "the second import ran nothing";
}

// What the archive puts there decides nothing outside: a link is never
// followed (it would read a file of the sysop's into the list), and a
// member in another case is the same member.
TEST_F(ExtractForImportTest, OnlyAPlainFileIsTakenForTheMember)
{
    Dir.Write("secret.txt", "secret");
    struct Case {
        const char* What;
        std::string Template;
        std::string Problem;
    };
    const Case cases[] = {
        {"nothing extracted", "true %archive %filelist ", "the archiver did not extract it"},
        {"a link", "ln -s " + archive::QuoteForShell(Dir.File("secret.txt")) + " %filelist ",
         "the archiver extracted a link, which is not followed"},
        {"a directory", "mkdir %filelist ", "what the archiver extracted is a directory"},
        {"another case", "printf x > file_id.diz # %filelist ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        {
            const ImportExtraction extracted = Extract({{".ZIP", c.Template, " "}});
            ASSERT_TRUE(extracted.Member);
            EXPECT_EQ(extracted.Member->Problem(), c.Problem);
        }
        EXPECT_TRUE(Others().empty());
        ExpectSysopsFilesUntouched();
    }
    EXPECT_EQ(ReadFile(Dir.File("secret.txt")), "secret");
}

TEST_F(ExtractForImportTest, NothingRunsWhenNoCommandCanBeBuilt)
{
    WriteFile(Dir.File("TEXT.ZIP"), "hello");
    struct Case {
        const char* What;
        std::string Key;  // of the one archiver known
        std::string Archive;
        std::string Member;
        std::string Directory;
        Outcome Expected;
        std::string Message;  // "" for none: the caller reports an unhandled archive
    };
    const Case cases[] = {
        {"no archiver for the type", ".ARJ", Zip, "FILE_ID.DIZ", Out, Outcome::Unhandled, ""},
        {"no archive", ".ZIP", Dir.File("TEXT.ZIP"), "FILE_ID.DIZ", Out, Outcome::Unhandled, ""},
        {"an unsafe member", ".ZIP", Zip, "-x", Out, Outcome::Refused, "Not extracted: -x."},
        {"no extract directory", ".ZIP", Zip, "FILE_ID.DIZ", Dir.File("gone/"), Outcome::Refused,
         "The directory to extract into, " + Dir.File("gone/") + ", does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App.Shots.clear();
        if (!c.Message.empty())
            Screen.PushKey(ui::kbEnter);
        Zip = c.Archive;
        const ArchiverList archivers = {
            {std::string(c.What) == "no archiver for the type" ? ".ARJ" : ".ZIP", "printf x > %filelist ", " "}};
        const ImportExtraction extracted = Extract(archivers, c.Member, c.Directory);
        EXPECT_EQ(extracted.What, c.Expected);
        EXPECT_FALSE(extracted.Member);
        EXPECT_EQ(App.ShowedWrapped(c.Message), !c.Message.empty());
        EXPECT_EQ(Screen.ScriptLeft(), 0u);
        EXPECT_TRUE(Commands.empty());
        EXPECT_TRUE(Others().empty());
        ExpectSysopsFilesUntouched();
    }
}

// A write that fails on the way (the disk is full, a quota is reached) is
// reported, and the half-written list never reaches the archiver. The
// file-size limit makes a write into a plain file fail with EFBIG.
TEST_F(ExtractForImportTest, AFaultWritingTheListFileIsReportedAndNothingRuns)
{
    rlimit before = {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*const oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = before;
    tiny.rlim_cur = 4;  // less than the line "FILE_ID.DIZ"
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Screen.PushKey(ui::kbEnter);
    const ImportExtraction extracted = Extract({{".ZIP", "x %ctlfile ", " "}});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(extracted.What, Outcome::Refused);
    ASSERT_EQ(App.Shots.size(), 1u);
    EXPECT_TRUE(ShotShows(App.Shots[0], "Error writing KARVO.ARC"));
    EXPECT_TRUE(Commands.empty());
    EXPECT_TRUE(Others().empty());
    ExpectSysopsFilesUntouched();
}

// The setting is a host path as a rule: a member is named under it with
// "/" (extract/FILE_ID.DIZ), a DOS form keeps its "\\".
TEST(ExtractDirectory, EndsWithTheSeparatorOfTheSettingsForm)
{
    const struct {
        const char* Setting;
        const char* Directory;
    } cases[] = {{nullptr, ".\\"}, {"extract", "extract/"}, {"/srv/in/", "/srv/in/"}, {"C:\\IN", "C:\\IN\\"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Directory);
        const ScopedEnv extract("KARVO_EXTRACT", c.Setting);
        EXPECT_EQ(archive::ExtractDirectory(), c.Directory);
    }
}

}  // namespace
