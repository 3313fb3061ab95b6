#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace archivetest;
using karvo::test::CurrentDirectoryScope;
using karvo::test::TempDir;
namespace fs = std::filesystem;

// The shipped KARVO.CTL, checked by extracting named members from archives
// the real archivers made, as the editor would run the command.
class DemoControlFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ostringstream console;
        std::istringstream input;
        Archivers = archive::ReadControlFile(KARVO_SOURCE_DIR "/demo/", console, &input);
        ASSERT_EQ(console.str(), "");
        fs::create_directory(Dir.Path() / "FILES");
        fs::create_directory(Dir.Path() / "WORK");
        WriteFile(Dir.File("FILES/FILE_ID.DIZ"), "The description\r\n");
        WriteFile(Dir.File("FILES/README.TXT"), "Read me\r\n");
        WriteFile(Dir.File("FILES/OTHER.TXT"), "Not asked for\r\n");
    }

    // False means only that the tool is missing, which callers turn into a skip. A command that
    // fails is a test failure, but still returns true.
    bool Make(const char* tool, const std::string& command)
    {
        if (!HasTool(tool))
            return false;
        std::string output;
        // Running inside FILES stores the members under bare names, the form in which the file
        // lists ask for them.
        EXPECT_EQ(RunShell("cd '" + Dir.File("FILES") + "' && " + command, &output), 0) << output;
        return true;
    }

    // Runs the extract command twice in WORK (the second run must overwrite
    // without asking) and checks what landed there.
    void ExpectExtracts(const std::string& archiveName, const char* tool, const std::string& fileList,
                        const std::vector<std::string>& expected, bool fromSources = true)
    {
        if (!HasTool(tool))
            GTEST_SKIP() << tool << " is not installed (needed by the shipped KARVO.CTL)";
        for (int run = 0; run < 2; ++run) {
            // As the editor runs it: in the extract directory, which also
            // holds KARVO.ARC until the archiver has ended.
            const archive::ArchiverCommand command = archive::BuildArchiverCommand(
                Archivers, Dir.File("FILES/" + archiveName), archive::SplitBlankSeparated(fileList), Dir.File("WORK/"));
            ASSERT_NE(command.Command, "") << command.Warning;
            std::string output;
            RunShell("timeout 60 /bin/sh -c " + archive::QuoteForShell(command.Command), &output);
            if (!command.ListFile.empty())
                fs::remove(command.ListFile);
            std::vector<std::string> found;
            for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path() / "WORK"))
                found.push_back(entry.path().filename().string());
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected) << command.Command << "\n" << output;
            for (const std::string& name : expected) {
                if (fromSources) {
                    EXPECT_EQ(ReadFile(Dir.File("WORK/" + name)), ReadFile(Dir.File("FILES/" + name))) << name;
                }
            }
        }
    }

    TempDir Dir;
    archive::ArchiverList Archivers;
};

// Of the demo's groups only LZH (a second archiver after "||") and CAB (a
// loop) need a shell; the others run their archiver straight.
TEST_F(DemoControlFile, OnlyTheGroupsWithShellWordsNeedAShell)
{
    std::vector<std::string> needing;
    for (const archive::ArchiverDef& def : Archivers)
        if (archive::TemplateNeedsShell(def.ExtractTemplate))
            needing.push_back(def.Extension);
    EXPECT_EQ(needing, (std::vector<std::string>{".LZH", ".CAB"}));
}

TEST_F(DemoControlFile, DefinesEveryType)
{
    std::vector<std::string> extensions;
    for (const archive::ArchiverDef& def : Archivers)
        extensions.push_back(def.Extension);
    EXPECT_EQ(extensions,
              (std::vector<std::string>{".ZIP", ".ARJ", ".LZH", ".ARC", ".ZOO", ".RAR", ".7Z", ".TAR", ".CAB"}));
}

