#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiveTypes.h"
#include "tests/archive/TestSupport.h"

namespace {

using archive::ArchiveEntry;
using archive::ArchiveType;
using namespace archive_test;

std::vector<ArchiveEntry> ListFile(ArchiveType type, const std::string& path)
{
    std::unique_ptr<archive::ArchiveReader> reader = archive::MakeArchiveReader(type);
    EXPECT_TRUE(reader->Open(path));
    std::vector<ArchiveEntry> entries;
    ArchiveEntry entry;
    reader->First(entry);
    // A reader that failed to end would be stopped here, and the test fail.
    while (!entry.Name.empty() && entries.size() < 1000) {
        entries.push_back(entry);
        entry = ArchiveEntry{};
        reader->Next(entry);
    }
    return entries;
}

std::vector<ArchiveEntry> List(ArchiveType type, const Bytes& content)
{
    TempDir dir;
    WriteFile(dir.File("ARCHIVE"), content);
    return ListFile(type, dir.File("ARCHIVE"));
}

// --- ARJ: main header, then local headers with a first header of the size
// the archiver chose (30 for old versions, 34 or 46 for 2.50 and later).

struct ArjMember {
    std::string Name;
    std::uint8_t FileType = 0;
    std::uint32_t CompressedField = 0;   // the field at 16; data of that many bytes follows unless told otherwise
    std::uint32_t OriginalSize = 0;
    std::uint32_t Time = 0;
    std::uint8_t FirstHeaderSize = 30;
    bool WriteData = true;
};

void PutArjHeader(Bytes& out, const ArjMember& member)
{
    Bytes basic;
    basic.push_back(member.FirstHeaderSize);
    basic.push_back(11);             // archiver version
    basic.push_back(1);              // version needed
    basic.push_back(0);              // host: MS-DOS
    basic.push_back(0);              // flags
    basic.push_back(0);              // method: stored
    basic.push_back(member.FileType);
    basic.push_back(0);
    PutLe32(basic, member.Time);
    PutLe32(basic, member.CompressedField);
    PutLe32(basic, member.OriginalSize);
    basic.resize(member.FirstHeaderSize, 0);   // CRC, file spec position, modes, extra data
    PutText(basic, member.Name);
    basic.push_back(0);
    basic.push_back(0);              // empty comment
    out.push_back(0x60);
    out.push_back(0xEA);
    PutLe16(out, static_cast<std::uint16_t>(basic.size()));
    out.insert(out.end(), basic.begin(), basic.end());
    PutLe32(out, 0);                 // header CRC
    PutLe16(out, 0);                 // no extended header
    if (member.WriteData)
        out.resize(out.size() + member.CompressedField, 'd');
}

Bytes MakeArj(const std::vector<ArjMember>& members)
{
    Bytes out;
    // The main header's field at 16 holds a date, not a size.
    PutArjHeader(out, {"T.ARJ", 2, 0x5A5A5A5A, 0, 0x2A432A43, 34, false});
    for (const ArjMember& member : members)
        PutArjHeader(out, member);
    out.push_back(0x60);
    out.push_back(0xEA);
    PutLe16(out, 0);
    return out;
}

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
        {"DIR\\FILE.TXT", "DIR\\FILE.TXT"},   // a backslash is an ordinary character
        {"DIR/", ""},
    };
    for (const std::uint8_t firstHeaderSize : {30, 34, 46}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.Stored) + " first header " + std::to_string(firstHeaderSize));
            const std::vector<ArchiveEntry> entries =
                List(ArchiveType::Arj, MakeArj({{row.Stored, 0, 7, 9, 0x1CAC6DA3, firstHeaderSize},
                                                {"NEXT.TXT", 0, 3, 3, 0, firstHeaderSize}}));
            if (*row.Listed == '\0') {
                EXPECT_TRUE(entries.empty());   // the caller stops at an empty name
                continue;
            }
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0], (ArchiveEntry{row.Listed, 9, 0x1CAC6DA3}));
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
    mainOnly.resize(mainOnly.size() - 4);   // not even the end marker
    EXPECT_TRUE(List(ArchiveType::Arj, mainOnly).empty());
}

// --- ZIP local headers.

void PutZipHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time, std::string_view extra = "")
{
    PutText(out, "PK\x03\x04");
    PutLe16(out, 10);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, static_cast<std::uint16_t>(time));
    PutLe16(out, static_cast<std::uint16_t>(time >> 16));
    PutLe32(out, 0);
    PutLe32(out, size);   // compressed = original: stored
    PutLe32(out, size);
    PutLe16(out, static_cast<std::uint16_t>(name.size()));
    PutLe16(out, static_cast<std::uint16_t>(extra.size()));
    PutText(out, name);
    PutText(out, extra);
    out.resize(out.size() + size, 'z');
}

