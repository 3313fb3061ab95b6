#include "archive/ZipReader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "archive/HeaderFields.h"

namespace archive {

namespace {
constexpr std::size_t HeaderSize = 30;
}  // namespace

void ZipReader::First(ArchiveEntry& entry)
{
    Next(entry);
}

void ZipReader::Next(ArchiveEntry& entry)
{
    if (ended)
        return;
    std::array<std::uint8_t, HeaderSize> header{};
    if (ReadAt(position, header.data(), header.size()) < HeaderSize || Le16(&header[26]) == 0) {
        ended = true;
        return;
    }
    const std::size_t nameLength = Le16(&header[26]);
    std::vector<std::uint8_t> name(nameLength);
    const std::size_t got = ReadAt(position + HeaderSize, name.data(), name.size());
    const auto zero = std::find(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(got), std::uint8_t{0});
    const std::size_t kept = static_cast<std::size_t>(zero - name.begin());
    entry.Name.assign(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min(kept, MaxEntryNameLength)));
    if (kept < got) {
        // A zero byte cuts the name short: the entry is reported without size
        // or time, and the next header is looked for right after the zero.
        position += HeaderSize + kept + 1;
        return;
    }
    if (got < nameLength) {   // the file ends inside the name
        entry = ArchiveEntry{};
        ended = true;
        return;
    }
    entry.Size = Le32(&header[22]);
    entry.Time = (static_cast<std::uint32_t>(Le16(&header[12])) << 16) | Le16(&header[10]);
    position += HeaderSize + nameLength + std::uint64_t{Le32(&header[18])} + Le16(&header[28]);
}

}  // namespace archive
