#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"

namespace lists {

// Where a file is: the area (its index among the areas searched), its name,
// and the list line that names it.
struct FilePlace {
    static constexpr std::size_t NoLine = static_cast<std::size_t>(-1);
    std::size_t Area = 0;
    std::string Name;
    std::size_t Line = NoLine;  // NoLine for a file on disk that no entry names
    bool operator==(const FilePlace&) const = default;
};

enum class DuplicateKind { SameName, SameContents };

// Places that hold one file twice, ordered by area, then name, then line.
struct DuplicateGroup {
    DuplicateKind Kind = DuplicateKind::SameName;
    std::vector<FilePlace> Places;  // at least two
    bool operator==(const DuplicateGroup&) const = default;
};

// Entries that name the same file, without regard to case: twice in one
// list, or in the lists of two areas. `listed` holds one place per entry.
std::vector<DuplicateGroup> GroupSameNames(std::vector<FilePlace> listed);

// A file on disk with what tells it from others without reading it.
struct DiskFile {
    FilePlace Place;
    std::uint64_t Size = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
};

// The digest of a file's contents; nothing when it cannot be read.
using ContentDigester = std::function<std::optional<std::string>(const DiskFile&)>;

// Files with equal contents under other names or in other areas. Only
// files of one size are compared, and each of those is read once (by
// `digest`); the names of one file (hard links) are equal without a read,
// and one directory entry reached through two areas is one file, no copy.
// Empty files are left out: they are all equal, and none is a copy of
// anything. With `onlyArea`, only the sizes of that area's files are
// looked at.
std::vector<DuplicateGroup> GroupSameContents(const std::vector<DiskFile>& files, const ContentDigester& digest,
                                              std::optional<std::size_t> onlyArea = std::nullopt);

// One area to search: its list (the store of a window that has it open, or
// read from disk when there is none) and its file directory.
struct DuplicateArea {
    std::string ListPath;
    std::string FileDirectory;
    const LineStore* Store = nullptr;
};

struct DuplicateSearch {
    std::vector<DuplicateGroup> Groups;  // same names first, then same contents, each in place order
    struct AreaError {
        std::size_t Area = 0;
        std::string Why;
    };
    std::vector<AreaError> Errors;  // areas that could not be searched (the others were)
    bool Cancelled = false;         // `progress` stopped it: nothing found is given
};

// Told before each area is read (its index and the count); false stops.
using DuplicateProgress = std::function<bool(std::size_t area, std::size_t count)>;

// Both kinds of duplicates among the areas; with `onlyArea`, the groups
// that hold a place of that area. Entries that name one file count only
// when the file is on disk in one of their areas: entries of a file gone
// everywhere are missing ones, and a separator line listed twice is no
// file.
DuplicateSearch FindDuplicates(const std::vector<DuplicateArea>& areas,
                               std::optional<std::size_t> onlyArea = std::nullopt,
                               const DuplicateProgress& progress = {});

}  // namespace lists
