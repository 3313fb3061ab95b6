#pragma once

#include "lists/DiskAdditions.h"
#include "lists/LineStore.h"
#include "lists/ListLock.h"
#include "platform/Files.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TextWriter;
}

namespace lists {

// Why a save did nothing at all, before anything was written.
enum class SaveRefusal {
    None,
    Busy,           // another program is saving the list (for longer than the patience)
    BusyHere,       // a save of this program holds the list
    ChangedOnDisk,  // the list on disk is not the version the save expected
};

struct SaveResult {
    std::vector<std::string> Messages;  // to show, in order, each centred with an OK button
    bool Written = false;               // the list on disk now holds the store
    std::string Failure;                // why it was not written, when it was not (and not refused)
    SaveRefusal Refused = SaveRefusal::None;
    // Written: the version of the list now on disk, taken while the lock
    // was held; ChangedOnDisk: the version found there (none: no file).
    std::optional<platform::FileStamp> Version;
};

// The version of the list file a save expects to replace: the one the
// store was read from or last written as (none: there was no file).
struct ExpectedVersion {
    std::optional<platform::FileStamp> Stamp;
};

// The backup of a list: its extension replaced by "bak", or ".bak" added when
// the file name has none ("FILES.BBS" -> "FILES.bak", "FILES" -> "FILES.bak");
// "/" separates directories as a backslash does.
std::string BackupName(std::string_view listPath);

// Writes every line of the store in FILES.BBS form and commits the writer:
// true when the whole list is on disk.
bool WriteListLines(const LineStore& store, platform::TextWriter& writer);

// Writes the store to the list file in FILES.BBS form, the previous list
// becoming the backup, under the list's lock (LockLists): a save of another
// program is waited for at most `patience`, then the save is refused as
// Busy. The new list is written to a temporary file beside it and put in
// place only once it is complete on disk, so a failed save leaves the list
// as it was.
SaveResult SaveList(const LineStore& store, std::string_view listPath,
                    std::chrono::milliseconds patience = LockPatience);

// The same, but only over the version expected: a list that someone else
// saved meanwhile (the check made under the lock, so that no save can come
// between it and the rename) is refused as ChangedOnDisk with the version
// found, which a second call may then expect.
SaveResult SaveList(const LineStore& store, std::string_view listPath, const ExpectedVersion& expected,
                    std::chrono::milliseconds patience = LockPatience);

// What the sysop answers about a list that changed on disk.
enum class DiskChangeAnswer {
    TakeIn,     // take the entries added on disk into the store, then save
    Overwrite,  // save the store over the list on disk
    Keep,       // save nothing
};

// How a save meets a list that someone else saved meanwhile: the list on
// disk is read as opening reads it and compared with `Base`, what the store
// was read as or last saved as. Only entries added: `Ask` is told them and
// answers; `TakeIn` then puts them into the store being saved (false: they
// could not be, and nothing is saved). The disk changed otherwise: `Ask` is
// told so (ChangedOtherwise) and answers Overwrite or Keep. The same lines
// as the base: the store is saved without a question, since nothing on disk
// would be lost.
struct DiskChangeHandling {
    const ListBase& Base;
    std::string FileDirectory;  // of the list's entries, for reading it as opening does
    std::function<DiskChangeAnswer(const DiskAdditions&)> Ask;
    std::function<bool(const DiskAdditions&)> TakeIn;
};

// The save over the version expected, the question about a list changed
// on disk asked and answered under the list's one lock, so that from the
// read of the disk's list to the rename no other save can come between.
// Keep (or a take-in that failed) gives ChangedOnDisk with the version found.
SaveResult SaveList(const LineStore& store, std::string_view listPath, const ExpectedVersion& expected,
                    const DiskChangeHandling& onChange, std::chrono::milliseconds patience = LockPatience);

// The question of that save, for a caller that holds the list's lock and
// found the list file on disk as `found`: whether the store may be written
// over it. True when it is the version expected, when it holds the same
// lines as the base, or when the sysop answers Overwrite or TakeIn (and
// the entries were taken in); false when the sysop keeps the disk's list.
bool MayReplaceList(std::string_view listPath, const std::optional<platform::FileStamp>& found,
                    const ExpectedVersion& expected, const DiskChangeHandling& onChange);

// The save alone, for a caller that holds the list's lock in `held` and
// has made its own checks under it.
SaveResult SaveLockedList(const LineStore& store, std::string_view listPath, const ListLocks& held);

}  // namespace lists
