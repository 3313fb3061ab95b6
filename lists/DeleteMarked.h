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

// Why the file a FileEntry row names must never be erased although its line
// goes (one of the list's own files), in words for the Strange files; ""
// when it may be.
using ListedFileRefusal = std::function<std::string(const std::string& row)>;

struct DeleteMarkedResult {
    int Removed = 0;  // lines taken out of the list
    bool EraseFailed = false;
    // The first 12 characters of each row whose file stayed; a refused one
    // by its whole name, with the reason behind it.
    StringQueue FailedNames{FailedNamesSize};
    std::vector<std::string> Kept;  // names of the entries kept because `keep` said so

    static constexpr std::size_t FailedNamesSize = 15000;
};

// What Delete marked lines asks of the files that the marked entries name.
struct ListedFiles {
    ListedFileEraser Erase;
    ListedFileKeeper Keep;
    ListedFileRefusal Refuse;
};

// Removes every marked line of the store; with eraseFiles, the file of every
// marked FileEntry goes first through `files.Erase`, unless `files.Keep`
// says it stays (then the entry stays too, unmarked, with its Continuation
// lines), `files.Refuse` gives a reason (then only the line goes, and the
// name is reported with the reason) or an unmarked entry of the list still
// names it (then only the line goes). A file named by several marked
// entries is erased once. When every line was marked the list ends as one
// unmarked empty Comment line.
DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFiles& files);
DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase,
                                     const ListedFileKeeper& keep = {});

// The rows whose files DeleteMarkedLines would hand to the eraser, one per
// file, in list order: what a deletion with the files would erase, and so
// whether it changes anything on disk at all.
std::vector<std::string> FilesToErase(const LineStore& store, const ListedFiles& files);

}  // namespace lists
