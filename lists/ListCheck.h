#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lists {

// How one list compares with its file directory, as Mark non-existing and
// Find new would see it, without changing either.
struct ListCheckResult {
    std::vector<std::string> Missing;  // names of entries whose file is gone, in list order
    std::vector<std::string> New;      // files on disk that no entry names, in byte order
    std::string Error;                 // why the list or the directory could not be compared
    bool Failed() const { return !Error.empty(); }
    bool Matches() const { return !Failed() && Missing.empty() && New.empty(); }
    bool operator==(const ListCheckResult&) const = default;
};

// Reads the list as the editor opens it and compares it with one scan of
// the directory, as Mark non-existing and Find new do. A list that cannot be
// read whole, and a directory that cannot be read, are errors: an
// unreadable directory is never taken for an empty one.
ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory);

}  // namespace lists
