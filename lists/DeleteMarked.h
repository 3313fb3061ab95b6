#pragma once

#include "lists/LineStore.h"
#include "lists/StringQueue.h"

#include <functional>
#include <string>

namespace filelist {

// Erases the file a FileEntry row names; false when the file is still there
// afterwards (or was never there).
using ListedFileEraser = std::function<bool(const std::string& row)>;

struct DeleteMarkedResult {
    int Removed = 0;                 // lines taken out of the list
    bool EraseFailed = false;
    StringQueue FailedNames{FailedNamesSize};   // the first 12 characters of each row whose file stayed

    static constexpr std::size_t FailedNamesSize = 15000;
};

// Removes every marked line of the store; with eraseFiles, the file of every
// marked FileEntry goes first through `erase`. When every line was marked the
// list ends as one unmarked empty Comment line.
DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase);

}  // namespace filelist