TEST(ZipReader, LongNamesAreCutAndTheNextHeaderFound)
{
    Bytes zip;
    PutZipHeader(zip, "TWENTYCHARACTERS.TXT", 40, 0x2A4320A3, "EXTRA");
    PutZipHeader(zip, "dir/sub/file.txt", 0, 0x00210000);
    PutZipHeader(zip, "LAST.TXT", 1, 0);
    PutText(zip, "PK\x01\x02");   // a central directory entry reads as a name length of 0
    zip.resize(zip.size() + 60, 0);
    const std::vector<ArchiveEntry> expected = {
        {"TWENTYCHARAC", 40, 0x2A4320A3}, {"dir/sub/file", 0, 0x00210000}, {"LAST.TXT", 1, 0}};
    EXPECT_EQ(List(ArchiveType::Zip, zip), expected);
}

TEST(ZipReader, ZeroByteEndsTheNameAndReadingGoesOnAfterIt)
{
    Bytes zip;
    PutZipHeader(zip, std::string_view("AB\0", 3), 0, 0x12345678);
    PutZipHeader(zip, "NEXT.TXT", 5, 0x00210000);
    const std::vector<ArchiveEntry> expected = {{"AB", 0, 0}, {"NEXT.TXT", 5, 0x00210000}};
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
    PutLe32At(zoo, terminator + 6, 34);   // pointing back to the first entry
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

// --- LZH level-0 headers.

void PutLzhHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time)
{
    Bytes header;
    PutText(header, "-lh0-");
    PutLe32(header, size);
    PutLe32(header, size);
    PutLe32(header, time);
    header.push_back(0x20);   // attribute
    header.push_back(0);      // header level 0
    header.push_back(static_cast<std::uint8_t>(name.size()));
    PutText(header, name);
    PutLe16(header, 0);       // CRC
    out.push_back(static_cast<std::uint8_t>(header.size()));
    out.push_back(0);         // header checksum
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + size, 'l');
}

TEST(LzhReader, ListsStoredNamesAsTheyAreCutToTwelve)
{
    Bytes lzh;
    PutLzhHeader(lzh, "DIR\\SUB/README.TXT", 10, 0x1CAC6DA3);
    PutLzhHeader(lzh, "A.TXT", 0, 0);
    Bytes ended = lzh;
    ended.push_back(0);   // the end marker
    PutLzhHeader(ended, "AFTER.TXT", 1, 0);
    const std::vector<ArchiveEntry> expected = {{"DIR\\SUB/READ", 10, 0x1CAC6DA3}, {"A.TXT", 0, 0}};
    EXPECT_EQ(List(ArchiveType::Lzh, lzh), expected);
    EXPECT_EQ(List(ArchiveType::Lzh, ended), expected);
}

// A level-2 header: 16-bit header size, UNIX time, the name in an extension
// (here first a padding extension, to bring the header to `headerSize`).
void PutLzhLevelTwoHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t unixTime,
                          std::size_t headerSize)
{
    const std::size_t padding = headerSize - 26 - (3 + name.size()) - 3;
    PutLe16(out, static_cast<std::uint16_t>(headerSize));
    PutText(out, "-lh0-");
    PutLe32(out, size);
    PutLe32(out, size);
    PutLe32(out, unixTime);
    out.push_back(0x20);
    out.push_back(2);
    PutLe16(out, 0);          // CRC
    out.push_back('U');
    PutLe16(out, static_cast<std::uint16_t>(3 + padding));
    out.push_back(0x7F);      // an extension the reader does not know
    out.resize(out.size() + padding, 0);
    PutLe16(out, static_cast<std::uint16_t>(3 + name.size()));
    out.push_back(0x01);      // the file name
    PutText(out, name);
    PutLe16(out, 0);
    out.resize(out.size() + size, 'l');
}

TEST(LzhReader, ReadsLevelTwoHeadersOfAnySize)
{
    Bytes lzh;
    PutLzhLevelTwoHeader(lzh, "FIRST.TXT", 3, 0, 48);
    PutLzhLevelTwoHeader(lzh, "A_LONGER_NAME.TXT", 0, 0, 256);   // the size's low byte is 0
    PutLzhHeader(lzh, "LEVEL0.TXT", 1, 0x00210000);
    lzh.push_back(0);
    const std::vector<ArchiveEntry> entries = List(ArchiveType::Lzh, lzh);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "FIRST.TXT");
    EXPECT_EQ(entries[0].Size, 3u);
    EXPECT_EQ(entries[1].Name, "A_LONGER_NAM");
    EXPECT_EQ(entries[2], (ArchiveEntry{"LEVEL0.TXT", 1, 0x00210000}));
}

