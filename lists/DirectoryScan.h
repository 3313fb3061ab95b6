#pragma once

#include "lists/DirectoryEntry.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace filelist {

// The plain files of an area's file directory (a DOS path ending in a
// backslash), in the order the directory yields them; none when it cannot
// be read.
std::vector<DirectoryEntry> ScanDirectory(std::string_view fileDirectory);

// Told how many files a scan has found so far; false stops the scan.
using ScanProgress = std::function<bool(std::size_t found)>;

// The same, asking `progress` after each file whether to go on; a scan it
// stops gives nothing, so that no operation works on half a directory.
std::optional<std::vector<DirectoryEntry>> ScanDirectory(std::string_view fileDirectory, const ScanProgress& progress);

// Finds the files of one directory scan by name, as a lookup of each name
// on disk would: the exact name first, then any case variant. One scan
// serves a whole list, so a list costs the same whatever the case of its
// names. A name that is not a plain file name ("..", "a\b") is never found.
class DirectoryIndex {
public:
    explicit DirectoryIndex(std::vector<DirectoryEntry> files);

    const DirectoryEntry* Find(std::string_view name) const;
    const std::vector<DirectoryEntry>& Files() const { return files_; }

private:
    std::vector<DirectoryEntry> files_;
    std::unordered_map<std::string, std::size_t> exact_;
    std::unordered_map<std::string, std::size_t> upper_;
};

}  // namespace filelist
