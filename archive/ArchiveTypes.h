#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace archive {

// The archive formats the program can list; None is any other file. The
// first five have readers of the program's own; the others are read
// through libarchive. Tar stands for a plain tar and for one inside gzip,
// bzip2 or xz.
enum class ArchiveType { Arj, Zip, Zoo, Lzh, Arc, Rar, SevenZip, Tar, Cab, None };

// Where a file's archive lies: its format and the offset of its first
// header, which is past the program in front of a self-extracting archive
// (a ZIP's offsets are worked out from its end record instead, so its
// Start stays 0).
struct ArchiveFormat {
    ArchiveType Type = ArchiveType::None;
    std::uint64_t Start = 0;
    bool SelfExtracting = false;
    bool operator==(const ArchiveFormat&) const = default;
};

// One stored file as a reader reports it. An empty Name means that the
// listing has ended.
struct ArchiveEntry {
    ArchiveEntry() = default;
    ArchiveEntry(std::string name, std::uint64_t size, std::uint32_t time, std::string storedName = {})
        : Name(std::move(name)), Size(size), Time(time), StoredName(std::move(storedName))
    {
    }

    std::string Name;        // at most MaxEntryNameLength characters
    std::uint64_t Size = 0;  // the uncompressed size (ZIP64 and LZH sizes pass 4 GiB)
    std::uint32_t Time = 0;  // packed DOS date-time (date in the high half)
    // The whole stored path, "/"-separated, where the listed Name is cut or
    // spelt differently from what the archiver matches; empty when the
    // archiver is to be given the Name itself.
    std::string StoredName;
    // True when the archive declares its names UTF-8 (the ZIP flag, the
    // formats read through libarchive); the others are code page 437 bytes.
    bool Utf8Name = false;
    bool operator==(const ArchiveEntry&) const = default;

    const std::string& ArchiverName() const { return StoredName.empty() ? Name : StoredName; }
};

constexpr std::size_t MaxEntryNameLength = 12;

}  // namespace archive
