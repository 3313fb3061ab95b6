#include "archive/ZooReader.h"

#include <array>

#include "archive/HeaderFields.h"

namespace archive {

namespace {
constexpr std::size_t ArchiveHeaderSize = 34;
constexpr std::size_t EntrySize = 51;
constexpr std::size_t NameOffset = 38;
constexpr std::size_t NameFieldSize = 13;
}  // namespace

void ZooReader::First(ArchiveEntry& entry)
{
    std::array<std::uint8_t, ArchiveHeaderSize> header{};
    ReadAt(0, header.data(), header.size());
    Position = Le32(&header[24]);
    Ended = false;
    Next(entry);
}

void ZooReader::Next(ArchiveEntry& entry)
{
    if (Ended)
        return;
    std::array<std::uint8_t, EntrySize> header{};
    ReadAt(Position, header.data(), header.size());
    if (header[4] == 0) {  // entry type 0: the end of the chain
        Ended = true;
        return;
    }
    entry.Name = LastComponentName(&header[NameOffset], NameFieldSize);
    entry.Size = Le32(&header[20]);
    entry.Time = (static_cast<std::uint32_t>(Le16(&header[14])) << 16) | Le16(&header[16]);
    const std::uint64_t next = Le32(&header[6]);
    if (next <= Position)
        Ended = true;
    else
        Position = next;
}

}  // namespace archive
