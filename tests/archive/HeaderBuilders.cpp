#include "tests/archive/HeaderBuilders.h"

#include <gtest/gtest.h>

#include <memory>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveReader.h"
#include "archive/HeaderFields.h"
#include "tests/support/TempDir.h"

namespace archivetest {

std::vector<archive::ArchiveEntry> ListFile(archive::ArchiveType type, const std::string& path)
{
    std::unique_ptr<archive::ArchiveReader> reader = archive::MakeArchiveReader(type);
    EXPECT_TRUE(reader->Open(path));
    std::vector<archive::ArchiveEntry> entries;
    archive::ArchiveEntry entry;
    reader->First(entry);
    while (!entry.Name.empty() && entries.size() < 1000) {
        entries.push_back(entry);
        // A fresh entry keeps the last member's fields from showing through, and ends the loop
        // even when Next leaves its argument untouched.
        entry = archive::ArchiveEntry{};
        reader->Next(entry);
    }
    return entries;
}

std::vector<archive::ArchiveEntry> List(archive::ArchiveType type, const Bytes& content)
{
    karvo::test::TempDir dir;
    WriteFile(dir.File("ARCHIVE"), content);
    return ListFile(type, dir.File("ARCHIVE"));
}

void PutArjHeader(Bytes& out, const ArjMember& member)
{
    Bytes basic;
    basic.push_back(member.FirstHeaderSize);
    basic.push_back(11);  // archiver version
    basic.push_back(1);   // version needed
    basic.push_back(0);   // host: MS-DOS
    basic.push_back(0);   // flags
    basic.push_back(0);   // method: stored
    basic.push_back(member.FileType);
    basic.push_back(0);
    PutLe32(basic, member.Time);
    PutLe32(basic, member.CompressedField);
    PutLe32(basic, member.OriginalSize);
    basic.resize(member.FirstHeaderSize, 0);  // CRC, name position, modes, extra data
    PutText(basic, member.Name);
    basic.push_back(0);
    basic.push_back(0);  // empty comment
    out.push_back(0x60);
    out.push_back(0xEA);
    PutLe16(out, static_cast<std::uint16_t>(basic.size()));
    out.insert(out.end(), basic.begin(), basic.end());
    PutLe32(out, archive::Crc32(basic.data(), basic.size()));  // the basic header's CRC
    PutLe16(out, 0);                                           // no extended header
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

void PutZipHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time, std::string_view extra)
{
    PutText(out, "PK\x03\x04");
    PutLe16(out, 10);
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, static_cast<std::uint16_t>(time));
    PutLe16(out, static_cast<std::uint16_t>(time >> 16));
    PutLe32(out, 0);
    PutLe32(out, size);  // compressed = original: stored
    PutLe32(out, size);
    PutLe16(out, static_cast<std::uint16_t>(name.size()));
    PutLe16(out, static_cast<std::uint16_t>(extra.size()));
    PutText(out, name);
    PutText(out, extra);
    out.resize(out.size() + size, 'z');
}

Bytes MakeZip(const std::vector<ZipMember>& members, std::string_view comment, bool zip64)
{
    Bytes out;
    std::vector<std::uint32_t> offsets;
    for (const ZipMember& member : members) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        PutText(out, "PK\x03\x04");
        PutLe16(out, 10);
        PutLe16(out, 0);
        PutLe16(out, 0);
        PutLe16(out, static_cast<std::uint16_t>(member.Time));
        PutLe16(out, static_cast<std::uint16_t>(member.Time >> 16));
        PutLe32(out, 0);
        PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));
        PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));
        PutLe16(out, static_cast<std::uint16_t>(member.Name.size()));
        PutLe16(out, 0);
        PutText(out, member.Name);
        PutText(out, member.Data);
    }
    const std::size_t directory = out.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ZipMember& member = members[i];
        PutText(out, "PK\x01\x02");
        PutLe16(out, 0x031E);
        PutLe16(out, zip64 ? 45 : 10);
        PutLe16(out, 0);
        PutLe16(out, 0);
        PutLe16(out, static_cast<std::uint16_t>(member.Time));
        PutLe16(out, static_cast<std::uint16_t>(member.Time >> 16));
        PutLe32(out, 0);
        PutLe32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(member.Data.size()));
        PutLe32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(member.Size));
        PutLe16(out, static_cast<std::uint16_t>(member.Name.size()));
        PutLe16(out, zip64 ? 4 + 24 : 0);
        PutLe16(out, 0);  // comment
        PutLe16(out, 0);  // disk
        PutLe16(out, 0);
        PutLe32(out, 0);
        PutLe32(out, zip64 ? 0xFFFFFFFFu : offsets[i]);
        PutText(out, member.Name);
        if (zip64) {  // original, compressed, local header offset
            PutLe16(out, 0x0001);
            PutLe16(out, 24);
            PutLe32(out, static_cast<std::uint32_t>(member.Size));
            PutLe32(out, static_cast<std::uint32_t>(member.Size >> 32));
            PutLe32(out, static_cast<std::uint32_t>(member.Data.size()));
            PutLe32(out, 0);
            PutLe32(out, offsets[i]);
            PutLe32(out, 0);
        }
    }
    const std::size_t directorySize = out.size() - directory;
    if (zip64) {
        const std::size_t record = out.size();
        PutText(out, "PK\x06\x06");
        PutLe32(out, 44);
        PutLe32(out, 0);
        PutLe16(out, 45);
        PutLe16(out, 45);
        PutLe32(out, 0);
        PutLe32(out, 0);
        for (const std::uint64_t value : {std::uint64_t{members.size()}, std::uint64_t{members.size()},
                                          std::uint64_t{directorySize}, std::uint64_t{directory}}) {
            PutLe32(out, static_cast<std::uint32_t>(value));
            PutLe32(out, static_cast<std::uint32_t>(value >> 32));
        }
        PutText(out, "PK\x06\x07");
        PutLe32(out, 0);
        PutLe32(out, static_cast<std::uint32_t>(record));
        PutLe32(out, 0);
        PutLe32(out, 1);
    }
    PutText(out, "PK\x05\x06");
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, zip64 ? 0xFFFF : static_cast<std::uint16_t>(members.size()));
    PutLe16(out, zip64 ? 0xFFFF : static_cast<std::uint16_t>(members.size()));
    PutLe32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directorySize));
    PutLe32(out, zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(directory));
    PutLe16(out, static_cast<std::uint16_t>(comment.size()));
    PutText(out, comment);
    return out;
}

