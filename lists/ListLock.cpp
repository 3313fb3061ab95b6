#include "lists/ListLock.h"

#include "platform/AsciiText.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"

#include <utility>

namespace lists {

namespace {

// The directory part of a path, with its separator or drive colon.
std::string_view DirectoryOf(std::string_view path)
{
    const std::size_t end = path.find_last_of("\\/:");
    return end == std::string_view::npos ? std::string_view{} : path.substr(0, end + 1);
}

// The list path with the file name as it stands on disk, so that a list
// named in another case keeps its name when the new version replaces it.
std::string OnDiskListPath(std::string_view listPath)
{
    const std::string_view directory = DirectoryOf(listPath);
    const std::string_view name = listPath.substr(directory.size());
    platform::FileSearch search;
    if (!search.First(listPath, platform::attr::Archive | platform::attr::ReadOnly))
        return std::string(listPath);
    const std::string& found = search.Found().Name;
    if (!platform::SameIgnoringAsciiCase(found, name))
        return std::string(listPath);  // the name held wildcards: never write to another file
    return std::string(directory) + found;
}

// Why a list's lock file could not be opened or made: a lock file of its
// own that cannot be opened is named; where it could not be made, the
// reason is the directory's (which a save would meet anyway).
std::string CannotLock(const std::string& lockPath)
{
    const std::string reason = platform::LastErrorText();
    if (platform::StatusOf(lockPath).Kind != platform::FileKind::Missing)
        return "its lock file " + lockPath + " cannot be opened (" + reason + ")";
    const std::string refusal = platform::DirectoryRefusesNewFiles(lockPath);
    return refusal.empty() ? reason : refusal;
}

}  // namespace

std::string ListFileOnDisk(std::string_view listPath)
{
    if (const std::optional<std::string> linked = platform::LinkTargetOf(listPath))
        return *linked;
    return OnDiskListPath(listPath);
}

std::string LockFileName(std::string_view listFileName)
{
    return "." + std::string(listFileName) + ".lock";
}

std::optional<std::string> LockFilePath(std::string_view listPath)
{
    const std::string file = ListFileOnDisk(listPath);
    const std::string_view directory = DirectoryOf(file);
    const std::optional<std::string> host =
        platform::ToHostPath(std::string(directory) + LockFileName(std::string_view(file).substr(directory.size())));
    return host;
}

ListLockResult LockLists(const std::vector<std::string>& listPaths, std::chrono::milliseconds patience)
{
    ListLockResult result;
    std::vector<platform::FileLock> locks;
    locks.reserve(listPaths.size());
    for (std::size_t i = 0; i < listPaths.size(); ++i) {
        const std::optional<std::string> path = LockFilePath(listPaths[i]);
        std::optional<platform::FileLock> lock = path ? platform::FileLock::Open(*path) : std::nullopt;
        if (!lock) {
            result.Outcome = ListLockOutcome::Failed;
            result.List = i;
            result.Problem = path ? CannotLock(*path) : std::string(platform::LastErrorText());
            return result;
        }
        for (std::size_t j = 0; j < locks.size(); ++j) {
            if (locks[j].Identity() == lock->Identity()) {
                result.Outcome = ListLockOutcome::SameFile;
                result.List = i;
                return result;
            }
        }
        locks.push_back(std::move(*lock));
    }
    const platform::LocksTaken taken = platform::TakeInOrder(locks, patience);
    result.List = taken.Index;
    switch (taken.Outcome) {
        case platform::FileLock::Outcome::Taken: result.Locks.Locks = std::move(locks); return result;
        case platform::FileLock::Outcome::Busy: result.Outcome = ListLockOutcome::Busy; break;
        case platform::FileLock::Outcome::HeldHere: result.Outcome = ListLockOutcome::BusyHere; break;
        case platform::FileLock::Outcome::Failed:
            result.Outcome = ListLockOutcome::Failed;
            result.Problem =
                "its lock file " + locks[taken.Index].Path() + " cannot be locked (" + platform::LastErrorText() + ")";
            break;
    }
    return result;
}

}  // namespace lists
