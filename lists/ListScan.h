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
    bool Modified() const { return Added > 0; }
    bool operator==(const FindNewResult&) const = default;
};

// Appends a "No description available" entry for every file of `files` that
// no line of the store names, in byte order of their names. Each line
// accounts for one file only: of the files named alike (without regard to
// case), the first ones in byte order take the lines of that name. Only the
// files added are looked at beyond their names.
FindNewResult FindNewFiles(LineStore& store, FileSource& files);

// Marks every FileEntry whose file is not among `files`, with the
// Continuation lines below it, and every Continuation that follows a
// Comment. Marks already set stay. Returns how many lines it marked anew.
// Names alone decide (no stat where the directory tells the kind).
int MarkMissing(LineStore& store, FileSource& files);

FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files);
int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files);

// The same over the plain files of an area's file directory (a path ending
// in a backslash); a directory that cannot be read holds no files.
FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory);
int MarkMissing(LineStore& store, std::string_view fileDirectory);

}  // namespace filelist
