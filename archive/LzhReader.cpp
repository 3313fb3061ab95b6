#include "archive/LzhReader.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "archive/HeaderFields.h"
#include "archive/LzhHeader.h"
#include "platform/DosTime.h"

namespace archive {

namespace {

// Enough for any level-0 or level-1 base header and the extended headers
// that usually follow; a larger header is read again at its full size.
constexpr std::size_t FirstReadSize = 4096;
// Level-3 headers declare a 32-bit size; beyond this, the extended headers
// that do not fit are not looked at.
constexpr std::size_t MaxHeaderRead = 1 << 20;

constexpr std::uint8_t FileNameExtension = 0x01;
constexpr std::uint8_t DirectoryNameExtension = 0x02;
constexpr std::uint8_t SizesExtension = 0x42;  // 64-bit packed and original sizes
constexpr std::uint8_t PathSeparator = 0xFF;   // of the directory-name extension

// What the extended headers say about a member.
struct Extensions {
    std::string Directory;
    std::string File;
    std::optional<std::uint64_t> Packed;
    std::optional<std::uint64_t> Original;
};

// The extensions of a chain that starts with the size of its first one at
// `sizeAt`. Each extension is its type, its data and the size of the next
// one, in fields of `sizeWidth` bytes (2, or 4 at level 3); the size counts
// the whole extension.
void ReadExtensions(const std::vector<std::uint8_t>& header, std::size_t sizeAt, std::size_t sizeWidth,
                    std::size_t limit, Extensions& found)
{
    limit = std::min(limit, header.size());
    if (sizeAt + sizeWidth > limit)
        return;
    auto sizeField = [&](std::size_t at) -> std::size_t {
        return sizeWidth == 2 ? Le16(&header[at]) : Le32(&header[at]);
    };
    std::size_t size = sizeField(sizeAt);
    std::size_t at = sizeAt + sizeWidth;
    while (size >= 1 + sizeWidth && size <= limit && at <= limit - size) {
        const auto data = header.begin() + static_cast<std::ptrdiff_t>(at + 1);
        const std::size_t dataSize = size - 1 - sizeWidth;
        const auto dataEnd = data + static_cast<std::ptrdiff_t>(dataSize);
        if (header[at] == FileNameExtension) {
            found.File.assign(data, dataEnd);
        } else if (header[at] == DirectoryNameExtension) {
            found.Directory.assign(data, dataEnd);
        } else if (header[at] == SizesExtension && dataSize >= 16) {
            found.Packed = Le64(&*data);
            found.Original = Le64(&*(data + 8));
        }
        const std::size_t next = sizeField(at + size - sizeWidth);
        at += size;
        size = next;
    }
}

// The listed name ("\"-separated, cut to twelve) and the stored path as the
// archivers match it ("/"-separated, whole).
void SetNames(ArchiveEntry& entry, const Extensions& path)
{
    std::string whole = path.Directory;
    if (!whole.empty() && whole.back() != '\\' && whole.back() != '/' &&
        whole.back() != static_cast<char>(PathSeparator))
        whole += '\\';
    whole += path.File;
    whole.erase(std::find(whole.begin(), whole.end(), '\0'), whole.end());
    std::string stored = whole;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == '/' || whole[i] == '\\' || whole[i] == static_cast<char>(PathSeparator)) {
            whole[i] = '\\';
            stored[i] = '/';
        }
    }
    entry.Name = whole.substr(0, MaxEntryNameLength);
    if (stored != entry.Name)
        entry.StoredName = stored;
}

}  // namespace

void LzhReader::First(ArchiveEntry& entry)
{
    Position = Start();
    Ended = false;
    Next(entry);
}

void LzhReader::Next(ArchiveEntry& entry)
{
    // A header that names nothing (a damaged one, or a level-2 header
    // without name) is passed over; the next one is listed.
    while (!Ended && ReadHeader(entry) && entry.Name.empty())
        entry = ArchiveEntry{};
    if (entry.Name.empty())
        Ended = true;
}

bool LzhReader::ReadHeader(ArchiveEntry& entry)
{
    if (Position >= FileSize())
        return false;
    std::vector<std::uint8_t> header(FirstReadSize);
    std::size_t got = ReadAt(Position, header.data(), header.size());
    const std::uint8_t level = header[lzh::LevelOffset];
    const std::uint64_t compressed = Le32(&header[7]);
    std::uint64_t headerSize = 0;  // what lies before the data (level 1: before the extensions)
    std::size_t needed = 0;
    switch (level) {
        case 0:
        case 1:
            if (header[0] == 0)
                return false;
            headerSize = std::uint64_t{header[0]} + 2;
            // The extended headers of level 1 are counted in the data size.
            needed = static_cast<std::size_t>(level == 0 ? headerSize
                                                         : headerSize + std::min<std::uint64_t>(compressed, 0x10000));
            break;
        case 2:
            // Two more than declared for OS-9 LHa, whose extensions show it;
            // the chain may lie beyond the first read.
            needed = std::size_t{Le16(&header[0])} + 2;
            break;
        case 3:
            headerSize = Le32(&header[24]);
            needed = static_cast<std::size_t>(std::min<std::uint64_t>(headerSize, MaxHeaderRead));
            break;
        default: return false;
    }
    if (needed > got && got == FirstReadSize) {
        header.assign(needed, 0);
        got = ReadAt(Position, header.data(), header.size());
    }
    if (level == 2)
        headerSize = lzh::LevelTwoHeaderSize(header.data(), std::min(header.size(), needed));
    if (headerSize == 0)
        return false;

    Extensions found;
    if (level <= 1) {
        const std::size_t nameLength = header[21];
        found.File.assign(header.begin() + 22, header.begin() + 22 + static_cast<std::ptrdiff_t>(nameLength));
        if (level == 1)  // after the name: CRC, OS id, then the first extension's size
            ReadExtensions(header, static_cast<std::size_t>(headerSize) - 2, 2, needed, found);
    } else if (level == 2) {
        ReadExtensions(header, 24, 2, static_cast<std::size_t>(headerSize), found);
    } else {
        ReadExtensions(header, 28, 4, needed, found);
    }
    // The 64-bit packed size takes the place of the 32-bit field, with its
    // meaning: at level 1 it counts the extensions too. A header the walk
    // cannot step over ends the listing before it is listed: listed, it
    // would be read again at every step, and the listing would never end.
    const std::uint64_t dataSize = found.Packed.value_or(compressed);
    const std::uint64_t next = Position + headerSize + dataSize;
    if (next <= Position || next < dataSize)
        return false;
    SetNames(entry, found);
    entry.Size = found.Original.value_or(Le32(&header[11]));
    const std::uint32_t stamp = Le32(&header[15]);
    entry.Time = level <= 1 ? stamp : platform::PackedTimeOf(static_cast<std::time_t>(stamp));
    Position = next;
    return true;
}

}  // namespace archive
