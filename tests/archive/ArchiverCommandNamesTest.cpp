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
using namespace archivetest;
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
              (ArchiverCommand{"x 'MY FILE.TXT' 'it'\\''s' 'B' KARVO.ARC ",
                               "",
                               "KARVO.ARC",
                               {{"x", "MY FILE.TXT", "it's", "B", "KARVO.ARC"}}}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "MY FILE.TXT \nit's \nB\n");
    std::filesystem::remove(dir.File("KARVO.ARC"));  // as the caller does once the archiver has run

    EXPECT_EQ(BuildArchiverCommand(list, zip, std::vector<std::string>{}),
              (ArchiverCommand{"x  KARVO.ARC ", "", "KARVO.ARC", {{"x", "KARVO.ARC"}}}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "\n");

    const ArchiverCommand withNul = BuildArchiverCommand(list, zip, std::vector<std::string>{std::string("A\0B", 3)});
    EXPECT_EQ(withNul.Command, "");
    EXPECT_NE(withNul.Warning.find("A^@B"), std::string::npos) << withNul.Warning;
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
    EXPECT_NE(some.Warning.find("-d, /etc/passwd, a/../../b and C:\\X."), std::string::npos) << some.Warning;
    // Nothing left to name would ask the archiver for every member.
    const ArchiverCommand none = BuildArchiverCommand(list, zip, std::vector<std::string>{"-d", "..\\x"});
    EXPECT_EQ(none.Command, "");
    EXPECT_NE(none.Warning.find("-d and ..\\x."), std::string::npos) << none.Warning;
    EXPECT_EQ(BuildArchiverCommand(list, zip, "-o FILE_ID.DIZ").Command, "x 'FILE_ID.DIZ' ");

    for (const char* name : {"-", "-x", "/x", "\\x", "..", "../x", "x/..", "a\\..\\b", "c:x", "x:y"})
        EXPECT_FALSE(archive::IsSafeMemberName(name)) << name;
    for (const std::string& name :
         std::vector<std::string>{"a\n*", "a\r", "\x1b[2J", "x\ty", std::string("a\0b", 3), "\x1f"})
        EXPECT_FALSE(archive::IsSafeMemberName(name)) << archive::VisibleName(name);
    for (const char* name : {"x", "x-", "a..b", "...", "sub/x.txt", ".hidden", "~x", "MY FILE", "\x7f\x80\xff"})
        EXPECT_TRUE(archive::IsSafeMemberName(name)) << name;
}

// A name holding a line feed would be two lines of KARVO.ARC, "a" and "*",
// and "*" asks for every member: it is refused, shown with its control
// characters made visible, and the lines written are the other names, whole.
TEST(ArchiverCommandNames, ControlCharactersNeverReachTheArchiverNorItsListFile)
{
    TempDir dir;
    CurrentDirectoryScope inDir(dir.Path());
    WriteFile(dir.File("A.ZIP"), "PK\x03\x04");
    const ArchiverList list = {{".ZIP", "x %ctlfile %filelist ", " "}};

    const ArchiverCommand some =
        BuildArchiverCommand(list, dir.File("A.ZIP"), std::vector<std::string>{"a\n*", "B.TXT", "c\r\x1b[2J"});
    EXPECT_EQ(some.Command, "x KARVO.ARC 'B.TXT' ");
    EXPECT_NE(some.Warning.find("Not extracted: a^J* and c^M^[[2J. "), std::string::npos) << some.Warning;
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "B.TXT\n");

    std::filesystem::remove(dir.File("KARVO.ARC"));
    const ArchiverCommand none = BuildArchiverCommand(list, dir.File("A.ZIP"), std::vector<std::string>{"a\n*"});
    EXPECT_EQ(none.Command, "");
    EXPECT_NE(none.Warning.find("a^J*"), std::string::npos) << none.Warning;
    EXPECT_FALSE(std::filesystem::exists(dir.File("KARVO.ARC")));
    // The blank-separated form refuses them too.
    EXPECT_EQ(BuildArchiverCommand(list, dir.File("A.ZIP"), "a\n* B").Command, "x KARVO.ARC 'B' ");
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "B\n");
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
    EXPECT_EQ(command, (ArchiverCommand{"cd '" + dir.File("out") + "/' && x '" + dir.File("A.ZIP") + "' KARVO.ARC ",
                                        "",
                                        "out\\KARVO.ARC",
                                        {{"x", dir.File("A.ZIP"), "KARVO.ARC"}, dir.File("out") + "/"}}));
    EXPECT_EQ(ReadFile(dir.File("out/KARVO.ARC")), "B\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("KARVO.ARC")));
}

}  // namespace
