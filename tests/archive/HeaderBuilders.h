#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveTypes.h"
#include "tests/archive/TestSupport.h"

namespace archive {
// Readable failures: name, size, time and the archiver's name.
inline void PrintTo(const ArchiveEntry& entry, std::ostream* out)
{
    *out << "{\"" << entry.Name << "\", " << entry.Size << ", 0x" << std::hex << entry.Time << std::dec << ", \""
         << entry.StoredName << "\"}";
}
}  // namespace archive

namespace archivetest {

// The entries a reader of `type` lists for a file (at most 1000, so that a
// reader that failed to end fails the test instead of hanging it).
std::vector<archive::ArchiveEntry> ListFile(archive::ArchiveType type, const std::string& path);
// The same for `content` written to a temporary file.
std::vector<archive::ArchiveEntry> List(archive::ArchiveType type, const Bytes& content);

// An ARJ local header; data of CompressedField bytes follows unless told otherwise.
struct ArjMember {
    std::string Name;
    std::uint8_t FileType = 0;
    std::uint32_t CompressedField = 0;  // the field at 16; data of that many bytes follows unless told otherwise
    std::uint32_t OriginalSize = 0;
    std::uint32_t Time = 0;
    std::uint8_t FirstHeaderSize = 30;
    bool WriteData = true;
};

void PutArjHeader(Bytes& out, const ArjMember& member);
// A main header (whose field at 16 holds a date, not a size), the members and the end marker.
Bytes MakeArj(const std::vector<ArjMember>& members);
// A stored ZIP member: local header, name, extra field and data.
void PutZipHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time,
                  std::string_view extra = "");
// A ZIP archive with a central directory: per member a stored local header
// and Data, then the central directory, whose entries declare Size (which
// may pass 4 GiB; with Zip64 every size and the end record's fields are
// escaped and held by ZIP64 fields), and the end record with `comment`.
struct ZipMember {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint32_t Time = 0;
    std::string Data;
};
Bytes MakeZip(const std::vector<ZipMember>& members, std::string_view comment = "", bool zip64 = false);
// An LZH level-3 header (32-bit sizes in its extensions): the name and the
// directory in extensions, `dataSize` bytes of data after it.
void PutLzhLevelThreeHeader(Bytes& out, std::string_view directory, std::string_view name, std::uint32_t size,
                            std::uint32_t unixTime);
// An LZH level-1 header: the file name in the base header, the directory
// (0xFF-separated) in a directory-name extension.
void PutLzhLevelOneHeader(Bytes& out, std::string_view method, std::string_view directory, std::string_view name,
                          std::uint32_t size, std::uint32_t time);
// An LZH level-0 header and its data.
void PutLzhHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t time);
// A level-2 header: 16-bit header size, UNIX time, the name in an extension
// (after a padding extension that brings the header to `headerSize`).
void PutLzhLevelTwoHeader(Bytes& out, std::string_view name, std::uint32_t size, std::uint32_t unixTime,
                          std::size_t headerSize);
// An ARC member header and its data.
void PutArcHeader(Bytes& out, std::uint8_t method, std::string_view name, std::uint32_t size, std::uint32_t time);

}  // namespace archivetest
