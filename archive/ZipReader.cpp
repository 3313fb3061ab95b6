#include "archive/ZipReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "archive/HeaderFields.h"

namespace archive {

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

constexpr std::uint8_t LocalSignature[] = {'P', 'K', 3, 4};
constexpr std::uint8_t CentralSignature[] = {'P', 'K', 1, 2};
constexpr std::uint8_t EndSignature[] = {'P', 'K', 5, 6};
constexpr std::uint8_t Zip64LocatorSignature[] = {'P', 'K', 6, 7};
constexpr std::uint8_t Zip64EndSignature[] = {'P', 'K', 6, 6};

constexpr std::size_t LocalHeaderSize = 30;
constexpr std::size_t CentralHeaderSize = 46;
constexpr std::size_t EndRecordSize = 22;
constexpr std::size_t MaxCommentSize = 0xFFFF;
constexpr std::size_t Zip64LocatorSize = 20;
constexpr std::size_t Zip64EndSize = 56;

constexpr std::uint16_t Zip64ExtraId = 0x0001;
constexpr std::uint16_t Utf8NamesFlag = 0x0800;  // of the general purpose flags

// The system that wrote a member (the high byte of "version made by").
// DOS and Windows archivers write names in the OEM code page, 437 here;
// Unix ones in the writer's locale, which is UTF-8 wherever a name is
// well-formed UTF-8 beyond ASCII.
bool IsUnixHost(std::uint8_t host)
{
    constexpr std::uint8_t Unix = 3;
    constexpr std::uint8_t MacOsX = 19;
    return host == Unix || host == MacOsX;
}
constexpr std::uint32_t Escaped32 = 0xFFFFFFFFu;
constexpr std::uint16_t Escaped16 = 0xFFFFu;

bool HasSignature(const std::uint8_t* at, const std::uint8_t (&signature)[4])
{
    return std::memcmp(at, signature, 4) == 0;
}

// The 8-byte fields of a ZIP64 extra field, in their fixed order; only the
// ones whose 32-bit field is escaped are present.
struct Zip64Sizes {
    std::uint64_t Original;
    std::uint64_t Compressed;
};

Zip64Sizes WithZip64Extra(const std::uint8_t* extra, std::size_t length, Zip64Sizes sizes)
{
    std::size_t at = 0;
    while (at + 4 <= length) {
        const std::uint16_t id = Le16(extra + at);
        const std::size_t size = Le16(extra + at + 2);
        const std::size_t data = at + 4;
        if (data + size > length)
            break;
        if (id == Zip64ExtraId) {
            std::size_t field = data;
            if (sizes.Original == Escaped32 && field + 8 <= data + size) {
                sizes.Original = Le64(extra + field);
                field += 8;
            }
            if (sizes.Compressed == Escaped32 && field + 8 <= data + size)
                sizes.Compressed = Le64(extra + field);
            break;
        }
        at = data + size;
    }
    return sizes;
}

// Name and, where the listed twelve characters are not the whole of it, the
// stored path. A zero byte ends a name.
void SetNames(ArchiveEntry& entry, const std::uint8_t* name, std::size_t length)
{
    const std::uint8_t* end = std::find(name, name + length, std::uint8_t{0});
    const std::string stored(name, end);
    entry.Name = stored.substr(0, MaxEntryNameLength);
    if (stored.size() > MaxEntryNameLength)
        entry.StoredName = stored;
}

}  // namespace

bool ZipReader::Hold(std::uint64_t at, std::size_t count)
{
    // Written without a sum that could wrap: offsets come from the file.
    if (at >= BlockStart && count <= BlockLength && at - BlockStart <= BlockLength - count)
        return true;
    // Offsets and ZIP64 sizes are 64-bit: one past the end reads nothing.
    if (at >= DeclaredSize || count > DeclaredSize - at)
        return false;
    Block.resize(std::max(BlockSize, count));
    BlockStart = at;
    BlockLength = ReadAt(at, Block.data(), Block.size());
    return count <= BlockLength;
}

bool ZipReader::LocateCentralDirectory()
{
    BlockLength = 0;
    DeclaredSize = FileSize();
    CurrentWalk = Walk::Ended;
    return FindCentralDirectory();
}

void ZipReader::First(ArchiveEntry& entry)
{
    if (!LocateCentralDirectory()) {
        CurrentWalk = Walk::Local;
        Position = 0;
    }
    Next(entry);
}

void ZipReader::Next(ArchiveEntry& entry)
{
    if (CurrentWalk == Walk::Central)
        NextCentral(entry);
    else if (CurrentWalk == Walk::Local)
        NextLocal(entry);
}

