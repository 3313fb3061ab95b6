#pragma once

#include <sys/types.h>

#include <chrono>
#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileHandle.h"

namespace platform {

// Which file a lock file is, whatever name or link it was opened by.
struct LockIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    auto operator<=>(const LockIdentity&) const = default;
};

// An exclusive lock on a lock file, for work that another program, or
// another part of this one, must not do at the same time. Between
// processes it is flock(), which the system drops when its holder dies,
// so the lock file can be made once and never removed without a crash
// leaving a stale lock; inside the process a table of the locks held
// keeps a second holder out as well (flock alone would not tell the two
// apart). The lock goes with the object; it is move-only.
class FileLock {
public:
    enum class Outcome {
        Taken,
        Busy,      // another process held it for all of the patience
        HeldHere,  // this process holds it already
        Failed,    // it could not be taken at all (error set)
    };

    // Opens the lock file at the host path, making it with `mode` when it
    // is missing (a file made here gets exactly these bits, whatever the
    // umask, so that every user who may save the file it guards may lock
    // it). None, with the error set, when it cannot be opened or made, or
    // when something other than a regular file stands there.
    static std::optional<FileLock> Open(const std::string& hostPath, mode_t mode = 0644);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    const LockIdentity& Identity() const { return Id; }
    const std::string& Path() const { return HostPath; }
    bool IsHeld() const { return Held; }

    // Takes the lock, waiting for another process's holder at most
    // `patience`; a holder in this process is never waited for.
    Outcome Take(std::chrono::milliseconds patience);
    void Release();

private:
    FileLock(FileHandle file, LockIdentity identity, std::string hostPath);

    FileHandle File;
    LockIdentity Id;
    std::string HostPath;
    bool Held = false;
};

// What taking several locks together came to: Taken, or the outcome for
// the lock at `Index` (of the vector given) that stopped it.
struct LocksTaken {
    FileLock::Outcome Outcome = FileLock::Outcome::Taken;
    std::size_t Index = 0;
};

// Takes the locks in one fixed order, by identity, so that two programs
// locking the same files can never hold one each and wait for the other's;
// a file given twice (two names or links of one file) is locked once, by
// its first. When one cannot be taken, those taken so far are released.
LocksTaken TakeInOrder(std::vector<FileLock>& locks, std::chrono::milliseconds patience);

}  // namespace platform
