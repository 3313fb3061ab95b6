#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiverCommand;
using archive::ArchiverList;
using archive::BuildArchiverCommand;
using archive::QuoteForShell;
using namespace archivetest;
using karvo::test::CurrentDirectoryScope;
using karvo::test::TempDir;

class ArchiverCommandTest : public ::testing::Test {
protected:
    ArchiverCommandTest() : InDir(Dir.Path())
    {
        WriteFile(Dir.File("A.ZIP"), "PK\x03\x04");
        ZipPath = Dir.File("A.ZIP");
        QuotedZip = "'" + ZipPath + "'";
    }

    static ArchiverList ZipWith(const std::string& extractTemplate) { return {{".ZIP", extractTemplate, " "}}; }

    TempDir Dir;
    CurrentDirectoryScope InDir;  // KARVO.ARC goes to the current directory
    std::string ZipPath;
    std::string QuotedZip;
};

TEST_F(ArchiverCommandTest, SubstitutesEachPlaceholderOnceAndQuoted)
{
    struct Row {
        const char* Template;
        const char* FileList;
        std::string Expected;
    };
    const Row rows[] = {
        {"x %archive %filelist ", "A B", "x " + QuotedZip + " 'A' 'B' "},
        {"%foo x ", "A", " x "},
        {"x %filelist ", "", "x  "},
        {"x %filelist ", "A  B ", "x 'A' 'B' "},
        {"x %filelist ", "it's", "x 'it'\\''s' "},
        {"x %filelist ", "%archive %ctlfile", "x '%archive' '%ctlfile' "},  // never scanned again
        {"x%archive,%filelist y", "A", "x y"},                              // a word runs to the next blank
        {"x -d%archive ", "A", "x -d" + QuotedZip + " "},
        {"x %archive", "A", "x " + QuotedZip},  // a cut template's last word
        {"x % %% %Archive ", "A", "x    "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Template);
        const ArchiverCommand command = BuildArchiverCommand(ZipWith(row.Template), ZipPath, row.FileList);
        EXPECT_EQ(command.Command, row.Expected);
        EXPECT_EQ(command.Warning, "");
    }
}

TEST_F(ArchiverCommandTest, HostileNamesReachTheProgramAsLiteralWords)
{
    // The template prints each argument it gets on a line of its own.
    const ArchiverList list = ZipWith("sh -c 'for a; do echo \"<$a>\"; done' x %archive %filelist ");
    WriteFile(Dir.File("50%OFF.ZIP"), "PK");
    const std::vector<std::string> names = {
        "it's", "a;touch${IFS}PWNED", "$(touch${IFS}PWNED)", "`touch${IFS}PWNED`", "\"q\"", "*", "$HOME", "x\\y",
        "x-rf", "%filelist"};
    std::string fileList;
    std::string expected = "<" + Dir.File("50%OFF.ZIP") + ">\n";
    for (const std::string& name : names) {
        fileList += (fileList.empty() ? "" : " ") + name;
        expected += "<" + name + ">\n";
    }
    const ArchiverCommand command = BuildArchiverCommand(list, Dir.File("50%OFF.ZIP"), fileList);
    ASSERT_EQ(command.Warning, "");
    std::string output;
    EXPECT_EQ(RunShell(command.Command, &output), 0);
    EXPECT_EQ(output, expected);
    EXPECT_FALSE(std::filesystem::exists(Dir.File("PWNED")));
    EXPECT_FALSE(std::filesystem::exists("PWNED"));
}

TEST_F(ArchiverCommandTest, ArchiveOnAMappedDriveIsPassedAsItsHostPath)
{
    ::setenv("KARVO_DRIVE_Q", Dir.Path().c_str(), 1);
    // The variable maps drive Q: to the fixture's directory, where a.zip is matched to A.ZIP.
    // Nothing is set here for R:, and that archive gives neither a command nor a warning.
    const ArchiverCommand command = BuildArchiverCommand(ZipWith("x %archive "), "Q:\\a.zip", "");
    const ArchiverCommand unmapped = BuildArchiverCommand(ZipWith("x %archive "), "R:\\A.ZIP", "");
    ::unsetenv("KARVO_DRIVE_Q");
    EXPECT_EQ(command.Command, "x " + QuotedZip + " ");
    EXPECT_EQ(unmapped, ArchiverCommand{});
}

