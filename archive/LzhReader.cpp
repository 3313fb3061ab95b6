#include "archive/LzhReader.h"

#include <algorithm>
#include <array>

#include "archive/HeaderFields.h"

namespace archive {

namespace {
constexpr std::size_t HeaderSize = 126;
constexpr std::size_t NameOffset = 22;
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

}  // namespace archive
