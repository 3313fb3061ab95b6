#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"
#include "lists/NewEntries.h"
#include "platform/Files.h"

namespace lists {

// One area's list read as the editor opens it and compared with its file
// directory, as Mark non-existing and Find new would see them, changing
// neither: the one scan that the nightly check, the unattended adding of
// new files and the search for duplicates start from.
struct AreaScan {
    LineStore Store;                           // the list; empty for a list not written yet
    bool ListExists = false;                   // a list file was there to read
    std::optional<platform::FileStamp> Stamp;  // the list file as it was read
    std::vector<std::string> Missing;          // names of entries whose file is gone, in list order
    NewEntryPlan New;                          // what Find new would add, and leave out
    std::vector<std::string> Files;            // with the file names asked for: the area's files, in byte order
    std::string Error;                         // why the list or the directory could not be compared
    bool Failed() const { return !Error.empty(); }
};

// Reads the list and compares it with one scan of the directory. A list
// that cannot be read whole, and a directory that cannot be read, are
// errors: an unreadable directory is never taken for an empty one.
enum class ScanNames { Leave, Keep };
AreaScan ScanArea(std::string_view listPath, std::string_view fileDirectory, ScanNames names = ScanNames::Leave);

// The names of the plain files of an area's directory that are not the
// list's own (AreaFileFilter), in byte order; nothing when it cannot be read.
std::optional<std::vector<std::string>> AreaFileNames(std::string_view fileDirectory, std::string_view listPath);

// How one list compares with its file directory.
struct ListCheckResult {
    std::vector<std::string> Missing;     // names of entries whose file is gone, in list order
    std::vector<std::string> New;         // files on disk that no entry names, in byte order
    std::vector<std::string> Unlistable;  // such files whose name no list line can hold (a blank in it)
    std::string Error;                    // why the list or the directory could not be compared
    bool Failed() const { return !Error.empty(); }
    bool Matches() const { return !Failed() && Missing.empty() && New.empty() && Unlistable.empty(); }
    bool operator==(const ListCheckResult&) const = default;
};

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory);

// The room a check of many areas keeps from one area to the next, owned by
// the caller for the whole run: memory given back after each area and
// taken again for the next costs a page fault for every 4 KB of it.
class CheckScratch {
public:
    CheckScratch();
    ~CheckScratch();
    CheckScratch(const CheckScratch&) = delete;
    CheckScratch& operator=(const CheckScratch&) = delete;
    struct Kept;  // what the comparison of an area works in
    Kept& Parts() { return *Held; }

private:
    std::unique_ptr<Kept> Held;
};

// The same, working in `scratch`.
ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory, CheckScratch& scratch);

}  // namespace lists