TEST_F(ArchiverCommandTest, RelativeArchivePathIsNeverTakenForASwitch)
{
    WriteFile(Dir.File("-A.ZIP"), "PK");
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %archive "), "-A.ZIP", "").Command, "x './-A.ZIP' ");
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %archive "), "a.zip", "").Command, "x 'A.ZIP' ");  // as on disk
}

TEST_F(ArchiverCommandTest, CtlFileWritesTheListAndLeavesItForFileList)
{
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %ctlfile %filelist "), ZipPath, "A B C"),
              (ArchiverCommand{"x KARVO.ARC 'A' 'B' 'C' ", "", "KARVO.ARC", {{"x", "KARVO.ARC", "A", "B", "C"}}}));
    EXPECT_EQ(ReadFile(Dir.File("KARVO.ARC")), "A \nB \nC\n");  // LF, as the POSIX archivers read lists
    std::filesystem::remove(Dir.Path() / "KARVO.ARC");          // as the caller does once the archiver has run
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %ctlfile "), ZipPath, "").Command, "x KARVO.ARC ");
    EXPECT_EQ(ReadFile(Dir.File("KARVO.ARC")), "\n");
}

// A KARVO.ARC of the sysop's (or one a crash left) is never written over:
// the list takes the next free name, and the command names that one.
TEST_F(ArchiverCommandTest, CtlFileNeverWritesOverAFileAndGivesNoCommandWithoutAName)
{
    WriteFile(Dir.File("KARVO.ARC"), "the sysop's");
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %ctlfile "), ZipPath, "A"),
              (ArchiverCommand{"x KARVO1.ARC ", "", "KARVO1.ARC", {{"x", "KARVO1.ARC"}}}));
    EXPECT_EQ(ReadFile(Dir.File("KARVO.ARC")), "the sysop's");
    EXPECT_EQ(ReadFile(Dir.File("KARVO1.ARC")), "A\n");
    for (int n = 2; n <= 9; ++n)
        std::filesystem::create_directory(Dir.Path() / ("KARVO" + std::to_string(n) + ".ARC"));
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %archive %ctlfile "), ZipPath, "A"),
              (ArchiverCommand{"", "Cannot open KARVO.ARC for output", ""}));
    EXPECT_EQ(ReadFile(Dir.File("KARVO.ARC")), "the sysop's");
}

TEST_F(ArchiverCommandTest, DefinitionIsChosenByTheArchivesRealType)
{
    WriteFile(Dir.File("ZIPPED.ARJ"), "PK\x03\x04");
    WriteFile(Dir.File("TEXT.ZIP"), "hello");
    const ArchiverList list = {
        {".zip", "lower ", " "}, {".ARJ", "arj ", " "}, {".ZIP", "first ", " "}, {".ZIP", "second ", " "}};
    EXPECT_EQ(BuildArchiverCommand(list, Dir.File("ZIPPED.ARJ"), "").Command, "first ");
    EXPECT_EQ(BuildArchiverCommand(list, Dir.File("TEXT.ZIP"), ""), ArchiverCommand{});
    EXPECT_EQ(BuildArchiverCommand(list, Dir.File("MISSING.ZIP"), ""), ArchiverCommand{});
    EXPECT_EQ(BuildArchiverCommand({{".zip", "lower ", " "}}, ZipPath, ""), ArchiverCommand{});
    EXPECT_EQ(BuildArchiverCommand({}, ZipPath, ""), ArchiverCommand{});
}

