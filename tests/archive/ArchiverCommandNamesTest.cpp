#include <gtest/gtest.h>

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
using namespace archive_test;
using karvo::test::CurrentDirectoryScope;
using karvo::test::TempDir;

// Member names handed over one by one, as the archive view does: a name may
// hold blanks and still reach the archiver, and KARVO.ARC, as one name.
TEST(ArchiverCommandNames, EachNameIsOneWordAndOneLine)
{
    TempDir dir;
    CurrentDirectoryScope inDir(dir.Path());
    WriteFile(dir.File("A.ZIP"), "PK\x03\x04");
    const std::string zip = dir.File("A.ZIP");
    const ArchiverList list = {{".ZIP", "x %filelist %ctlfile ", " "}};

    EXPECT_EQ(BuildArchiverCommand(list, zip, std::vector<std::string>{"MY FILE.TXT", "it's", "B"}),
              (ArchiverCommand{"x 'MY FILE.TXT' 'it'\\''s' 'B' KARVO.ARC ", "", "KARVO.ARC"}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "MY FILE.TXT \nit's \nB\n");

    EXPECT_EQ(BuildArchiverCommand(list, zip, std::vector<std::string>{}),
              (ArchiverCommand{"x  KARVO.ARC ", "", "KARVO.ARC"}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "\n");

    const ArchiverCommand withNul = BuildArchiverCommand(list, zip, std::vector<std::string>{std::string("A\0B", 3)});
    EXPECT_EQ(withNul.Command, "");
    EXPECT_NE(withNul.Warning, "");
}

// Names an archiver could take for an option or a path outside the
// directory it extracts into are left out and named; the others still go.
TEST(ArchiverCommandNames, UnsafeNamesNeverReachTheArchiver)
{
    TempDir dir;
    CurrentDirectoryScope inDir(dir.Path());
    WriteFile(dir.File("A.ZIP"), "PK\x03\x04");
    const std::string zip = dir.File("A.ZIP");
    const ArchiverList list = {{".ZIP", "x %filelist ", " "}};
    const ArchiverCommand some = BuildArchiverCommand(
        list, zip, std::vector<std::string>{"-d", "x", "/etc/passwd", "a/../../b", "C:\\X", "a..b"});
    EXPECT_EQ(some.Command, "x 'x' 'a..b' ");
    EXPECT_NE(some.Warning.find("-d, /etc/passwd, a/../../b, C:\\X."), std::string::npos) << some.Warning;
    // Nothing left to name would ask the archiver for every member.
    const ArchiverCommand none = BuildArchiverCommand(list, zip, std::vector<std::string>{"-d", "..\\x"});
    EXPECT_EQ(none.Command, "");
    EXPECT_NE(none.Warning.find("-d, ..\\x."), std::string::npos) << none.Warning;
    EXPECT_EQ(BuildArchiverCommand(list, zip, "-o FILE_ID.DIZ").Command, "x 'FILE_ID.DIZ' ");

    for (const char* name : {"-", "-x", "/x", "\\x", "..", "../x", "x/..", "a\\..\\b", "c:x", "x:y"})
        EXPECT_FALSE(archive::IsSafeMemberName(name)) << name;
    for (const char* name : {"x", "x-", "a..b", "...", "sub/x.txt", ".hidden", "~x"})
        EXPECT_TRUE(archive::IsSafeMemberName(name)) << name;
}

// With a directory to extract into, the command changes into it first,
// names the archive by its absolute path and writes KARVO.ARC there.
TEST(ArchiverCommandNames, WorkDirectoryIsEnteredAndHoldsTheListFile)
{
    TempDir dir;
    CurrentDirectoryScope inDir(dir.Path());
    WriteFile(dir.File("A.ZIP"), "PK\x03\x04");
    std::filesystem::create_directory(dir.Path() / "out");
    const ArchiverList list = {{".ZIP", "x %archive %ctlfile ", " "}};
    const ArchiverCommand command = BuildArchiverCommand(list, "A.ZIP", std::vector<std::string>{"B"}, "out\\");
    EXPECT_EQ(command, (ArchiverCommand{"cd '" + dir.File("out") + "/' && x '" + dir.File("A.ZIP") + "' KARVO.ARC ", "",
                                        "out\\KARVO.ARC"}));
    EXPECT_EQ(ReadFile(dir.File("out/KARVO.ARC")), "B\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("KARVO.ARC")));
}

}  // namespace
