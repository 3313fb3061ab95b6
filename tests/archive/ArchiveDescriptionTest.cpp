// The description of an archive: the member found by the program's own
// readers (DescriptionMember), and its bytes read in-process
// (ReadDescription), on archives the Debian archivers make.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiveDescription.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::DescriptionText;
using Outcome = archive::DescriptionText::Outcome;
using namespace archivetest;
using karvo::test::TempDir;

TEST(ArchiveDescription, TellsArchivesWithoutADescriptionFromOthers)
{
    TempDir dir;
    using Kind = archive::ArchiveDescription::Kind;
    EXPECT_EQ(archive::DescriptionMember(dir.Write("README.TXT", "plain text")).What, Kind::NotAnArchive);
    EXPECT_EQ(archive::DescriptionMember(dir / "GONE.ZIP").What, Kind::NotAnArchive);
    dir.Write("file_id.diz", "A tool\r\n");
    dir.Write("DESC.SDI", "A tool\r\n");
    const std::string zip = "cd '" + dir.Path().string() + "' && zip -q ";
    if (!HasTool("zip") || RunShell(zip + "PLAIN.ZIP README.TXT && " + zip + "SDI.ZIP DESC.SDI README.TXT && " + zip +
                                    "BOTH.ZIP DESC.SDI file_id.diz") != 0)
        GTEST_SKIP() << "zip is not installed";
    struct Row {
        const char* Archive;
        Kind What;
        const char* Member;
    };
    // FILE_ID.DIZ wins over DESC.SDI, whatever the order and case in the archive.
    const Row rows[] = {{"PLAIN.ZIP", Kind::NoDescription, ""},
                        {"SDI.ZIP", Kind::Found, "DESC.SDI"},
                        {"BOTH.ZIP", Kind::Found, "file_id.diz"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Archive);
        const archive::ArchiveDescription found = archive::DescriptionMember(dir / row.Archive);
        EXPECT_EQ(found.What, row.What);
        EXPECT_EQ(found.Member, row.Member);
        // What the command builder needs later, found out on this one open.
        EXPECT_EQ(found.Archive.HostPath, dir / row.Archive);
        EXPECT_EQ(found.Archive.Type(), archive::ArchiveType::Zip);
    }
    // A zip signature with nothing listable behind it.
    dir.Write("BROKEN.ZIP", std::string("PK\x03\x04", 4) + std::string(40, '\xFF'));
    EXPECT_NE(archive::DescriptionMember(dir / "BROKEN.ZIP").What, Kind::Found);
}

// Archives made by the real archivers from a few files: FILE_ID.DIZ (a
// description of several lines, CR LF), DESC.SDI, a long text and a
// member past the limit.
class InProcessDescription : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string diz;
        for (int i = 0; i < 8; ++i)
            diz += "Line " + std::to_string(i) + " of a description that compresses well, well, well.\r\n";
        Diz = diz;
        Dir.Write("src/FILE_ID.DIZ", Diz);
        Dir.Write("src/DESC.SDI", "The SDI description\r\n");
        Dir.Write("src/README.TXT", std::string(5000, 'r'));
        Dir.Write("big/FILE_ID.DIZ", std::string(archive::MaxDescriptionSize + 1, 'x'));
        Dir.Write("edge/FILE_ID.DIZ", std::string(archive::MaxDescriptionSize, 'e'));
        Dir.Write("sdi/DESC.SDI", "Only SDI\r\n");
        Dir.Write("sdi/OTHER.TXT", "other\r\n");
        Dir.Write("none/OTHER.TXT", "other\r\n");
    }

    // Runs `command` in the source folder `from`; false (after a skip)
    // when a tool is missing.
    bool Make(std::initializer_list<const char*> tools, const std::string& from, const std::string& command)
    {
        for (const char* tool : tools)
            if (!HasTool(tool))
                return false;
        std::string output;
        EXPECT_EQ(RunShell("cd '" + Dir.File(from) + "' && " + command, &output), 0) << command << "\n" << output;
        return true;
    }

    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir.Path()))
            files.push_back(entry.path());
        return files;
    }

    TempDir Dir;
    std::string Diz;
};