// The end record lies in the last 22 bytes, or before a comment of up to
// 64 KiB; its last occurrence whose comment ends with the file is taken, else
// the last whose comment fits in the file at all.
bool ZipReader::FindCentralDirectory()
{
    if (DeclaredSize < EndRecordSize)
        return false;
    const std::size_t tailLength =
        static_cast<std::size_t>(std::min<std::uint64_t>(DeclaredSize, EndRecordSize + MaxCommentSize));
    const std::uint64_t tailStart = DeclaredSize - tailLength;
    if (!Hold(tailStart, tailLength))
        return false;
    const std::uint8_t* tail = Bytes(tailStart);
    std::size_t found = tailLength;
    for (std::size_t at = tailLength - EndRecordSize + 1; at-- > 0;) {
        if (!HasSignature(tail + at, EndSignature))
            continue;
        const std::size_t end = at + EndRecordSize + Le16(tail + at + 20);
        if (end == tailLength) {
            found = at;
            break;
        }
        if (end < tailLength && found == tailLength)
            found = at;
    }
    if (found == tailLength)
        return false;

    const std::uint8_t* record = tail + found;
    const std::uint64_t endPosition = tailStart + found;
    std::uint64_t members = Le16(record + 10);
    std::uint64_t size = Le32(record + 12);
    std::uint64_t offset = Le32(record + 16);
    std::uint64_t directoryEnd = endPosition;  // where the directory is expected to end

    // Fields too small for the archive are escaped; the ZIP64 end record,
    // named by the locator just before the end record, holds them whole.
    if ((members == Escaped16 || size == Escaped32 || offset == Escaped32) && endPosition >= Zip64LocatorSize &&
        Hold(endPosition - Zip64LocatorSize, Zip64LocatorSize) &&
        HasSignature(Bytes(endPosition - Zip64LocatorSize), Zip64LocatorSignature)) {
        const std::uint64_t named = Le64(Bytes(endPosition - Zip64LocatorSize) + 8);
        // An archive with data in front (a self-extractor) has every offset
        // off by that much; the record then lies just before the locator.
        const std::uint64_t before = endPosition - Zip64LocatorSize;
        for (const std::uint64_t at : {named, before >= Zip64EndSize ? before - Zip64EndSize : named}) {
            if (at < DeclaredSize && Hold(at, Zip64EndSize) && HasSignature(Bytes(at), Zip64EndSignature)) {
                members = Le64(Bytes(at) + 32);
                size = Le64(Bytes(at) + 40);
                offset = Le64(Bytes(at) + 48);
                directoryEnd = at;
                break;
            }
        }
    }

    CurrentWalk = Walk::Central;
    MembersLeft = members;
    if (members == 0)
        return true;
    for (const std::uint64_t at : {offset, directoryEnd >= size ? directoryEnd - size : offset}) {
        if (Hold(at, CentralHeaderSize) && HasSignature(Bytes(at), CentralSignature)) {
            Position = at;
            return true;
        }
    }
    CurrentWalk = Walk::Ended;
    return false;
}

void ZipReader::NextCentral(ArchiveEntry& entry)
{
    while (MembersLeft > 0) {
        if (!Hold(Position, CentralHeaderSize) || !HasSignature(Bytes(Position), CentralSignature))
            break;
        const std::uint8_t* header = Bytes(Position);
        const std::size_t nameLength = Le16(header + 28);
        const std::size_t extraLength = Le16(header + 30);
        const std::size_t length = CentralHeaderSize + nameLength + extraLength + Le16(header + 32);
        if (!Hold(Position, length))
            break;
        header = Bytes(Position);
        Position += length;
        --MembersLeft;
        SetNames(entry, header + CentralHeaderSize, nameLength);
        if (entry.Name.empty()) {  // nothing a sysop could name; the next one is listed
            entry = ArchiveEntry{};
            continue;
        }
        entry.Size =
            WithZip64Extra(header + CentralHeaderSize + nameLength, extraLength, {Le32(header + 24), Le32(header + 20)})
                .Original;
        entry.Time = (static_cast<std::uint32_t>(Le16(header + 14)) << 16) | Le16(header + 12);
        entry.Utf8Name = (Le16(header + 8) & Utf8NamesFlag) != 0 ||
                         (IsUnixHost(header[5]) && IsUtf8BeyondAscii(entry.ArchiverName()));
        return;
    }
    CurrentWalk = Walk::Ended;
}

void ZipReader::NextLocal(ArchiveEntry& entry)
{
    if (!Hold(Position, LocalHeaderSize) || !HasSignature(Bytes(Position), LocalSignature) ||
        Le16(Bytes(Position) + 26) == 0) {
        CurrentWalk = Walk::Ended;
        return;
    }
    const std::size_t nameLength = Le16(Bytes(Position) + 26);
    const std::size_t extraLength = Le16(Bytes(Position) + 28);
    if (!Hold(Position, LocalHeaderSize + nameLength + extraLength)) {  // the file ends inside the header
        CurrentWalk = Walk::Ended;
        return;
    }
    const std::uint8_t* header = Bytes(Position);
    SetNames(entry, header + LocalHeaderSize, nameLength);
    const Zip64Sizes sizes =
        WithZip64Extra(header + LocalHeaderSize + nameLength, extraLength, {Le32(header + 22), Le32(header + 18)});
    entry.Size = sizes.Original;
    entry.Time = (static_cast<std::uint32_t>(Le16(header + 12)) << 16) | Le16(header + 10);
    entry.Utf8Name = (Le16(header + 6) & Utf8NamesFlag) != 0;
    const std::uint64_t headerEnd = Position + LocalHeaderSize + nameLength + extraLength;
    // A ZIP64 size may lead past the end of the file, or round past zero back
    // into it: either ends the walk.
    if (entry.Name.empty() ||
        sizes.Compressed > DeclaredSize - headerEnd)  // a name that starts with a zero byte ends it too
        CurrentWalk = Walk::Ended;
    else
        Position = headerEnd + sizes.Compressed;
}

}  // namespace archive
