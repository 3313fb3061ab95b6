#include "archive/ArcReader.h"

#include <array>

#include "archive/HeaderFields.h"

namespace archive {

namespace {
constexpr std::size_t HeaderSize = 29;
constexpr std::size_t NameOffset = 2;
constexpr std::size_t NameFieldSize = 13;
}  // namespace

void ArcReader::First(ArchiveEntry& entry)
{
    Position = 0;
    Ended = false;
    Next(entry);
}

void ArcReader::Next(ArchiveEntry& entry)
{
    if (Ended)
        return;
    std::array<std::uint8_t, HeaderSize> header{};
    ReadAt(Position, header.data(), header.size());
    if (header[1] == 0) {  // method 0 marks the end of the archive
        Ended = true;
        return;
    }
    entry.Name = LastComponentName(&header[NameOffset], NameFieldSize);
    entry.Size = Le32(&header[25]);
    entry.Time = (static_cast<std::uint32_t>(Le16(&header[19])) << 16) | Le16(&header[21]);
    Position += std::uint64_t{Le32(&header[15])} + HeaderSize;
}

}  // namespace archive
