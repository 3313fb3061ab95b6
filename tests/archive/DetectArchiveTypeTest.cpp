#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveTypes.h"
#include "archive/DetectArchiveType.h"
#include "tests/archive/HeaderBuilders.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveFormat;
using archive::ArchiveType;
using archive::DetectArchiveType;
using namespace archivetest;
using karvo::test::TempDir;
using namespace std::string_literals;

Bytes AsBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Joined(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A program in front of an archive: "MZ", then code that holds what a real
// stub holds, the method ids and ARJ's signature among its strings.
Bytes Stub(std::size_t size)
{
    Bytes stub = AsBytes("MZ");
    const std::string text = "-lh5- \x60\xEA\x20\x00 LHa's SFX -lh0-";
    std::uint32_t seed = 7;
    while (stub.size() < size) {
        seed = seed * 1103515245 + 12345;
        if (seed % 97 == 0)
            stub.insert(stub.end(), text.begin(), text.end());
        else
            stub.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    stub.resize(size);
    return stub;
}

// Each first-byte case with and without a consistent header behind it;
// the name decides only whether a program is searched.
TEST(DetectArchiveType, TellsEachFormatByItsFirstBytesAndHeader)
{
    Bytes lzhFourCharacters, lzhOneCharacter, lzhLevelTwo, lzhCut, arc, zip;
    PutLzhHeader(lzhFourCharacters, "A.GZ", 3, 0);                  // level 0: header size 0x1A
    PutLzhLevelOneHeader(lzhOneCharacter, "-lh0-", "", "B", 3, 0);  // level 1: header size 0x1A
    PutLzhLevelTwoHeader(lzhLevelTwo, "README.TXT", 3, 0, 48);
    PutLzhHeader(lzhCut, "NAME.TXT", 3, 0);
    lzhCut[0] = 0x1A;  // too small to hold the name
    PutArcHeader(arc, 2, "README.TXT", 3, 0);
    PutZipHeader(zip, "A.TXT", 1, 0);
    Bytes tar(1024, 0);
    std::copy_n("ustar", 5, tar.begin() + 257);
    struct Row {
        const char* Name;
        Bytes Content;
        ArchiveType Expected;
    };
    const Row rows[] = {
        {"A.ARJ", AsBytes("\x60\xEA\x29\x00"s), ArchiveType::Arj},
        {"A.ZIP", zip, ArchiveType::Zip},
        {"P.ZIP", AsBytes("P"), ArchiveType::None},      // one byte is not a signature
        {"PKZOO.ARJ", AsBytes("PK"), ArchiveType::Zip},  // content decides, not the name
        {"A.ARC", arc, ArchiveType::Arc},
        {"EMPTY.ARC", AsBytes("\x1A\x00"s), ArchiveType::Arc},
        {"X.LZH", AsBytes("\x1A\x02NAME"s), ArchiveType::None},  // 0x1A without an ARC header
        {"FOUR.LZH", lzhFourCharacters, ArchiveType::Lzh},       // 0x1A, yet LZH
        {"ONE.LZH", lzhOneCharacter, ArchiveType::Lzh},
        {"TWO.LHA", lzhLevelTwo, ArchiveType::Lzh},
        {"FOUR.LZS", lzhFourCharacters, ArchiveType::Lzh},
        {"FOUR.DAT", lzhFourCharacters, ArchiveType::Lzh},
        {"CUT.LZH", lzhCut, ArchiveType::None},
        {"PROGRAM.LZH", Stub(3000), ArchiveType::None},  // a renamed program lists no garbage
        {"b.lzh", AsBytes("anything"), ArchiveType::None},
        {"A.ZOO", AsBytes("ZOO 2.10 Archive."), ArchiveType::Zoo},
        {"ZO.ZOO", AsBytes("ZO"), ArchiveType::None},
        {"A.RAR", AsBytes("Rar!\x1A\x07\x00\xCF\x90"s), ArchiveType::Rar},
        {"A5.RAR", AsBytes("Rar!\x1A\x07\x01\x00\x33"s), ArchiveType::Rar},
        {"B.RAR", AsBytes("Rar!\x1A\x07\x02"s), ArchiveType::None},
        {"A.7Z", AsBytes("7z\xBC\xAF\x27\x1C\x00\x04"s), ArchiveType::SevenZip},
        {"A.CAB", AsBytes("MSCF\x00\x00\x00\x00\x40\x00"s), ArchiveType::Cab},
        {"B.CAB", AsBytes("MSCF\x01\x00\x00\x00"s), ArchiveType::None},
        {"A.TAR", tar, ArchiveType::Tar},
        {"NOT.TAR", Bytes(1024, 0), ArchiveType::None},
        {"A.GZ", AsBytes("\x1F\x8B\x08\x00 not really gzip"s), ArchiveType::None},
        {"EMPTY.LZH", Bytes{}, ArchiveType::None},
        {"TEXT.TXT", AsBytes("plain text"), ArchiveType::None},
        {"PROGRAM.EXE", Stub(5000), ArchiveType::None},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        WriteFile(dir.File(row.Name), row.Content);
        EXPECT_EQ(DetectArchiveType(dir.File(row.Name)), row.Expected);
    }
}

// A program holding an archive: the first LZH or ARJ header within its
// first 64 KiB (told from the stub's code by its checksum), or a ZIP found
// from its end record, whatever the stub's size.
TEST(DetectArchiveType, FindsTheArchiveOfASelfExtractingProgram)
{
    Bytes lzh, arcInside;
    PutLzhLevelOneHeader(lzh, "-lh5-", "", "FILE_ID.DIZ", 10, 0);
    lzh.push_back(0);
    const Bytes arj = MakeArj({{"FILE_ID.DIZ", 0, 10, 10, 0}});
    const Bytes zip = MakeZip({{"FILE_ID.DIZ", 10, 0, "0123456789"}});
    struct Row {
        const char* Name;
        std::size_t StubSize;
        Bytes Archive;
        ArchiveFormat Expected;
    };
    const Row rows[] = {
        {"L.EXE", 2, lzh, {ArchiveType::Lzh, 2, true}},
        {"L.COM", 1500, lzh, {ArchiveType::Lzh, 1500, true}},
        {"L.EXE", 40000, lzh, {ArchiveType::Lzh, 40000, true}},
        {"L.EXE", 65535, lzh, {ArchiveType::Lzh, 65535, true}},
        {"L.EXE", 70000, lzh, {ArchiveType::None, 0, false}},  // past the search
        {"A.EXE", 3000, arj, {ArchiveType::Arj, 3000, true}},
        {"A.exe", 60000, arj, {ArchiveType::Arj, 60000, true}},
        {"Z.EXE", 200, zip, {ArchiveType::Zip, 0, true}},
        {"Z.EXE", 200000, zip, {ArchiveType::Zip, 0, true}},  // found from the end
        {"Z.BIN", 5000, zip, {ArchiveType::Zip, 0, true}},    // "MZ" says program
        {"T.EXE", 5000, AsBytes("just data at the end"), {ArchiveType::None, 0, false}},
    };
    TempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + " behind " + std::to_string(row.StubSize));
        WriteFile(dir.File(row.Name), Joined(Stub(row.StubSize), row.Archive));
        archive::ArchiveFile file = archive::ArchiveFile::Open(dir.File(row.Name));
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Identified().Format, row.Expected);
    }
}

