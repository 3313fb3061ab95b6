#include "lists/ListWriter.h"

#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "platform/AsciiText.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"
#include "platform/TextWriter.h"

#include <optional>
#include <utility>

namespace lists {

namespace {

// Erases the temporary file unless the save put it in place.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : TempPath(std::move(path)) {}
    TempFileGuard(const TempFileGuard&) = delete;
    TempFileGuard& operator=(const TempFileGuard&) = delete;
    ~TempFileGuard()
    {
        if (!TempPath.empty())
            platform::EraseFile(TempPath);
    }
    const std::string& Path() const { return TempPath; }
    void Release() { TempPath.clear(); }

private:
    std::string TempPath;
};

bool WriteStore(const LineStore& store, const std::string& path)
{
    std::optional<platform::TextWriter> writer = platform::TextWriter::Create(path);
    return writer && WriteListLines(store, *writer);
}

std::string NotSavedMessage(std::string_view listPath, std::string_view why)
{
    return "Cannot save " + std::string(listPath) + ": " + std::string(why) + ". Changes are not saved.";
}

std::string LastError()
{
    return platform::LastErrorText();
}

// Why a file could not be made beside `path`: what the sysop must change
// when the directory refuses this user, else the system's words.
std::string CannotCreateBeside(const std::string& path)
{
    const std::string reason = LastError();
    const std::string refusal = platform::DirectoryRefusesNewFiles(path);
    return refusal.empty() ? reason : refusal;
}

// Only a regular file is replaced: a directory must not be renamed to the
// backup name, nor a device or FIFO taken away. "" when the list may be
// saved.
std::string NotReplaceable(std::string_view listPath)
{
    const platform::FileStatus status = platform::StatusOf(listPath);
    if (status.Kind != platform::FileKind::Missing && status.Kind != platform::FileKind::Regular)
        return "it " + platform::NotPlainFileReason(status);
    return "";
}

SaveResult Failed(SaveResult result, std::string_view listPath, std::string_view why)
{
    result.Messages.push_back(NotSavedMessage(listPath, why));
    result.Failure = why;
    return result;
}

SaveResult Refused(std::string_view listPath, std::string_view why)
{
    return Failed({}, listPath, why);
}

std::optional<SaveResult> LockRefusal(std::string_view listPath, const ListLockResult& locked)
{
    SaveResult result;
    switch (locked.Outcome) {
        case ListLockOutcome::Taken: return std::nullopt;
        case ListLockOutcome::Busy: result.Refused = SaveRefusal::Busy; break;
        case ListLockOutcome::BusyHere: result.Refused = SaveRefusal::BusyHere; break;
        case ListLockOutcome::SameFile:
        case ListLockOutcome::Failed: return Refused(listPath, locked.Problem);
    }
    return result;
}

// What the list on disk holds beyond the base, read under the lock. A list
// that is gone or cannot be read whole is changed otherwise.
DiskAdditions ReadDiskAdditions(std::string_view listPath, const std::optional<platform::FileStamp>& found,
                                const DiskChangeHandling& onChange)
{
    DiskAdditions changed;
    changed.ChangedOtherwise = true;
    if (!found)
        return changed;
    LineStore disk;
    const LoadResult loaded = LoadList(disk, listPath, onChange.FileDirectory);
    if (!loaded.Opened || !loaded.Usable())
        return changed;
    return FindDiskAdditions(onChange.Base, disk);
}

SaveResult KeptDiskVersion(const std::optional<platform::FileStamp>& found)
{
    SaveResult result;
    result.Refused = SaveRefusal::ChangedOnDisk;
    result.Version = found;
    return result;
}

}  // namespace

bool WriteListLines(const LineStore& store, platform::TextWriter& writer)
{
    bool written = true;
    for (std::size_t i = 0; i < store.Count() && written; ++i)
        written = writer.WriteLine(WrittenLine(store.Text(i), store.Kind(i)));
    return writer.Commit() && written;
}

std::string BackupName(std::string_view listPath)
{
    const std::size_t mark = listPath.find_last_of(".\\/");
    if (mark != std::string_view::npos && listPath[mark] == '.')
        return std::string(listPath.substr(0, mark + 1)) + "bak";
    return std::string(listPath) + ".bak";
}