TEST_F(InProcessDescription, ReadsTheMemberOfEveryFormatThatTheLibraryDecompresses)
{
    struct Case {
        const char* Archive;
        std::initializer_list<const char*> Tools;
        const char* From;
        std::string Command;
        Outcome Expected;
        std::string Member;
        std::string Text;  // the source file whose bytes are expected
    };
    const std::string diz = "src/FILE_ID.DIZ";
    const Case cases[] = {
        {"STORED.ZIP",
         {"zip"},
         "src",
         "zip -q -0 ../STORED.ZIP README.TXT FILE_ID.DIZ",
         Outcome::Read,
         "FILE_ID.DIZ",
         diz},
        {"DEFLATE.ZIP",
         {"zip"},
         "src",
         "zip -q -9 ../DEFLATE.ZIP DESC.SDI FILE_ID.DIZ",
         Outcome::Read,
         "FILE_ID.DIZ",
         diz},
        {"STREAMED.ZIP",
         {"zip"},
         "src",
         "zip -q - FILE_ID.DIZ README.TXT > ../STREAMED.ZIP",
         Outcome::Read,
         "FILE_ID.DIZ",
         diz},
        {"SDI.ZIP", {"zip"}, "sdi", "zip -q ../SDI.ZIP OTHER.TXT DESC.SDI", Outcome::Read, "DESC.SDI", "sdi/DESC.SDI"},
        {"NONE.ZIP", {"zip"}, "none", "zip -q ../NONE.ZIP OTHER.TXT", Outcome::NoDescription, "", ""},
        {"SECRET.ZIP",
         {"zip"},
         "src",
         "zip -q -P secret ../SECRET.ZIP FILE_ID.DIZ",
         Outcome::NeedsArchiver,
         "FILE_ID.DIZ",
         ""},
        {"BIG.ZIP", {"zip"}, "big", "zip -q ../BIG.ZIP FILE_ID.DIZ", Outcome::TooLarge, "FILE_ID.DIZ", ""},
        {"EDGE.ZIP",
         {"zip"},
         "edge",
         "zip -q ../EDGE.ZIP FILE_ID.DIZ",
         Outcome::Read,
         "FILE_ID.DIZ",
         "edge/FILE_ID.DIZ"},
        {"LH0.LZH", {"jlha"}, "src", "jlha c0zq ../LH0.LZH README.TXT FILE_ID.DIZ", Outcome::Read, "FILE_ID.DIZ", diz},
        {"LH5.LZH", {"jlha"}, "src", "jlha c1q ../LH5.LZH README.TXT FILE_ID.DIZ", Outcome::Read, "FILE_ID.DIZ", diz},
        {"LEVEL2.LHA",
         {"jlha"},
         "src",
         "jlha c2q ../LEVEL2.LHA DESC.SDI FILE_ID.DIZ",
         Outcome::Read,
         "FILE_ID.DIZ",
         diz},
        {"T.7Z",
         {"7zz"},
         "src",
         "7zz a -bd ../T.7Z README.TXT FILE_ID.DIZ >/dev/null",
         Outcome::Read,
         "FILE_ID.DIZ",
         diz},
        {"T.TGZ", {"tar", "gzip"}, "src", "tar czf ../T.TGZ README.TXT FILE_ID.DIZ", Outcome::Read, "FILE_ID.DIZ", diz},
        {"T.TAR.BZ2",
         {"tar", "bzip2"},
         "src",
         "tar cjf ../T.TAR.BZ2 ./FILE_ID.DIZ",
         Outcome::Read,
         "./FILE_ID.DIZ",
         diz},
        {"T.TXZ", {"tar", "xz"}, "src", "tar cJf ../T.TXZ FILE_ID.DIZ", Outcome::Read, "FILE_ID.DIZ", diz},
        {"T.ARJ",
         {"arj"},
         "src",
         "arj a -y ../T.ARJ README.TXT FILE_ID.DIZ >/dev/null",
         Outcome::NeedsArchiver,
         "FILE_ID.DIZ",
         ""},
        {"T.ARC", {"arc"}, "src", "arc a ../T.ARC FILE_ID.DIZ >/dev/null", Outcome::NeedsArchiver, "FILE_ID.DIZ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        if (!Make(c.Tools, c.From, c.Command)) {
            ADD_FAILURE() << "a Debian archiver is missing for " << c.Archive;
            continue;
        }
        const std::vector<std::filesystem::path> before = Files();
        const DescriptionText read = archive::ReadDescription(Dir / c.Archive);
        EXPECT_EQ(read.What, c.Expected);
        EXPECT_EQ(read.Member, c.Member);
        EXPECT_EQ(read.Text, c.Text.empty() ? "" : ReadFile(Dir.File(c.Text)));
        EXPECT_EQ(read.Archive.HostPath, Dir / c.Archive);
        EXPECT_EQ(Files(), before);  // nothing written
    }
}