namespace {

// Levels 0 and 1: the sum of the header's bytes after its first two.
std::uint8_t LzhChecksum(const Bytes& header)
{
    std::uint8_t sum = 0;
    for (const std::uint8_t byte : header)
        sum = static_cast<std::uint8_t>(sum + byte);
    return sum;
}

}  // namespace

void PutLzhLevelThreeHeader(Bytes& out, std::string_view directory, std::string_view name, std::uint32_t size,
                            std::uint32_t unixTime)
{
    Bytes header;
    PutLe16(header, 4);  // the word size of level 3
    PutText(header, "-lh0-");
    PutLe32(header, size);
    PutLe32(header, size);
    PutLe32(header, unixTime);
    header.push_back(0x20);
    header.push_back(3);
    PutLe16(header, 0);  // CRC
    header.push_back('U');
    const std::size_t totalAt = header.size();
    PutLe32(header, 0);  // the whole header's size, filled in below
    PutLe32(header, static_cast<std::uint32_t>(1 + name.size() + 4));
    header.push_back(0x01);
    PutText(header, name);
    PutLe32(header, static_cast<std::uint32_t>(1 + directory.size() + 4));
    header.push_back(0x02);
    PutText(header, directory);
    PutLe32(header, 0);
    PutLe32At(header, totalAt, static_cast<std::uint32_t>(header.size()));
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + size, 'l');
}

void PutLzhLevelOneHeader(Bytes& out, std::string_view method, std::string_view directory, std::string_view name,
                          std::uint32_t size, std::uint32_t time)
{
    Bytes header;
    PutText(header, method);
    const std::size_t compressedAt = header.size();
    PutLe32(header, 0);  // filled in below: the extensions and the data
    PutLe32(header, size);
    PutLe32(header, time);
    header.push_back(0x20);
    header.push_back(1);
    header.push_back(static_cast<std::uint8_t>(name.size()));
    PutText(header, name);
    PutLe16(header, 0);  // CRC
    header.push_back('M');
    PutLe16(header, static_cast<std::uint16_t>(directory.empty() ? 0 : 3 + directory.size()));
    Bytes extensions;
    if (!directory.empty()) {
        extensions.push_back(0x02);
        PutText(extensions, directory);
        PutLe16(extensions, 0);
    }
    PutLe32At(header, compressedAt, static_cast<std::uint32_t>(extensions.size() + size));
    out.push_back(static_cast<std::uint8_t>(header.size()));
    out.push_back(LzhChecksum(header));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), extensions.begin(), extensions.end());
    out.resize(out.size() + size, 'l');
}

void PutLzhHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time)
{
    Bytes header;
    PutText(header, "-lh0-");
    PutLe32(header, size);
    PutLe32(header, size);
    PutLe32(header, time);
    header.push_back(0x20);  // attribute
    header.push_back(0);     // header level 0
    header.push_back(static_cast<std::uint8_t>(name.size()));
    PutText(header, name);
    PutLe16(header, 0);  // CRC
    out.push_back(static_cast<std::uint8_t>(header.size()));
    out.push_back(LzhChecksum(header));
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + size, 'l');
}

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
    PutLe16(out, 0);  // CRC
    out.push_back('U');
    PutLe16(out, static_cast<std::uint16_t>(3 + padding));
    out.push_back(0x7F);  // an extension the reader does not know
    out.resize(out.size() + padding, 0);
    PutLe16(out, static_cast<std::uint16_t>(3 + name.size()));
    out.push_back(0x01);  // the file name
    PutText(out, name);
    PutLe16(out, 0);
    out.resize(out.size() + size, 'l');
}

void PutArcHeader(Bytes& out, std::uint8_t method, std::string_view name, std::uint32_t size, std::uint32_t time)
{
    out.push_back(0x1A);
    out.push_back(method);
    const std::size_t nameStart = out.size();
    PutText(out, name.substr(0, 12));
    out.resize(nameStart + 13, 0);
    PutLe32(out, size);  // compressed
    PutLe16(out, static_cast<std::uint16_t>(time >> 16));
    PutLe16(out, static_cast<std::uint16_t>(time));
    PutLe16(out, 0);     // CRC
    PutLe32(out, size);  // original
    out.resize(out.size() + size, 'a');
}

}  // namespace archivetest
