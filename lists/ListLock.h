#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileLock.h"

namespace lists {

// How long a save waits for another program's save of the same list: long
// enough for any save to end, short enough that the sysop is never left
// waiting without a word.
constexpr std::chrono::milliseconds LockPatience{2000};

// The file a save of the list replaces: the file a symbolic link names (a
// host path), else the list under its name as it stands on disk, or as
// given when it does not exist yet.
std::string ListFileOnDisk(std::string_view listPath);

// The name of a list's lock file: a dot-name, which the BBS never lists
// (".FILES.BBS.lock" for FILES.BBS).
std::string LockFileName(std::string_view listFileName);

// The host path of a list's lock file, beside ListFileOnDisk, so that two
// links to one list share it; none when the list's drive is not mapped.
std::optional<std::string> LockFilePath(std::string_view listPath);

enum class ListLockOutcome {
    Taken,
    Busy,      // another program is saving that list
    BusyHere,  // this program holds its lock already
    SameFile,  // two of the lists given are one file on disk
    Failed,    // its lock file cannot be opened or made
};

struct ListLockResult;

// The save locks of some lists, held together until the object goes. Every
// save of a list holds its lock across the changed-on-disk check, the write
// and the rename; a command that changes files together with their lists
// holds all of them across the whole change.
class ListLocks {
public:
    bool Holds() const { return !Locks.empty(); }

private:
    friend ListLockResult LockLists(const std::vector<std::string>& listPaths, std::chrono::milliseconds patience);
    std::vector<platform::FileLock> Locks;
};

struct ListLockResult {
    ListLockOutcome Outcome = ListLockOutcome::Taken;
    std::size_t List = 0;  // of the lists given, the one that stopped it
    std::string Problem;   // Failed: why, in words for the sysop
    ListLocks Locks;       // Taken: the locks, held while this lives
};

// Takes the locks of the lists in one fixed order (by the lock files'
// device and inode), waiting for each at most `patience`; nothing stays
// locked when one cannot be taken.
ListLockResult LockLists(const std::vector<std::string>& listPaths, std::chrono::milliseconds patience = LockPatience);

}  // namespace lists
