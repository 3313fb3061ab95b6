#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "archive/ArchiveDescription.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ArchiveDescription, TellsArchivesWithoutADescriptionFromOthers)
{
    karvo::test::TempDir dir;
    using Kind = archive::ArchiveDescription::Kind;
    EXPECT_EQ(archive::DescriptionMember(dir.Write("README.TXT", "plain text")).What, Kind::NotAnArchive);
    EXPECT_EQ(archive::DescriptionMember(dir / "GONE.ZIP").What, Kind::NotAnArchive);
    dir.Write("file_id.diz", "A tool\r\n");
    dir.Write("DESC.SDI", "A tool\r\n");
    const std::string zip = "cd '" + dir.Path().string() + "' && zip -q ";
    if (std::system((zip + "PLAIN.ZIP README.TXT && " + zip + "SDI.ZIP DESC.SDI README.TXT && " + zip +
                     "BOTH.ZIP DESC.SDI file_id.diz")
                        .c_str()) != 0)
        GTEST_SKIP() << "zip is not installed";
    EXPECT_EQ(archive::DescriptionMember(dir / "PLAIN.ZIP"), (archive::ArchiveDescription{Kind::NoDescription, ""}));
    EXPECT_EQ(archive::DescriptionMember(dir / "SDI.ZIP"), (archive::ArchiveDescription{Kind::Found, "DESC.SDI"}));
    // FILE_ID.DIZ wins over DESC.SDI, whatever the order and case in the archive.
    EXPECT_EQ(archive::DescriptionMember(dir / "BOTH.ZIP"), (archive::ArchiveDescription{Kind::Found, "file_id.diz"}));
    // A zip signature with nothing listable behind it.
    dir.Write("BROKEN.ZIP", std::string("PK\x03\x04", 4) + std::string(40, '\xFF'));
    EXPECT_NE(archive::DescriptionMember(dir / "BROKEN.ZIP").What, Kind::Found);
}

}  // namespace
