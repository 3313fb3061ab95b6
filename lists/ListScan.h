#pragma once

#include "lists/DirectoryEntry.h"
#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"

#include <string_view>
#include <vector>

namespace filelist {

struct FindNewResult {
    int Added = 0;        // entries appended, in the order of the scan
    int NoRoom = 0;       // unlisted files left out because the store was full
    int Unlistable = 0;   // unlisted files whose name cannot head a list line
    bool Cancelled = false;  // the scan was stopped: nothing was added
    bool Modified() const { return Added > 0; }
    bool operator==(const FindNewResult&) const = default;
};

// Appends a "No description available" entry for every file of `files` that
// no line of the store names. Each line accounts for one file only: the
// first still unmatched line of that name, compared without regard to case.
FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files);

// The positions in `files` of the files that Find new would add (or leave
// out for want of room or a listable name), in the order of `files`.
std::vector<std::size_t> UnlistedFiles(const LineStore& store, const std::vector<DirectoryEntry>& files);

// Marks every FileEntry whose file is not among `files`, with the
// Continuation lines below it, and every Continuation that follows a
// Comment. A file listed more than once keeps all its entries open. Marks already set stay. Returns how many lines it marked anew.
int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files);

// The lines that Mark non-existing marks (marked or not), in list order.
std::vector<std::size_t> LinesWithoutFile(const LineStore& store, const std::vector<DirectoryEntry>& files);

// Whether a file of the directory that holds the list `listPath` belongs to
// the list rather than to the area: the list itself, its backup, a
// temporary file of a save, or a recovery copy (the list's name followed by
// ".recover", in any case).
bool IsListOwnFile(std::string_view name, std::string_view listPath);

// The files of an area's directory that Find new may add: `files` without
// temporary files and, when the list lies in that directory, without the
// files IsListOwnFile names.
std::vector<DirectoryEntry> AreaFiles(std::vector<DirectoryEntry> files, std::string_view fileDirectory,
                                      std::string_view listPath);

// The same over the plain files of an area's file directory (a path ending
// in a backslash). A directory that cannot be read marks nothing and adds
// nothing: it would look empty. Find new adds only the AreaFiles. A scan
// that `progress` stops changes nothing (MarkMissing gives -1).
FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, std::string_view listPath = {},
                           const ScanProgress& progress = {});
int MarkMissing(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress = {});

}  // namespace filelist
