#include "archive/ArjReader.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "archive/HeaderFields.h"
#include "platform/DosTime.h"

namespace archive {

namespace {
// The header id (2 bytes), the basic header size (2) and the basic header,
// which ARJ bounds at 2600 bytes. It is read whole, so that the last
// component of a long stored path is found.
constexpr std::size_t MaxBasicHeaderSize = 2600;
constexpr std::size_t BufferSize = 4 + MaxBasicHeaderSize;

// File types whose header carries no data after it: the main (comment)
// header, whose field at 16 is a date rather than a size, and a directory.
constexpr std::uint8_t CommentHeaderType = 2;
constexpr std::uint8_t DirectoryType = 3;

// ARJ on UNIX-like hosts stores the modification time as a UNIX time, not
// in DOS form; the host OS byte says which.
constexpr std::uint8_t UnixHost = 2;
constexpr std::uint8_t NextHost = 8;

std::uint32_t DosTimeOf(std::uint32_t stored, std::uint8_t hostOs)
{
    if (hostOs == UnixHost || hostOs == NextHost)
        return platform::PackedTimeOf(static_cast<std::time_t>(stored));
    return stored;
}
}  // namespace

void ArjReader::First(ArchiveEntry& entry)
{
    Position = Start();
    Ended = false;
    Next(entry);  // the main header, which names the archive itself
    entry = ArchiveEntry{};
    Next(entry);
}

void ArjReader::Next(ArchiveEntry& entry)
{
    if (Ended)
        return;
    std::array<std::uint8_t, BufferSize> header{};
    ReadAt(Position, header.data(), header.size());
    const std::size_t basicSize = Le16(&header[2]);
    if (basicSize == 0) {
        Ended = true;
        return;
    }
    // ARJ 2.50 and later write a longer first header (34 or 46 bytes), so the
    // name starts right after whatever size this one declares.
    const std::size_t nameStart = 4 + std::size_t{header[4]};
    const std::size_t headerEnd = std::min(BufferSize, 4 + basicSize);
    if (nameStart < headerEnd) {
        const std::uint8_t* name = &header[nameStart];
        entry.Name = LastComponentName(name, headerEnd - nameStart);
        // The archiver matches the whole stored path too, and that one names
        // a single member where the listed name may stand for several.
        const std::uint8_t* end = header.data() + headerEnd;
        const std::string stored(name, std::find(name, end, std::uint8_t{0}));
        if (stored != entry.Name && !entry.Name.empty())
            entry.StoredName = stored;
    }
    entry.Size = Le32(&header[20]);
    entry.Time = DosTimeOf(Le32(&header[12]), header[7]);
    const std::uint8_t fileType = header[10];
    const std::uint64_t dataSize = (fileType == CommentHeaderType || fileType == DirectoryType) ? 0 : Le32(&header[16]);
    Position = PastExtendedHeaders(Position + 4 + basicSize + 4) + dataSize;
}

// After the basic header and its CRC come extended headers, each a 16-bit
// size, that many bytes and their CRC, until a size of 0; the member's data
// follows them.
std::uint64_t ArjReader::PastExtendedHeaders(std::uint64_t at)
{
    const std::uint64_t fileSize = FileSize();
    while (at < fileSize) {
        std::uint8_t sizeField[2];
        ReadAt(at, sizeField, sizeof sizeField);
        at += 2;
        const std::size_t size = Le16(sizeField);
        if (size == 0)
            break;
        at += size + 4;
    }
    return at;
}

}  // namespace archive
