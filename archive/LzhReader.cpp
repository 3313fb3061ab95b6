#include "archive/LzhReader.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

#include "archive/HeaderFields.h"
#include "platform/DosTime.h"

namespace archive {

namespace {
constexpr std::size_t HeaderSize = 126;
constexpr std::size_t NameOffset = 22;
constexpr std::size_t LevelOffset = 20;

// Level-2 headers, which today's LHA writers make by default: a 16-bit
// header size, a UNIX time, and the name in an extended header.
constexpr std::uint8_t LevelTwo = 2;
constexpr std::size_t FirstExtensionSizeOffset = 24;
constexpr std::uint8_t FileNameExtension = 0x01;

// The name held by the file-name extension of a level-2 header.
std::string LevelTwoName(const std::vector<std::uint8_t>& header)
{
    std::size_t size = Le16(&header[FirstExtensionSizeOffset]);
    std::size_t at = FirstExtensionSizeOffset + 2;
    // Each extension is its type, its data and the size of the next one.
    while (size >= 3 && at + size <= header.size()) {
        if (header[at] == FileNameExtension) {
            const std::size_t length = std::min(size - 3, MaxEntryNameLength);
            return std::string(reinterpret_cast<const char*>(&header[at + 1]), length);
        }
        const std::size_t next = Le16(&header[at + size - 2]);
        at += size;
        size = next;
    }
    return {};
}
}  // namespace

void LzhReader::First(ArchiveEntry& entry)
{
    position = 0;
    ended = false;
    Next(entry);
}

void LzhReader::Next(ArchiveEntry& entry)
{
    if (ended)
        return;
    if (position >= FileSize()) {
        ended = true;
        return;
    }
    std::array<std::uint8_t, HeaderSize> header{};
    ReadAt(position, header.data(), header.size());
    if (header[LevelOffset] == LevelTwo && Le16(&header[0]) != 0) {
        NextLevelTwo(entry, Le16(&header[0]));
        return;
    }
    if (header[0] == 0) {
        ended = true;
        return;
    }
    // The stored name is listed as it stands, path included.
    const std::size_t length = std::min<std::size_t>({header[21], MaxEntryNameLength, HeaderSize - NameOffset});
    entry.Name.assign(reinterpret_cast<const char*>(&header[NameOffset]), length);
    entry.Size = Le32(&header[11]);
    entry.Time = Le32(&header[15]);
    position += std::uint64_t{header[0]} + 2 + Le32(&header[7]);
}

void LzhReader::NextLevelTwo(ArchiveEntry& entry, std::size_t headerSize)
{
    std::vector<std::uint8_t> header(std::max(headerSize, FirstExtensionSizeOffset + 2));
    ReadAt(position, header.data(), header.size());
    entry.Name = LevelTwoName(header);
    entry.Size = Le32(&header[11]);
    entry.Time = platform::PackedTimeOf(static_cast<std::time_t>(Le32(&header[15])));
    position += headerSize + std::uint64_t{Le32(&header[7])};
}

}  // namespace archive
