#pragma once

#include "lists/DirectoryEntry.h"
#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"
#include "lists/ListOwnFiles.h"
#include "platform/NameTally.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

struct FindNewResult {
    int Added = 0;                        // entries appended, in the order of the scan
    platform::NameTally NoRoom = {};      // unlisted files left out because the store was full
    platform::NameTally Unlistable = {};  // unlisted files whose name cannot head a list line
    bool Cancelled = false;               // the read of the names was stopped: nothing was added
    bool Unreadable = false;              // the files could not be read: nothing was added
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

// The names of the plain files of `files` that no line of the store names,
// in byte order: what Find new adds, or leaves out for want of room or of a
// name that can head a list line. An unreadable source gives none.
std::vector<std::string> UnlistedNames(const LineStore& store, FileSource& files);
// The same, nullopt when the source cannot be read.
std::optional<std::vector<std::string>> ReadUnlistedNames(const LineStore& store, FileSource& files);

// Marks every FileEntry whose file is not among `files`, with the
// Continuation lines below it, and every Continuation that follows a
// Comment. A file listed more than once keeps all its entries open. Marks
// already set stay; files that cannot be read mark nothing. Returns how many
// lines it marked anew. Names alone decide (no stat where the directory
// tells the kind).
int MarkMissing(LineStore& store, FileSource& files);

// The lines that Mark non-existing marks (marked already or not), in list
// order; nullopt when the files cannot be read.
std::optional<std::vector<std::size_t>> LinesWithoutFile(const LineStore& store, FileSource& files);

FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files);
int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files);

// Whether a file of an area's directory is one Find new may add (no
// temporary file of a save and none of the list's own files, as
// OwnFileOfListIn tells them), for many names of one directory, with the place of the
// list (and of the file it links to) worked out once, when a name first
// asks for it, not for each name: a directory of new files costs no stat
// of the list per file, and names that are none of a list's own cost none.
class AreaFileFilter {
public:
    AreaFileFilter(std::string_view fileDirectory, std::string_view listPath)
        : FileDirectory(fileDirectory), ListPath(listPath)
    {
    }
    bool Admits(std::string_view name);

private:
    std::string FileDirectory;
    std::string ListPath;
    std::optional<bool> ListHere;                      // the list lies in the directory
    std::optional<std::optional<std::string>> Linked;  // the file a list that is a link names
    std::optional<bool> LinkedHere;                    // and it lies in the directory
};

// The same over the plain files of an area's file directory (a path ending
// in a backslash). A directory that cannot be read marks nothing and adds
// nothing: it would look empty. Find new adds only what AreaFileFilter admits.
// `progress` is told how many names were read so far; when it answers
// false nothing is changed (Cancelled; MarkMissing gives -1).
FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, std::string_view listPath = {},
                           const ScanProgress& progress = {});
int MarkMissing(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress = {});

// The lines Mark non-existing marks over an area's file directory, its names
// read once and told to `progress`; nullopt when the directory cannot be
// read or progress stopped the read (`stopped` says which).
std::optional<std::vector<std::size_t>> LinesWithoutFile(const LineStore& store, std::string_view fileDirectory,
                                                         const ScanProgress& progress, bool& stopped);

}  // namespace lists