TEST_F(ArchiverCommandTest, RefusesWhatCannotBePassedWhole)
{
    const std::string manyNames(600, 'N');
    const ArchiverCommand tooLong = BuildArchiverCommand(ZipWith("x %filelist %filelist "), ZipPath,
                                                         manyNames.substr(0, 300) + " " + manyNames.substr(300));
    EXPECT_EQ(tooLong.Command, "");
    EXPECT_EQ(tooLong.Warning,
              "The archiver command would be 1214 characters long; the limit is 1024. Mark fewer files, or give the "
              "names in KARVO.ARC (%ctlfile).");
    const ArchiverCommand withNul = BuildArchiverCommand(ZipWith("x %filelist "), ZipPath, std::string("A\0B", 3));
    EXPECT_EQ(withNul.Command, "");
    EXPECT_NE(withNul.Warning, "");
    EXPECT_EQ(BuildArchiverCommand(ZipWith("x %filelist "), ZipPath, std::string(500, 'N')).Warning, "");
}

TEST(QuoteForShell, QuotesEveryByteLiterally)
{
    EXPECT_EQ(QuoteForShell(""), "''");
    EXPECT_EQ(QuoteForShell("a b"), "'a b'");
    // Each quote inside closes the quoted text, adds an escaped quote and opens it again, so one
    // character becomes four: two quotes give eight, and the outer pair makes ten.
    EXPECT_EQ(QuoteForShell("''"), "''\\'''\\'''");
    EXPECT_EQ(QuoteForShell("\x82\xFB"), "'\x82\xFB'");
}

// The argument list of a run without the shell holds the very words the
// shell makes of the command line: the same program gets the same
// arguments either way, whatever the names hold ("-rf" is left out of
// both, as no name that begins with "-" reaches an archiver).
TEST_F(ArchiverCommandTest, TheArgumentListHoldsTheWordsTheShellMakesOfTheCommand)
{
    const std::string recorder = Dir.File("record.sh");
    WriteFile(recorder, "#!/bin/sh\nfor a; do echo \"<$a>\"; done > \"$0.out\"\n");
    ::chmod(recorder.c_str(), 0755);
    const std::vector<std::string> names = {"it's", "a b", "$(touch PWNED)", "*", "x\\y", "-rf", "%filelist", "a;b"};
    const ArchiverList list = ZipWith(recorder + " -y -o%archive %filelist !%ctlfile --into=. %dropped ");
    const ArchiverCommand command = BuildArchiverCommand(list, ZipPath, names);
    ASSERT_FALSE(command.Command.empty());
    ASSERT_FALSE(command.Program.Arguments.empty());
    ASSERT_EQ(RunShell(command.Command), 0);
    const std::string byShell = ReadFile(recorder + ".out");
    ASSERT_EQ(platform::RunProgram(command.Program), 0);
    EXPECT_EQ(ReadFile(recorder + ".out"), byShell);
    EXPECT_EQ(command.Program.Arguments,
              (std::vector<std::string>{recorder, "-y", "-o" + ZipPath, "it's", "a b", "$(touch PWNED)", "*", "x\\y",
                                        "%filelist", "a;b", "!KARVO.ARC", "--into=."}));
    EXPECT_FALSE(std::filesystem::exists(Dir.File("PWNED")));
}

TEST(ArchiverCommandShell, ATemplateNeedsAShellForAnyWordTheShellGivesAMeaning)
{
    const std::pair<const char*, bool> cases[] = {
        {"unzip -o -j -C %archive %filelist ", false},
        {"arj e -y %archive !%ctlfile ", false},
        {"7zz e -y -spd -- %archive %filelist ", false},
        {"tar -x -f %archive --no-same-owner -- %filelist ", false},
        {"/usr/bin/unzip -o %archive %filelist ", false},
        {"unar -q -f -D %archive %filelist || jlha xqf %archive %filelist ", true},
        {"for name in %filelist ; do cabextract -q -F \"$name\" %archive ; done ", true},
        {"unzip %archive %filelist > /dev/null ", true},
        {"unzip %archive 'FILE_ID.DIZ' ", true},
        {"unzip %archive *.DIZ ", true},
        {"unzip\t%archive ", true},
        {"LANG=C unzip %archive ", true},
        {"cd /tmp ", true},
        {"exec unzip %archive ", true},
        {"%archive x ", true},
        {"  ", true},
        {"", true},
    };
    for (const auto& [extractTemplate, needs] : cases) {
        SCOPED_TRACE(extractTemplate);
        EXPECT_EQ(archive::TemplateNeedsShell(extractTemplate), needs);
    }
}

}  // namespace
