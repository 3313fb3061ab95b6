#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/DirectoryEntry.h"
#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"

namespace lists {

// What Find new adds to a list, decided before anything is added, so that
// the editor's Find new and the unattended --add-new add by the same rules.
struct NewEntryPlan {
    std::vector<DirectoryEntry> Files;    // to add, in byte order of their names
    std::vector<std::string> Unlistable;  // unlisted files whose name cannot head a list line
    std::vector<std::string> NoRoom;      // unlisted files left out because the store is full
    bool operator==(const NewEntryPlan&) const = default;
};

// The plain files of `files` that no line of the store names (UnlistedNames),
// less those `leaveOut` names, each looked at beyond its name (a stat) only
// when it is to be added; a file gone since its name was read is left out.
NewEntryPlan PlanNewEntries(const LineStore& store, FileSource& files,
                            const std::function<bool(std::string_view)>& leaveOut = {});

// The same from the unlisted names known already (in byte order), for a
// store that holds `storeLines` lines.
NewEntryPlan PlanNewEntries(std::vector<std::string> unlisted, std::size_t storeLines, FileSource& files,
                            const std::function<bool(std::string_view)>& leaveOut = {});

// A file to add with its description: the lines of its FILE_ID.DIZ, or
// none for "No description available".
struct NewEntry {
    DirectoryEntry File;
    std::vector<std::string> Description;
    bool operator==(const NewEntry&) const = default;
};

// Inserts the entries where appended lines go (LineStore::AppendPosition:
// before the closing empty line), so that a window that had the list open
// finds them after everything it knew, in order, each with its
// description below it as the import of a FILE_ID.DIZ puts it; an entry
// whose description does not fit keeps "No description available".
// Returns how many entries went in (all, unless the store is full).
std::size_t InsertNewEntries(LineStore& store, const std::vector<NewEntry>& entries);

}  // namespace lists