TEST(DetectArchiveType, NothingToOpenIsNone)
{
    TempDir dir;
    EXPECT_EQ(DetectArchiveType(""), ArchiveType::None);
    EXPECT_EQ(DetectArchiveType(dir.File("MISSING.LZH")), ArchiveType::None);
    std::filesystem::create_directory(dir.Path() / "D.ZIP");
    EXPECT_EQ(DetectArchiveType(dir.File("D.ZIP")), ArchiveType::None);
}

// The path is mapped once and the host path kept, found in any case as DOS
// finds it, for the archiver command that comes later.
TEST(ArchiveFile, KeepsTheHostPathAndTheFormatOfOneOpen)
{
    TempDir dir;
    Bytes zip;
    PutZipHeader(zip, "A.TXT", 1, 0);
    WriteFile(dir.File("upload.zip"), zip);
    archive::ArchiveFile file = archive::ArchiveFile::Open(dir.File("UPLOAD.ZIP"));
    ASSERT_TRUE(file.IsArchive());
    EXPECT_EQ(file.Identified().DosPath, dir.File("UPLOAD.ZIP"));
    EXPECT_EQ(file.Identified().HostPath, dir.File("upload.zip"));
    EXPECT_EQ(file.Type(), ArchiveType::Zip);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Type(), ArchiveType::Zip);
}

}  // namespace