// The formats read through libarchive are extracted by the group of the
// type their bytes show, whatever their names: a .TGZ by TAR=.
TEST_F(DemoControlFile, RarSevenZipTarAndCabExtractNamedMembers)
{
    struct Case {
        const char* Archive;
        const char* Tool;
        std::string Make;
        const char* Members;
        std::vector<std::string> Expected;
        bool FromSources;
    };
    const Case cases[] = {
        {"UP.RAR",
         "unar",
         "cp '" + FixturePath("RAR5_STORED_MANYFILES.RAR") + "' UP.RAR",
         "cebula.txt test.bin",
         {"cebula.txt", "test.bin"},
         false},
        {"UP.7Z",
         "7zz",
         "7zz a -bd UP.7Z FILE_ID.DIZ README.TXT OTHER.TXT >/dev/null",
         "FILE_ID.DIZ README.TXT",
         {"FILE_ID.DIZ", "README.TXT"},
         true},
        {"UP.TGZ", "tar", "tar czf UP.TGZ FILE_ID.DIZ README.TXT OTHER.TXT", "README.TXT", {"README.TXT"}, true},
        {"UP.CAB",
         "cabextract",
         "cp '" + FixturePath("CAB_1.CAB") + "' UP.CAB",
         "empty dir1/file1",
         {"dir1", "empty"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        ASSERT_TRUE(Make(c.Tool, c.Make)) << c.Tool << " is not installed";
        fs::remove_all(Dir.Path() / "WORK");
        fs::create_directory(Dir.Path() / "WORK");
        ExpectExtracts(c.Archive, c.Tool, c.Members, c.Expected, c.FromSources);
    }
}

// A self-extracting program goes to the archiver of the archive inside.
TEST_F(DemoControlFile, SelfExtractorsExtractWithTheirArchivesGroup)
{
    std::string stub = "MZ";
    for (int i = 2; i < 4000; ++i)
        stub += static_cast<char>((i * 131) % 256);
    WriteFile(Dir.File("FILES/STUB"), stub);
    struct Case {
        const char* Program;
        const char* Tool;
        std::string Make;
    };
    const Case cases[] = {
        {"ZIPSFX.EXE", "unzip",
         "zip -q T.ZIP FILE_ID.DIZ README.TXT && cat STUB T.ZIP > ZIPSFX.EXE && zip -q -A ZIPSFX.EXE"},
        {"ARJSFX.EXE", "arj", "arj a -y T.ARJ FILE_ID.DIZ README.TXT >/dev/null && cat STUB T.ARJ > ARJSFX.EXE"},
        {"LZHSFX.EXE", "jlha", "jlha c1q T.LZH FILE_ID.DIZ README.TXT && cat STUB T.LZH > LZHSFX.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Program);
        ASSERT_TRUE(Make(c.Tool, c.Make)) << c.Tool << " is not installed";
        fs::remove_all(Dir.Path() / "WORK");
        fs::create_directory(Dir.Path() / "WORK");
        ExpectExtracts(c.Program, c.Tool, "FILE_ID.DIZ", {"FILE_ID.DIZ"});
    }
}

TEST_F(DemoControlFile, ZipExtractsNamedMembersWhateverTheirCharacters)
{
    WriteFile(Dir.File("FILES/A'B;C$(X).TXT"), "Odd name\r\n");
    // The backslash keeps the shell that makes the archive from running $(X) inside the double
    // quotes. The extract command gets the bare name and has to quote it by itself.
    if (!Make("zip", "zip -q UP.ZIP FILE_ID.DIZ README.TXT OTHER.TXT \"A'B;C\\$(X).TXT\""))
        GTEST_SKIP() << "zip is not installed";
    ExpectExtracts("UP.ZIP", "unzip", "FILE_ID.DIZ A'B;C$(X).TXT", {"A'B;C$(X).TXT", "FILE_ID.DIZ"});
}

TEST_F(DemoControlFile, ArjExtractsNamedMembers)
{
    if (!Make("arj", "arj a -y UP.ARJ FILE_ID.DIZ README.TXT OTHER.TXT >/dev/null"))
        GTEST_SKIP() << "arj is not installed";
    ExpectExtracts("UP.ARJ", "arj", "FILE_ID.DIZ README.TXT", {"FILE_ID.DIZ", "README.TXT"});
}

TEST_F(DemoControlFile, LzhExtractsNamedMembers)
{
    if (!Make("jlha", "jlha c0q UP.LZH FILE_ID.DIZ README.TXT OTHER.TXT"))
        GTEST_SKIP() << "jlha (package jlha-utils) is not installed to make the archive";
    // Making and extracting use different programs here, so either one missing skips the test.
    ExpectExtracts("UP.LZH", "unar", "FILE_ID.DIZ", {"FILE_ID.DIZ"});
}

TEST_F(DemoControlFile, ArcExtractsNamedMembers)
{
    if (!Make("arc", "arc a UP.ARC FILE_ID.DIZ README.TXT OTHER.TXT >/dev/null"))
        GTEST_SKIP() << "arc is not installed";
    ExpectExtracts("UP.ARC", "arc", "README.TXT", {"README.TXT"});
}

TEST_F(DemoControlFile, ZooExtractsNamedMembers)
{
    WriteFile(Dir.File("FILES/UP.ZOO"),
              MakeZooArchive({{"FILE_ID.DIZ", ReadFile(Dir.File("FILES/FILE_ID.DIZ")), 0x0021, 0},
                              {"README.TXT", ReadFile(Dir.File("FILES/README.TXT")), 0x0021, 0},
                              {"OTHER.TXT", ReadFile(Dir.File("FILES/OTHER.TXT")), 0x0021, 0}}));
    ExpectExtracts("UP.ZOO", "unar", "FILE_ID.DIZ README.TXT", {"FILE_ID.DIZ", "README.TXT"});
}

}  // namespace
