#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiveTypes.h"
#include "platform/DosTime.h"
#include "tests/archive/HeaderBuilders.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveEntry;
using archive::ArchiveType;
using namespace archivetest;

// --- ARJ: main header, then local headers with a first header of the size
// the archiver chose (30 for old versions, 34 or 46 for 2.50 and later).

TEST(ArjReader, NamesAreTheFirstTwelveOfTheLastComponent)
{
    struct Row {
        const char* Stored;
        const char* Listed;
    };
    const Row rows[] = {
        {"README.TXT", "README.TXT"},
        {"DIR/SUB/README.TXT", "README.TXT"},
        {"DIR/LONGFILENAME.TXT", "LONGFILENAME"},
        {"DIR\\FILE.TXT", "DIR\\FILE.TXT"},  // a backslash is an ordinary character
        {"DIR/", ""},
    };
    for (const std::uint8_t firstHeaderSize : {30, 34, 46}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.Stored) + " first header " + std::to_string(firstHeaderSize));
            const std::vector<ArchiveEntry> entries =
                List(ArchiveType::Arj, MakeArj({{row.Stored, 0, 7, 9, 0x1CAC6DA3, firstHeaderSize},
                                                {"NEXT.TXT", 0, 3, 3, 0, firstHeaderSize}}));
            if (*row.Listed == '\0') {
                EXPECT_TRUE(entries.empty());  // the caller stops at an empty name
                continue;
            }
            ASSERT_EQ(entries.size(), 2u);
            // The archiver is given the whole stored path.
            const std::string stored = row.Stored == std::string(row.Listed) ? "" : row.Stored;
            EXPECT_EQ(entries[0], (ArchiveEntry{row.Listed, 9, 0x1CAC6DA3, stored}));
            EXPECT_EQ(entries[1].Name, "NEXT.TXT");
        }
    }
}

