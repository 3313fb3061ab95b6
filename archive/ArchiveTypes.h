#pragma once

#include <cstdint>
#include <string>

namespace archive {

// The archive formats the program can list; None is any other file.
enum class ArchiveType { Arj, Zip, Zoo, Lzh, Arc, None };

// One stored file as a reader reports it. An empty Name means that the
// listing has ended.
struct ArchiveEntry {
    std::string Name;          // at most MaxEntryNameLength characters
    std::uint32_t Size = 0;    // the uncompressed size
    std::uint32_t Time = 0;    // packed DOS date-time (date in the high half)
    bool operator==(const ArchiveEntry&) const = default;
};

constexpr std::size_t MaxEntryNameLength = 12;

}  // namespace archive