// Self-extracting programs, read where their archive lies; a renamed
// program and a text are no archives.
TEST_F(InProcessDescription, ReadsSelfExtractorsAndRefusesOtherPrograms)
{
    if (!Make(
            {"zip", "jlha", "arj"}, "src",
            "zip -q ../Z.ZIP FILE_ID.DIZ && jlha c1q ../L.LZH FILE_ID.DIZ && arj a -y ../A.ARJ FILE_ID.DIZ >/dev/null"))
        GTEST_SKIP() << "zip, jlha (jlha-utils) and arj are needed";
    std::string stub = "MZ";
    for (int i = 0; i < 3000; ++i)
        stub += static_cast<char>((i * 37) % 251);
    Dir.Write("STUB", stub);
    ASSERT_EQ(RunShell("cd '" + Dir.Path().string() +
                       "' && cat STUB Z.ZIP > ZIPSFX.EXE && zip -q -A ZIPSFX.EXE && cat STUB L.LZH > LZHSFX.EXE && "
                       "cat STUB A.ARJ > ARJSFX.EXE && cp STUB PROGRAM.EXE"),
              0);
    Dir.Write("TEXT.ZIP", "not an archive");
    struct Row {
        const char* Archive;
        Outcome Expected;
        std::string Text;
    };
    const Row rows[] = {
        {"ZIPSFX.EXE", Outcome::Read, Diz},         {"LZHSFX.EXE", Outcome::Read, Diz},
        {"ARJSFX.EXE", Outcome::NeedsArchiver, ""}, {"PROGRAM.EXE", Outcome::NotAnArchive, ""},
        {"TEXT.ZIP", Outcome::NotAnArchive, ""},    {"MISSING.ZIP", Outcome::NotAnArchive, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Archive);
        const DescriptionText read = archive::ReadDescription(Dir / row.Archive);
        EXPECT_EQ(read.What, row.Expected);
        EXPECT_EQ(read.Text, row.Text);
    }
}

// The RAR and CAB fixtures hold no description; libarchive reads them to
// the end and says so. A damaged member or archive is told apart.
TEST_F(InProcessDescription, TellsNoDescriptionFromDamage)
{
    for (const char* fixture : {"RAR5_STORED_MANYFILES.RAR", "RAR_COMPRESS_NORMAL.RAR", "CAB_2.CAB"}) {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(archive::ReadDescription(FixturePath(fixture)).What, Outcome::NoDescription);
    }
    if (!Make({"zip", "7zz"}, "src",
              "zip -q -X -9 ../BAD.ZIP FILE_ID.DIZ && 7zz a -bd ../CUT.7Z README.TXT FILE_ID.DIZ >/dev/null"))
        GTEST_SKIP() << "zip and 7zz (package 7zip) are needed";
    // The deflated data of the only member (after a local header of 30
    // bytes and the name), overwritten in the middle.
    std::string zip = ReadFile(Dir.File("BAD.ZIP"));
    for (std::size_t i = 50; i < 70; ++i)
        zip[i] = '\xFF';
    WriteFile(Dir.File("BAD.ZIP"), zip);
    const std::string sevenZip = ReadFile(Dir.File("CUT.7Z"));
    WriteFile(Dir.File("CUT.7Z"), sevenZip.substr(0, sevenZip.size() / 2));
    EXPECT_EQ(archive::ReadDescription(Dir / "BAD.ZIP").What, Outcome::Damaged);
    EXPECT_EQ(archive::ReadDescription(Dir / "CUT.7Z").What, Outcome::Damaged);
}

}  // namespace