TEST(ArjReader, SkipsMainHeaderAndDirectoriesWithoutTheirSizeField)
{
    // A directory has no data after its header, whatever its field at 16 says.
    const std::vector<ArchiveEntry> entries =
        List(ArchiveType::Arj, MakeArj({{"SUB", 3, 0x01000000, 0, 0, 46, false}, {"FILE.TXT", 0, 100, 250, 0, 46}}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "SUB");
    EXPECT_EQ(entries[1], (ArchiveEntry{"FILE.TXT", 250, 0}));
}

TEST(ArjReader, ArchiveWithoutFilesListsNothing)
{
    EXPECT_TRUE(List(ArchiveType::Arj, MakeArj({})).empty());
    Bytes mainOnly = MakeArj({});
    mainOnly.resize(mainOnly.size() - 4);  // not even the end marker
    EXPECT_TRUE(List(ArchiveType::Arj, mainOnly).empty());
}

// --- ZIP local headers.

// The central directory lists what the local headers may not tell: true
// sizes, ZIP64 ones included. The end record is found before a comment, also
// one that holds an end record's signature itself.
TEST(ZipReader, ListsTheCentralDirectoryBeforeAnyComment)
{
    const std::string fakeEnd("PK\x05\x06", 4);
    for (const bool zip64 : {false, true}) {
        const std::uint64_t big = zip64 ? 0x140000000ull : 0xC0000000ull;  // past 4 GiB only with ZIP64
        const std::vector<ZipMember> members = {{"README.TXT", 5, 0x1CAC6DA3, "hello"},
                                                {"dir/a-rather-long-name.txt", big, 0x00210000, "x"},
                                                {"EMPTY", 0, 0, ""}};
        const std::vector<ArchiveEntry> expected = {{"README.TXT", 5, 0x1CAC6DA3},
                                                    {"dir/a-rather", big, 0x00210000, "dir/a-rather-long-name.txt"},
                                                    {"EMPTY", 0, 0}};
        for (const std::string& comment : {std::string(), std::string(65535, 'c'), fakeEnd + std::string(30, 'c')}) {
            SCOPED_TRACE(std::to_string(zip64) + " comment " + std::to_string(comment.size()));
            EXPECT_EQ(List(ArchiveType::Zip, MakeZip(members, comment, zip64)), expected);
        }
    }
    EXPECT_TRUE(List(ArchiveType::Zip, MakeZip({})).empty());
}

// An end record whose directory is not there (the last volume of a spanned
// set, a damaged upload) leaves the walk of the local headers; a ZIP64 size
// that leads past the end of the file ends that walk.
TEST(ZipReader, LocalHeadersServeWhereTheCentralDirectoryIsMissing)
{
    Bytes zip = MakeZip({{"ONE.TXT", 1, 0, "1"}, {"TWO.TXT", 1, 0, "2"}});
    PutLe32At(zip, zip.size() - 6, 0x7FFFFFF0u);  // the directory's offset
    EXPECT_EQ(List(ArchiveType::Zip, zip), (std::vector<ArchiveEntry>{{"ONE.TXT", 1, 0}, {"TWO.TXT", 1, 0}}));

    Bytes huge;
    PutZipHeader(huge, "BIG.BIN", 0, 0,
                 std::string("\x01\x00\x10\x00"
                             "\x00\x00\x00\x00\x00\x00\x00\x80"
                             "\x00\x00\x00\x00\x00\x00\x00\x80",
                             20));
    PutLe32At(huge, 18, 0xFFFFFFFFu);
    PutLe32At(huge, 22, 0xFFFFFFFFu);
    PutZipHeader(huge, "NEVER.TXT", 0, 0);
    EXPECT_EQ(List(ArchiveType::Zip, huge), (std::vector<ArchiveEntry>{{"BIG.BIN", 0x8000000000000000ull, 0}}));

    // A compressed size that rounds the next header's offset past zero back
    // into the file would walk the same headers for ever.
    Bytes wrapping;
    PutZipHeader(wrapping, "LOOP.BIN", 0, 0,
                 std::string("\x01\x00\x10\x00"
                             "\x00\x00\x00\x00\x00\x00\x00\x00"
                             "\xC6\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
                             20));
    PutLe32At(wrapping, 18, 0xFFFFFFFFu);
    PutLe32At(wrapping, 22, 0xFFFFFFFFu);
    EXPECT_EQ(List(ArchiveType::Zip, wrapping), (std::vector<ArchiveEntry>{{"LOOP.BIN", 0, 0}}));
}

// A ZIP64 end record whose directory offset lies near the top of the 64-bit
// range: the directory is found by its size, just before the record.
TEST(ZipReader, WildZip64OffsetFallsBackToTheDirectorySize)
{
    Bytes zip = MakeZip({{"ONE.TXT", 1, 0, "1"}}, "", true);
    const std::size_t record = zip.size() - 22 - 20 - 56;
    PutLe32At(zip, record + 48, 0xFFFFFFF0u);
    PutLe32At(zip, record + 52, 0xFFFFFFFFu);
    EXPECT_EQ(List(ArchiveType::Zip, zip), (std::vector<ArchiveEntry>{{"ONE.TXT", 1, 0}}));
}

// Without a central directory (a truncated upload) the local headers are
// walked, up to the first header that is not a local one.
TEST(ZipReader, LongNamesAreCutAndTheNextHeaderFound)
{
    Bytes zip;
    PutZipHeader(zip, "TWENTYCHARACTERS.TXT", 40, 0x2A4320A3, "EXTRA");
    PutZipHeader(zip, "dir/sub/file.txt", 0, 0x00210000);
    PutZipHeader(zip, "LAST.TXT", 1, 0);
    PutText(zip, "PK\x01\x02");  // a central directory entry, cut short
    PutLe16(zip, 0x0314);
    zip.resize(zip.size() + 60, 'n');
    const std::vector<ArchiveEntry> expected = {{"TWENTYCHARAC", 40, 0x2A4320A3, "TWENTYCHARACTERS.TXT"},
                                                {"dir/sub/file", 0, 0x00210000, "dir/sub/file.txt"},
                                                {"LAST.TXT", 1, 0}};
    EXPECT_EQ(List(ArchiveType::Zip, zip), expected);
}

TEST(ZipReader, ZeroByteEndsTheNameAndTheNextHeaderIsFound)
{
    Bytes zip;
    PutZipHeader(zip, std::string_view("AB\0", 3), 0, 0x12345678);
    PutZipHeader(zip, "NEXT.TXT", 5, 0x00210000);
    const std::vector<ArchiveEntry> expected = {{"AB", 0, 0x12345678}, {"NEXT.TXT", 5, 0x00210000}};
    EXPECT_EQ(List(ArchiveType::Zip, zip), expected);
}

TEST(ZipReader, ShortHeaderOrNameEndsTheListing)
{
    Bytes zip;
    PutZipHeader(zip, "ONE.TXT", 3, 0);
    Bytes cutInHeader = zip;
    PutZipHeader(cutInHeader, "TWO.TXT", 0, 0);
    Bytes cutInName = cutInHeader;
    cutInHeader.resize(zip.size() + 20);
    cutInName.resize(zip.size() + 33);
    EXPECT_EQ(List(ArchiveType::Zip, cutInHeader).size(), 1u);
    EXPECT_EQ(List(ArchiveType::Zip, cutInName).size(), 1u);
    EXPECT_TRUE(List(ArchiveType::Zip, {}).empty());
}

// --- ZOO directory chain.

TEST(ZooReader, TypeZeroEntryEndsTheChainWhateverItsNextPosition)
{
    Bytes zoo = MakeZooArchive({{"ONE.TXT", "1", 0x0021, 0}, {"A/TWO.TXT", "22", 0x0021, 2}});
    const std::size_t terminator = zoo.size() - 51;
    PutLe32At(zoo, terminator + 6, 34);  // pointing back to the first entry
    const std::vector<ArchiveEntry> expected = {{"ONE.TXT", 1, 0x00210000}, {"TWO.TXT", 2, 0x00210002}};
    EXPECT_EQ(List(ArchiveType::Zoo, zoo), expected);
}

TEST(ZooReader, ChainThatDoesNotMoveForwardEnds)
{
    const Bytes base = MakeZooArchive({{"ONE.TXT", "1", 0, 0}, {"TWO.TXT", "2", 0, 0}, {"THREE.TXT", "3", 0, 0}});
    const std::size_t second = 34 + 51 + 1;
    struct Row {
        const char* What;
        std::uint32_t SecondNext;
        std::size_t Listed;
    };
    const Row rows[] = {
        {"loop to itself", static_cast<std::uint32_t>(second), 2},
        {"back to the first", 34, 2},
        {"next at zero", 0, 2},
        {"beyond the end", 0x7FFFFFF0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        Bytes zoo = base;
        PutLe32At(zoo, second + 6, row.SecondNext);
        EXPECT_EQ(List(ArchiveType::Zoo, zoo).size(), row.Listed);
    }
    EXPECT_EQ(List(ArchiveType::Zoo, base).size(), 3u);
}

// Names a ZIP declares UTF-8 (the flag of 7-Zip and others), or that a
// Unix archiver wrote in UTF-8, are marked so; a DOS archiver's names are
// code page 437 whatever their bytes.
TEST(ZipReader, TellsUtf8NamesFromCodePageOnes)
{
    struct Row {
        std::string Name;
        std::uint8_t Host;  // the high byte of "version made by"
        bool Flag;
        bool Utf8;
    };
    const Row rows[] = {
        {"caf\xC3\xA9.txt", 3, false, true}, {"caf\xC3\xA9.txt", 0, false, false},
        {"caf\xC3\xA9.txt", 0, true, true},  {"caf\x82.txt", 3, false, false},
        {"README.TXT", 3, false, false},     {"dir/\xE3\x83\x86.txt", 19, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name + " host " + std::to_string(row.Host));
        Bytes zip = MakeZip({{row.Name, 1, 0, "x"}});
        const std::size_t central = 30 + row.Name.size() + 1;
        ASSERT_EQ(zip[central + 2], 1);  // "PK\x01\x02"
        zip[central + 5] = row.Host;
        if (row.Flag)
            zip[central + 9] |= 0x08;
        const std::vector<ArchiveEntry> entries = List(ArchiveType::Zip, zip);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Utf8Name, row.Utf8);
        EXPECT_EQ(entries[0].ArchiverName(), row.Name);
    }
}

// --- LZH level-0 headers.

TEST(LzhReader, ListsStoredPathsWithBackslashesCutToTwelve)
{
    Bytes lzh;
    PutLzhHeader(lzh, "DIR\\SUB/README.TXT", 10, 0x1CAC6DA3);
    PutLzhHeader(lzh, "A.TXT", 0, 0);
    Bytes ended = lzh;
    ended.push_back(0);  // the end marker
    PutLzhHeader(ended, "AFTER.TXT", 1, 0);
    const std::vector<ArchiveEntry> expected = {{"DIR\\SUB\\READ", 10, 0x1CAC6DA3, "DIR/SUB/README.TXT"},
                                                {"A.TXT", 0, 0}};
    EXPECT_EQ(List(ArchiveType::Lzh, lzh), expected);
    EXPECT_EQ(List(ArchiveType::Lzh, ended), expected);
}

// Levels 1 and 3 keep the directory in an extension of its own; directory
// entries are listed, and the listing goes on after them.
TEST(LzhReader, ListsDirectoriesAndFilesWithTheirDirectoryAtLevelsOneAndThree)
{
    Bytes lzh;
    PutLzhLevelOneHeader(lzh, "-lhd-", "SUB\xFF", "", 0, 0x00210000);
    PutLzhLevelOneHeader(lzh, "-lh5-", "SUB\xFF", "README.TXT", 10, 0x1CAC6DA3);
    PutLzhLevelThreeHeader(lzh,
                           "SUB\xFF"
                           "DEEP\xFF",
                           "A.TXT", 4, 0);
    PutLzhLevelOneHeader(lzh, "-lh0-", "", "TOP.TXT", 3, 0);
    lzh.push_back(0);
    const std::vector<ArchiveEntry> expected = {{"SUB\\", 0, 0x00210000, "SUB/"},
                                                {"SUB\\README.T", 10, 0x1CAC6DA3, "SUB/README.TXT"},
                                                {"SUB\\DEEP\\A.T", 4, platform::PackedTimeOf(0), "SUB/DEEP/A.TXT"},
                                                {"TOP.TXT", 3, 0}};
    EXPECT_EQ(List(ArchiveType::Lzh, lzh), expected);
}

TEST(LzhReader, ReadsLevelTwoHeadersOfAnySize)
{
    Bytes lzh;
    PutLzhLevelTwoHeader(lzh, "FIRST.TXT", 3, 0, 48);
    PutLzhLevelTwoHeader(lzh, "A_LONGER_NAME.TXT", 0, 0, 256);  // the size's low byte is 0
    PutLzhHeader(lzh, "LEVEL0.TXT", 1, 0x00210000);
    lzh.push_back(0);
    const std::vector<ArchiveEntry> entries = List(ArchiveType::Lzh, lzh);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "FIRST.TXT");
    EXPECT_EQ(entries[0].Size, 3u);
    EXPECT_EQ(entries[1].Name, "A_LONGER_NAM");
    EXPECT_EQ(entries[2], (ArchiveEntry{"LEVEL0.TXT", 1, 0x00210000}));
}