SaveResult SaveLockedList(const LineStore& store, std::string_view listPath, const ListLocks&)
{
    SaveResult result;
    if (const std::string why = NotReplaceable(listPath); !why.empty())
        return Refused(listPath, why);
    // A list that is a symbolic link stays one: the file it names is
    // replaced, beside which the new version is written.
    const std::string target = ListFileOnDisk(listPath);
    platform::RemoveLeftoverTempFiles(target);
    platform::FileHandle lock;
    TempFileGuard temp(platform::MakeTempNameIn(target, &lock));
    if (temp.Path().empty())
        return Refused(listPath, CannotCreateBeside(target));
    if (!WriteStore(store, temp.Path()))
        return Refused(listPath, LastError());
    const bool existed = platform::StatusOf(target).Kind == platform::FileKind::Regular;
    if (existed && !platform::TakeOwnerAndMode(temp.Path(), target))
        result.Messages.push_back("The owner and group of " + std::string(listPath) + " could not be kept (" +
                                  LastError() + "): the list now belongs to the user running the editor.");
    const std::string backup = BackupName(listPath);
    // A list whose own extension is "bak" is its own backup: erasing the
    // backup would erase the list.
    const bool ownBackup = platform::SameIgnoringAsciiCase(backup, listPath);
    if (!existed || ownBackup) {
        result.Messages.push_back("Cannot rename old file, there will be no backup");
    } else {
        if (platform::FileExistsPlain(backup))
            platform::EraseFile(backup);
        // The old list becomes the backup by a second name, or by a copy
        // where the file system has no such links; it is never renamed
        // away, so the list stands under its own name whatever fails.
        if (!platform::LinkFile(target, backup) && !platform::CopyFile(target, backup))
            result.Messages.push_back("Cannot make the backup " + backup + " (" + LastError() +
                                      "), there will be no backup");
    }
    if (!platform::ReplaceFile(temp.Path(), target))
        return Failed(std::move(result), listPath, LastError());
    temp.Release();
    result.Written = true;
    result.Version = platform::StampOf(listPath);
    return result;
}

SaveResult SaveList(const LineStore& store, std::string_view listPath, std::chrono::milliseconds patience)
{
    if (const std::string why = NotReplaceable(listPath); !why.empty())
        return Refused(listPath, why);
    const ListLockResult locked = LockLists({std::string(listPath)}, patience);
    if (std::optional<SaveResult> refusal = LockRefusal(listPath, locked))
        return std::move(*refusal);
    return SaveLockedList(store, listPath, locked.Locks);
}

SaveResult SaveList(const LineStore& store, std::string_view listPath, const ExpectedVersion& expected,
                    std::chrono::milliseconds patience)
{
    if (const std::string why = NotReplaceable(listPath); !why.empty())
        return Refused(listPath, why);
    const ListLockResult locked = LockLists({std::string(listPath)}, patience);
    if (std::optional<SaveResult> refusal = LockRefusal(listPath, locked))
        return std::move(*refusal);
    const std::optional<platform::FileStamp> found = platform::StampOf(listPath);
    if (found != expected.Stamp) {
        SaveResult result;
        result.Refused = SaveRefusal::ChangedOnDisk;
        result.Version = found;
        return result;
    }
    return SaveLockedList(store, listPath, locked.Locks);
}

SaveResult SaveList(const LineStore& store, std::string_view listPath, const ExpectedVersion& expected,
                    const DiskChangeHandling& onChange, std::chrono::milliseconds patience)
{
    if (const std::string why = NotReplaceable(listPath); !why.empty())
        return Refused(listPath, why);
    const ListLockResult locked = LockLists({std::string(listPath)}, patience);
    if (std::optional<SaveResult> refusal = LockRefusal(listPath, locked))
        return std::move(*refusal);
    const std::optional<platform::FileStamp> found = platform::StampOf(listPath);
    if (!MayReplaceList(listPath, found, expected, onChange))
        return KeptDiskVersion(found);
    return SaveLockedList(store, listPath, locked.Locks);
}

bool MayReplaceList(std::string_view listPath, const std::optional<platform::FileStamp>& found,
                    const ExpectedVersion& expected, const DiskChangeHandling& onChange)
{
    if (found == expected.Stamp)
        return true;
    const DiskAdditions additions = ReadDiskAdditions(listPath, found, onChange);
    if (additions.SameAsBase())
        return true;
    switch (onChange.Ask(additions)) {
        case DiskChangeAnswer::Keep: return false;
        case DiskChangeAnswer::Overwrite: return true;
        case DiskChangeAnswer::TakeIn: return !additions.ChangedOtherwise && onChange.TakeIn(additions);
    }
    return false;
}

}  // namespace lists
