#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace archive {

// The archive formats the program can list; None is any other file.
enum class ArchiveType { Arj, Zip, Zoo, Lzh, Arc, None };

// One stored file as a reader reports it. An empty Name means that the
// listing has ended.
struct ArchiveEntry {
    ArchiveEntry() = default;
    ArchiveEntry(std::string name, std::uint64_t size, std::uint32_t time, std::string storedName = {})
        : Name(std::move(name)), Size(size), Time(time), StoredName(std::move(storedName))
    {
    }

    std::string Name;        // at most MaxEntryNameLength characters
    std::uint64_t Size = 0;  // the uncompressed size (ZIP64 sizes pass 4 GiB)
    std::uint32_t Time = 0;  // packed DOS date-time (date in the high half)
    // The whole stored path, "/"-separated, where the listed Name is cut or
    // spelt differently from what the archiver matches; empty when the
    // archiver is to be given the Name itself.
    std::string StoredName;
    bool operator==(const ArchiveEntry&) const = default;

    const std::string& ArchiverName() const { return StoredName.empty() ? Name : StoredName; }
};

constexpr std::size_t MaxEntryNameLength = 12;

}  // namespace archive
