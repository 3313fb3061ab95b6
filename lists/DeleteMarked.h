#pragma once

#include "lists/LineStore.h"
#include "lists/StringQueue.h"

#include <functional>
#include <string>
#include <vector>

namespace lists {

// Erases the file a FileEntry row names; false when the file is still there
// afterwards (or was never there).
using ListedFileEraser = std::function<bool(const std::string& row)>;

// Tells whether the file a FileEntry row names must stay, and its entry with
// it (a read-only file, which DOS would not erase either).
using ListedFileKeeper = std::function<bool(const std::string& row)>;

struct DeleteMarkedResult {
    int Removed = 0;  // lines taken out of the list
    bool EraseFailed = false;
    StringQueue FailedNames{FailedNamesSize};  // the first 12 characters of each row whose file stayed
    std::vector<std::string> Kept;             // names of the entries kept because `keep` said so

    static constexpr std::size_t FailedNamesSize = 15000;
};

// Removes every marked line of the store; with eraseFiles, the file of every
// marked FileEntry goes first through `erase`, unless `keep` says it stays
// (then the entry stays too, unmarked, with its Continuation lines)
// or an unmarked entry of the list still names it (then only the line
// goes). A file named by several marked entries is erased once. When every
// line was marked the list ends as one unmarked empty Comment line.
DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase,
                                     const ListedFileKeeper& keep = {});

}  // namespace lists
