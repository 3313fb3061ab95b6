#pragma once

#include <cstdint>
#include <string>

namespace lists {

// A plain file of an area's file directory as a directory scan yields it.
struct DirectoryEntry {
    std::string Name;        // as on disk
    std::uint32_t Time = 0;  // packed DOS date-time
    std::uint64_t Size = 0;  // bytes
    bool operator==(const DirectoryEntry&) const = default;
};

}  // namespace lists
