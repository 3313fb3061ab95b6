#pragma once

#include "lists/DirectoryEntry.h"
#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"

#include <functional>
#include <string_view>
#include <vector>

namespace filelist {

struct FindNewResult {
    int Added = 0;        // entries appended, in the order of the scan
    int NoRoom = 0;       // unlisted files left out because the store was full
    int Unlistable = 0;   // unlisted files whose name cannot head a list line
    bool Modified() const { return Added > 0; }
    bool operator==(const FindNewResult&) const = default;
};

// Appends a "No description available" entry for every file of `files` that
// no line of the store names, in byte order of their names. Each line
// accounts for one file only: of the files named alike (without regard to
// case), the first ones in byte order take the lines of that name. Only the
// files added are looked at beyond their names; the names `leaveOut` names
// are never added.
FindNewResult FindNewFiles(LineStore& store, FileSource& files,
                           const std::function<bool(std::string_view)>& leaveOut = {});

// Marks every FileEntry whose file is not among `files`, with the
// Continuation lines below it, and every Continuation that follows a
// Comment. A file listed more than once keeps all its entries open. Marks
// already set stay; files that cannot be read mark nothing. Returns how many
// lines it marked anew. Names alone decide (no stat where the directory
// tells the kind).
int MarkMissing(LineStore& store, FileSource& files);

FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files);
int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files);

// Whether a file of the directory that holds the list `listPath` belongs to
// the list rather than to the area: the list itself, its backup, a
// temporary file of a save, or a recovery copy (the list's name followed by
// ".recover", in any case).
bool IsListOwnFile(std::string_view name, std::string_view listPath);

// The same over the plain files of an area's file directory (a path ending
// in a backslash). A directory that cannot be read marks nothing and adds
// nothing: it would look empty. Find new leaves out the files that
// IsListOwnFile names when the list lies in that directory.
FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, std::string_view listPath = {});
int MarkMissing(LineStore& store, std::string_view fileDirectory);

}  // namespace filelist
