#include <gtest/gtest.h>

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
using karvo::test::TempDir;
using karvo::test::CurrentDirectoryScope;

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
              (ArchiverCommand{"x 'MY FILE.TXT' 'it'\\''s' 'B' KARVO.ARC ", ""}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "MY FILE.TXT \r\nit's \r\nB\r\n");

    EXPECT_EQ(BuildArchiverCommand(list, zip, std::vector<std::string>{}), (ArchiverCommand{"x  KARVO.ARC ", ""}));
    EXPECT_EQ(ReadFile(dir.File("KARVO.ARC")), "\r\n");

    const ArchiverCommand withNul = BuildArchiverCommand(list, zip, std::vector<std::string>{std::string("A\0B", 3)});
    EXPECT_EQ(withNul.Command, "");
    EXPECT_NE(withNul.Warning, "");
}

}  // namespace