// A level-2 header (level 3 with `wide`: 32-bit size fields and a word
// size of 4) holding `name` and, before it, the extensions of `extra`
// (each given as its type and data), followed by `dataSize` bytes. With
// `shortBy` the declared header size is that much less than it takes, as
// OS-9 LHa writes it.
Bytes LzhHeaderWith(std::string_view name, std::uint32_t size32,
                    const std::vector<std::pair<std::uint8_t, Bytes>>& extra, std::size_t dataSize,
                    std::size_t shortBy = 0, bool wide = false)
{
    const std::size_t width = wide ? 4 : 2;
    Bytes header;
    PutLe16(header, wide ? 4 : 0);  // the size, filled in below (level 3: the word size)
    PutText(header, "-lh0-");
    PutLe32(header, static_cast<std::uint32_t>(dataSize));
    PutLe32(header, size32);
    PutLe32(header, 0);
    header.push_back(0x20);
    header.push_back(wide ? 3 : 2);
    PutLe16(header, 0);  // CRC
    header.push_back('9');
    if (wide)
        PutLe32(header, 0);  // level 3's header size, filled in below
    auto putSize = [&](std::size_t size) {
        wide ? PutLe32(header, static_cast<std::uint32_t>(size)) : PutLe16(header, static_cast<std::uint16_t>(size));
    };
    std::vector<std::pair<std::uint8_t, Bytes>> extensions = extra;
    extensions.push_back({0x01, Bytes(name.begin(), name.end())});
    for (const auto& [type, data] : extensions) {
        putSize(1 + data.size() + width);
        header.push_back(type);
        header.insert(header.end(), data.begin(), data.end());
    }
    putSize(0);
    if (wide)
        PutLe32At(header, 24, static_cast<std::uint32_t>(header.size()));
    else
        header[0] = static_cast<std::uint8_t>(header.size() - shortBy),
        header[1] = static_cast<std::uint8_t>((header.size() - shortBy) >> 8);
    header.resize(header.size() + dataSize, 'd');
    return header;
}

