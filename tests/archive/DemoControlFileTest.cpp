#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using namespace archive_test;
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
        Archivers = archive::ReadControlFile(KARVO_SOURCE_DIR "/demo/", console, input);
        ASSERT_EQ(console.str(), "");
        fs::create_directory(Dir.Path() / "FILES");
        fs::create_directory(Dir.Path() / "WORK");
        WriteFile(Dir.File("FILES/FILE_ID.DIZ"), "The description\r\n");
        WriteFile(Dir.File("FILES/README.TXT"), "Read me\r\n");
        WriteFile(Dir.File("FILES/OTHER.TXT"), "Not asked for\r\n");
    }

    bool Make(const char* tool, const std::string& command)
    {
        if (!HasTool(tool))
            return false;
        std::string output;
        EXPECT_EQ(RunShell("cd '" + Dir.File("FILES") + "' && " + command, &output), 0) << output;
        return true;
    }

    // Runs the extract command twice in WORK (the second run must overwrite
    // without asking) and checks what landed there.
    void ExpectExtracts(const std::string& archiveName, const char* tool, const std::string& fileList,
                        const std::vector<std::string>& expected)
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
            for (const std::string& name : expected)
                EXPECT_EQ(ReadFile(Dir.File("WORK/" + name)), ReadFile(Dir.File("FILES/" + name))) << name;
        }
    }

    TempDir Dir;
    archive::ArchiverList Archivers;
};

TEST_F(DemoControlFile, DefinesEveryType)
{
    std::vector<std::string> extensions;
    for (const archive::ArchiverDef& def : Archivers)
        extensions.push_back(def.Extension);
    EXPECT_EQ(extensions, (std::vector<std::string>{".ZIP", ".ARJ", ".LZH", ".ARC", ".ZOO"}));
}

TEST_F(DemoControlFile, ZipExtractsNamedMembersWhateverTheirCharacters)
{
    WriteFile(Dir.File("FILES/A'B;C$(X).TXT"), "Odd name\r\n");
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
