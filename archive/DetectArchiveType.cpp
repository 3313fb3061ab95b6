#include "archive/DetectArchiveType.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "archive/ArchiveFile.h"
#include "archive/ArchiveIoError.h"
#include "archive/HeaderFields.h"
#include "archive/LibArchiveSession.h"
#include "archive/LzhHeader.h"
#include "archive/ZipReader.h"
#include "platform/AsciiText.h"
#include "platform/ByteFile.h"

namespace archive {

namespace {

// Enough for every signature and for the first header of nearly any LZH
// archive; a level-2 header that declares more is read again whole.
constexpr std::size_t FirstReadSize = 4096;
constexpr std::size_t MaxArjBasicHeaderSize = 2600;
constexpr std::size_t ArcHeaderSize = 29;
constexpr std::size_t ArcNameSize = 13;
constexpr std::size_t TarMagicOffset = 257;

// The file's first bytes, read once and more only when a test needs them.
class FileStart {
public:
    explicit FileStart(platform::ByteFile& file) : File(file) { Hold(FirstReadSize); }

    // Makes the first `count` bytes available where the file has them;
    // bytes past its end read as zero.
    void Hold(std::size_t count)
    {
        if (count <= Bytes.size() || Ended)
            return;
        Bytes.assign(count, 0);
        Length = 0;
        if (!File.Seek(0))
            return;
        Length = File.Read(Bytes.data(), count);
        Ended = Length < count || File.Failed();
    }

    std::size_t Length = 0;  // bytes read
    std::vector<std::uint8_t> Bytes;

private:
    platform::ByteFile& File;
    bool Ended = false;
};

bool HasPrefix(const FileStart& start, std::size_t at, std::string_view text)
{
    return start.Length >= at + text.size() && std::memcmp(start.Bytes.data() + at, text.data(), text.size()) == 0;
}

bool IsLzhAt(FileStart& start, std::size_t at, bool checkSum)
{
    if (start.Length < at + lzh::BaseSize + 1)
        return false;
    const std::uint8_t* header = start.Bytes.data() + at;
    if (header[lzh::LevelOffset] == 2 && at + Le16(header) + 2 > start.Bytes.size()) {
        start.Hold(at + Le16(header) + 2);
        header = start.Bytes.data() + at;
    }
    return lzh::ConsistentHeaderSize(header, start.Length - at, checkSum).has_value();
}

// A member header: a method, a zero-ended name of printable characters and
// a compressed size that the file can hold; or, alone, the end marker of
// an empty archive.
bool IsArcHeader(const FileStart& start, std::uint64_t fileSize)
{
    if (start.Length < 2 || start.Bytes[0] != 0x1A)
        return false;
    const std::uint8_t method = start.Bytes[1];
    if (method == 0)
        return true;
    if (method > 0x7F || start.Length < ArcHeaderSize)
        return false;
    const std::uint8_t* name = start.Bytes.data() + 2;
    const std::uint8_t* end = std::find(name, name + ArcNameSize, std::uint8_t{0});
    if (end == name || end == name + ArcNameSize)
        return false;
    if (std::any_of(name, end, [](std::uint8_t c) { return c < 0x20 || c == 0x7F; }))
        return false;
    return Le32(start.Bytes.data() + 15) <= fileSize - ArcHeaderSize;
}

// ARJ's main header, told from the code of a program by its CRC.
bool IsArjAt(const FileStart& start, std::size_t at)
{
    if (start.Length < at + 4 || start.Bytes[at] != 0x60 || start.Bytes[at + 1] != 0xEA)
        return false;
    const std::size_t size = Le16(start.Bytes.data() + at + 2);
    if (size == 0 || size > MaxArjBasicHeaderSize || start.Length < at + 4 + size + 4)
        return false;
    return Crc32(start.Bytes.data() + at + 4, size) == Le32(start.Bytes.data() + at + 4 + size);
}

bool IsProgram(const FileStart& start, std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t separator = name.find_last_of("\\/");
    const std::string extension =
        dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)
            ? std::string()
            : platform::UpperCaseAscii(name.substr(dot));
    return extension == ".EXE" || extension == ".COM" || HasPrefix(start, 0, "MZ");
}

ArchiveFormat SelfExtractor(platform::ByteFile& file, FileStart& start)
{
    start.Hold(SelfExtractorSearchSize + MaxArjBasicHeaderSize + 8);
    const std::size_t end = std::min(start.Length, SelfExtractorSearchSize);
    for (std::size_t at = 1; at < end; ++at) {
        if (start.Bytes[at] == 0x60 && IsArjAt(start, at))
            return {ArchiveType::Arj, at, true};
        if (at + 2 < start.Length && start.Bytes[at + 2] == '-' && IsLzhAt(start, at, true))
            return {ArchiveType::Lzh, at, true};
    }
    ZipReader zip;
    zip.Attach(file);
    try {
        if (zip.LocateCentralDirectory())
            return {ArchiveType::Zip, 0, true};
    } catch (const ArchiveIoError&) {
    }
    return {};
}

bool IsCompressedStream(const FileStart& start)
{
    return HasPrefix(start, 0, "\x1F\x8B") || HasPrefix(start, 0, "BZh") ||
           HasPrefix(start, 0,
                     std::string_view("\xFD"
                                      "7zXZ\0",
                                      6));
}

}  // namespace

ArchiveFormat DetectArchiveFormat(platform::ByteFile& file, std::string_view name)
{
    FileStart start(file);
    if (start.Length == 0)
        return {};
    // An LZH header first: its first byte may be any value, and bytes 2 to
    // 6 of the other formats' signatures never read as a method id.
    if (IsLzhAt(start, 0, false))
        return {ArchiveType::Lzh};
    if (HasPrefix(start, 0, "\x60\xEA"))
        return {ArchiveType::Arj};
    if (HasPrefix(start, 0, "PK"))
        return {ArchiveType::Zip};
    if (IsArcHeader(start, file.Size()))
        return {ArchiveType::Arc};
    if (HasPrefix(start, 0, "ZOO"))
        return {ArchiveType::Zoo};
    if (HasPrefix(start, 0, std::string_view("Rar!\x1A\x07\x00", 7)) ||
        HasPrefix(start, 0, std::string_view("Rar!\x1A\x07\x01\x00", 8)))
        return {ArchiveType::Rar};
    if (HasPrefix(start, 0, "7z\xBC\xAF\x27\x1C"))
        return {ArchiveType::SevenZip};
    if (HasPrefix(start, 0, std::string_view("MSCF\0\0\0\0", 8)))
        return {ArchiveType::Cab};
    if (HasPrefix(start, TarMagicOffset, "ustar"))
        return {ArchiveType::Tar};
    try {
        if (IsCompressedStream(start) && HoldsTar(file))
            return {ArchiveType::Tar};
    } catch (const ArchiveIoError&) {
        return {};
    }
    if (IsProgram(start, name))
        return SelfExtractor(file, start);
    return {};
}

ArchiveType DetectArchiveType(std::string_view dosPath)
{
    return ArchiveFile::Open(dosPath).Type();
}

}  // namespace archive