Bytes Sizes64(std::uint64_t packed, std::uint64_t original)
{
    Bytes data;
    PutLe32(data, static_cast<std::uint32_t>(packed));
    PutLe32(data, static_cast<std::uint32_t>(packed >> 32));
    PutLe32(data, static_cast<std::uint32_t>(original));
    PutLe32(data, static_cast<std::uint32_t>(original >> 32));
    return data;
}

// A 64-bit packed size that would carry the walk past the end of the
// numbers ends the listing at that header, which is not listed.
TEST(LzhReader, EndsAtAHeaderWhoseSizeCarriesTheWalkPastAnyFile)
{
    Bytes lzh = LzhHeaderWith("FIRST.TXT", 1, {}, 1);
    const Bytes wraps = LzhHeaderWith("WRAPS.DAT", 0, {{0x42, Sizes64(~std::uint64_t{0} - 8, 1)}}, 0);
    lzh.insert(lzh.end(), wraps.begin(), wraps.end());
    PutLzhHeader(lzh, "AFTER.TXT", 1, 0x00210000);
    const std::vector<ArchiveEntry> expected = {{"FIRST.TXT", 1, platform::PackedTimeOf(0)}};
    EXPECT_EQ(List(ArchiveType::Lzh, lzh), expected);
}

// OS-9 LHa's level-2 headers declare two bytes fewer than they take; the
// extension 0x42 holds 64-bit sizes, which also say where the next header
// lies, at level 2 and at level 3.
TEST(LzhReader, ReadsOs9HeaderSizesAndSixtyFourBitSizes)
{
    constexpr std::uint64_t FiveGiB = 5ull << 30;
    Bytes lzh = LzhHeaderWith("OS9.TXT", 3, {}, 3, 2);
    const Bytes second = LzhHeaderWith("OS9-TOO.TXT", 7, {{0x7F, Bytes(5, 0)}}, 7, 2);
    lzh.insert(lzh.end(), second.begin(), second.end());
    const Bytes huge = LzhHeaderWith("HUGE.DAT", static_cast<std::uint32_t>(FiveGiB), {{0x42, Sizes64(4, FiveGiB)}}, 4);
    lzh.insert(lzh.end(), huge.begin(), huge.end());
    const Bytes wide = LzhHeaderWith("WIDE.DAT", 0, {{0x42, Sizes64(6, FiveGiB + 1)}}, 6, 0, true);
    lzh.insert(lzh.end(), wide.begin(), wide.end());
    PutLzhHeader(lzh, "AFTER.TXT", 1, 0x00210000);
    lzh.push_back(0);
    const std::uint32_t epoch = platform::PackedTimeOf(0);
    const std::vector<ArchiveEntry> expected = {{"OS9.TXT", 3, epoch},
                                                {"OS9-TOO.TXT", 7, epoch},
                                                {"HUGE.DAT", FiveGiB, epoch},
                                                {"WIDE.DAT", FiveGiB + 1, epoch},
                                                {"AFTER.TXT", 1, 0x00210000}};
    EXPECT_EQ(List(ArchiveType::Lzh, lzh), expected);
    // And the OS-9 archive is LZH by its header.
    karvo::test::TempDir dir;
    WriteFile(dir.File("OS9.LHA"), lzh);
    archive::ArchiveDirectory directory;
    EXPECT_TRUE(directory.Open(dir.File("OS9.LHA")));
    EXPECT_EQ(directory.Identity().Type(), ArchiveType::Lzh);
}

// --- ARC member headers.

TEST(ArcReader, MethodZeroEndsAndShortReadsEndTheListing)
{
    Bytes arc;
    PutArcHeader(arc, 2, "README.TXT", 70000, 0x1CAC6DA3);
    PutArcHeader(arc, 8, "SUB/X.TXT", 0, 0);
    Bytes ended = arc;
    PutArcHeader(ended, 0, "", 0, 0);
    PutArcHeader(ended, 2, "AFTER.TXT", 0, 0);
    const std::vector<ArchiveEntry> expected = {{"README.TXT", 70000, 0x1CAC6DA3}, {"X.TXT", 0, 0}};
    EXPECT_EQ(List(ArchiveType::Arc, ended), expected);
    EXPECT_EQ(List(ArchiveType::Arc, arc), expected);  // no end marker at all
    Bytes cut = arc;
    cut.resize(29 + 70000 + 1);  // the next header's method byte is missing, so zero
    EXPECT_EQ(List(ArchiveType::Arc, cut).size(), 1u);
}

}  // namespace