// --- ARC member headers.

void PutArcHeader(Bytes& out, std::uint8_t method, std::string_view name, std::uint32_t size, std::uint32_t time)
{
    out.push_back(0x1A);
    out.push_back(method);
    const std::size_t nameStart = out.size();
    PutText(out, name.substr(0, 12));
    out.resize(nameStart + 13, 0);
    PutLe32(out, size);   // compressed
    PutLe16(out, static_cast<std::uint16_t>(time >> 16));
    PutLe16(out, static_cast<std::uint16_t>(time));
    PutLe16(out, 0);      // CRC
    PutLe32(out, size);   // original
    out.resize(out.size() + size, 'a');
}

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
    EXPECT_EQ(List(ArchiveType::Arc, arc), expected);   // no end marker at all
    Bytes cut = arc;
    cut.resize(29 + 70000 + 1);   // the next header's method byte is missing, so zero
    EXPECT_EQ(List(ArchiveType::Arc, cut).size(), 1u);
}

// --- Every reader on damaged input.

TEST(ArchiveReaders, TruncatedArchivesEndWithoutFault)
{
    Bytes zip, lzh, arc;
    PutZipHeader(zip, "A.TXT", 100, 0);
    PutZipHeader(zip, "B.TXT", 100, 0);
    PutLzhHeader(lzh, "A.TXT", 100, 0);
    PutLzhHeader(lzh, "B.TXT", 100, 0);
    PutArcHeader(arc, 2, "A.TXT", 100, 0);
    PutArcHeader(arc, 2, "B.TXT", 100, 0);
    const std::vector<std::pair<ArchiveType, Bytes>> archives = {
        {ArchiveType::Arj, MakeArj({{"A.TXT", 0, 100, 100, 0}, {"B.TXT", 0, 100, 100, 0}})},
        {ArchiveType::Zip, zip},
        {ArchiveType::Zoo, MakeZooArchive({{"A.TXT", std::string(100, 'x'), 0, 0}, {"B.TXT", "y", 0, 0}})},
        {ArchiveType::Lzh, lzh},
        {ArchiveType::Arc, arc},
    };
    for (const auto& [type, whole] : archives) {
        for (std::size_t length = 0; length < whole.size(); length += 7) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " cut at " + std::to_string(length));
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_LE(List(type, cut).size(), 2u);
        }
        EXPECT_EQ(List(type, whole).size(), 2u);
    }
}

TEST(ArchiveReaders, ReadFaultThrowsArchiveIoError)
{
    // Reading a process's own memory at address 0 is refused with EIO.
    std::unique_ptr<archive::ArchiveReader> reader = archive::MakeArchiveReader(ArchiveType::Arc);
    if (!reader->Open("/proc/self/mem"))
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    ArchiveEntry entry;
    EXPECT_THROW(reader->First(entry), archive::ArchiveIoError);
}

// --- ArchiveDirectory.

TEST(ArchiveDirectory, OpensOnlyExistingKnownArchives)
{
    TempDir dir;
    Bytes zip;
    PutZipHeader(zip, "A.TXT", 1, 0);
    WriteFile(dir.File("GOOD.ZIP"), zip);
    WriteFile(dir.File("TEXT.ZIP"), "not an archive");
    archive::ArchiveDirectory directory;
    ArchiveEntry entry{"stale", 1, 2};
    directory.First(entry);
    EXPECT_EQ(entry, ArchiveEntry{});   // cleared although nothing is open

    EXPECT_FALSE(directory.Open(dir.File("MISSING.ZIP")));
    EXPECT_FALSE(directory.Open(dir.File("TEXT.ZIP")));
    EXPECT_FALSE(directory.Open(dir.Path().string()));
    EXPECT_EQ(directory.Name(), dir.Path().string());
    EXPECT_FALSE(directory.HasReader());

    ASSERT_TRUE(directory.Open(dir.File("good.zip")));
    entry = {"stale", 1, 2};
    directory.First(entry);
    EXPECT_EQ(entry, (ArchiveEntry{"A.TXT", 1, 0}));
    directory.Next(entry);
    EXPECT_EQ(entry, ArchiveEntry{});

    EXPECT_FALSE(directory.Open(dir.File("TEXT.ZIP")));   // the old reader is gone
    directory.Next(entry);
    EXPECT_EQ(entry, ArchiveEntry{});
}

}  // namespace
