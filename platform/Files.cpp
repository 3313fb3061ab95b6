#include "platform/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "platform/DirectoryCache.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileHandle.h"
#include "platform/HostPathResolver.h"
#include "platform/ScopedDirectory.h"
#include "platform/WriteAll.h"

namespace platform {

namespace {

// HostDirectoryOf gives "" for a bare name, which open() and stat() reject with ENOENT; "." lets
// callers pass the result straight to them.
std::string Parent(const std::string& hostPath)
{
    const std::string directory = HostDirectoryOf(hostPath);
    return directory.empty() ? std::string(".") : directory;
}

// An inode number is unique only within one file system, so the device must match too. Both
// structs must come from a stat that succeeded: two zeroed ones would compare equal.
bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Syncs a directory so that a rename in it survives a crash; a file system
// that cannot sync directories does not make the rename fail.
void SyncDirectory(const std::string& directory)
{
    // Neither a failed open nor a failed fsync is reported, because the rename or link before it
    // has already taken effect. SyncDirectoryOf is the variant for callers who need to know.
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        ::fsync(dir.Get());
}

// rename() that fails with EEXIST instead of replacing. Falls back to
// link + unlink, which is as safe, where the file system lacks the flag.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    // The kernel checks and renames in one step, so no other process can create the target in
    // between. The result is 0 or an errno value, not -1, which spares callers from reading errno
    // after other calls.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL and ENOSYS mean that the flag or the call is not supported here; another error,
    // EEXIST included, is a real answer and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // lstat, so that a symbolic link to a directory counts as a link and takes the link + unlink
    // route rather than the directory one.
    struct stat info = {};
    if (::lstat(from.c_str(), &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode)) {
        // Directories cannot be linked: check, then rename. The window is
        // small and only a directory rename on an old file system has it.
        if (::lstat(to.c_str(), &info) == 0)
            return EEXIST;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
    // link() itself fails with EEXIST when the target is there, which gives the no-replace
    // guarantee without a separate check.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    // With the old name still in place the rename did not happen, so the new name is taken back.
    // The errno is kept first because the second unlink may change it.
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

// Writes the serial as five base-36 digits, lowest first, so consecutive serials differ in the
// first digit after "~KV". Serial 37 gives 1, then 1, then zeros: "~KV11000.TMP". Names repeat
// after 36^5 = 60,466,176 serials; the caller's exclusive create catches a name already taken.
// IsTempFileName relies on the fixed length of 3 + 5 + 4 = 12.
std::string TempName(unsigned serial)
{
    static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name = "~KV";
    unsigned value = serial;
    for (int i = 0; i < 5; ++i) {
        name += Digits[value % 36];
        value /= 36;
    }
    return name + ".TMP";
}

// The forms that the text alone decides come first: empty (the current directory), a trailing
// separator, a bare drive such as "C:". Just the remaining paths cost a lookup on disk, where a
// missing entry counts as a file name.
bool NamesDirectory(std::string_view dosPath)
{
    if (dosPath.empty())
        return true;
    const char last = dosPath.back();
    if (last == '\\' || last == '/')
        return true;
    if (dosPath.size() == 2 && dosPath[1] == ':')
        return true;
    const std::optional<std::string> host = ToHostPath(dosPath);
    struct stat info = {};
    return host && ::stat(host->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string DosDirectoryPart(std::string_view dosPath)
{
    if (NamesDirectory(dosPath)) {
        std::string directory(dosPath);
        if (!directory.empty() && !(directory.size() == 2 && directory[1] == ':'))
            directory = WithClosingSeparator(std::move(directory));
        return directory;
    }
    const std::size_t cut = dosPath.find_last_of("\\/");
    if (cut != std::string_view::npos)
        return std::string(dosPath.substr(0, cut + 1));
    if (dosPath.size() >= 2 && dosPath[1] == ':')
        return std::string(dosPath.substr(0, 2));
    return "";
}

}  // namespace

namespace {

// Both paths of a two-name operation, mapped to host paths; none when
// either lies on an unmapped drive (the error is set).
std::optional<std::pair<std::string, std::string>> HostPathPair(std::string_view from, std::string_view to)
{
    // The source is mapped first, so when both paths are unmapped the error set is the one for the
    // source.
    std::optional<std::string> source = ToHostPath(from);
    if (!source)
        return std::nullopt;
    std::optional<std::string> destination = ToHostPath(to);
    if (!destination)
        return std::nullopt;
    return std::pair{std::move(*source), std::move(*destination)};
}

}  // namespace

bool RenameFile(std::string_view from, std::string_view to)
{
    const std::optional<std::string> mappedSource = MapDosPath(from);
    if (!mappedSource)
        return false;
    const std::optional<std::string> mappedTarget = MapDosPath(to);
    if (!mappedTarget)
        return false;
    const ResolvedPath sourceInfo = ResolveHostPath(*mappedSource);
    const std::string* source = &sourceInfo.Path;
    if (!sourceInfo.Exists) {
        SetLastErrorForPath(ENOENT, *source);
        return false;
    }
    const ResolvedPath target = ResolveHostPath(*mappedTarget);
    std::string destination = target.Path;
    if (target.Exists) {
        // A case-only rename of one entry: DOS cannot express it, but on
        // this disk it is the only way to mend a name's case.
        const std::string newName = HostNameOf(*mappedTarget);
        const bool caseOnly =
            SameEntry(target.Stat, sourceInfo.Stat) && HostDirectoryOf(target.Path) == HostDirectoryOf(*source) &&
            UpperCaseAscii(newName) == UpperCaseAscii(HostNameOf(*source)) && newName != HostNameOf(*source);
        if (!caseOnly) {
            SetLastDosError(dosError::FileExists);
            return false;
        }
        destination = JoinHostPath(HostDirectoryOf(target.Path), newName);
    }
    const int err = RenameNoReplace(*source, destination);
    NoteChangeOf(*source);
    NoteChangeOf(destination);
    if (err != 0) {
        SetLastErrorForPath(err, destination);
        return false;
    }
    return true;
}

bool ReplaceFile(std::string_view from, std::string_view to)
{
    const auto paths = HostPathPair(from, to);
    if (!paths)
        return false;
    const auto& [source, destination] = *paths;
    struct stat old = {};
    // The mode is copied before the rename, so the new contents do not appear under the final name
    // with the temporary file's bits. When there is no regular file to replace, the source keeps
    // its own mode, and a failed chmod does not stop the replacement.
    if (::stat(destination.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(source.c_str(), old.st_mode & 07777);
    const bool renamed = ::rename(source.c_str(), destination.c_str()) == 0;
    // Meaningful only when the rename failed; it is taken here because the two notes below may
    // change errno.
    const int err = errno;
    NoteChangeOf(source);
    NoteChangeOf(destination);
    if (!renamed) {
        SetLastErrorForPath(err, source);
        return false;
    }
    SyncDirectory(Parent(destination));
    return true;
}

bool LinkFile(std::string_view from, std::string_view to)
{
    const auto paths = HostPathPair(from, to);
    if (!paths)
        return false;
    const auto& [source, destination] = *paths;
    // link() refuses an existing destination by itself with EEXIST, so no check is needed
    // beforehand. The source directory gains no name, hence the single note to the cache.
    const bool linked = ::link(source.c_str(), destination.c_str()) == 0;
    const int err = errno;
    NoteChangeOf(destination);
    if (!linked) {
        SetLastErrorForPath(err, destination);
        return false;
    }
    SyncDirectory(Parent(destination));
    return true;
}

bool EraseFile(std::string_view path)
{
    const std::optional<std::string> host = ToHostPath(path);
    if (!host)
        return false;
    struct stat info = {};
    // A link goes, not what it names; anything else must be a regular file.
    if (::lstat(host->c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        SetLastDosError(dosError::AccessDenied);
        return false;
    }
    // A failed lstat above is not an error yet: a missing file gets here too, and unlink supplies
    // the errno to report.
    if (::unlink(host->c_str()) != 0) {
        SetLastErrorForPath(errno, *host);
        return false;
    }
    NoteChangeOf(*host);
    return true;
}

// Answers false with an error set, so a caller can show the reason. A directory, a device or a
// dot-file is reported as "file not found", just as a search without the hidden and directory bits
// would miss it.
bool FileExistsPlain(std::string_view path)
{
    const std::optional<std::string> mapped = MapDosPath(path);
    if (!mapped)
        return false;
    const ResolvedPath resolved = ResolveHostPath(*mapped);
    if (!resolved.Exists) {
        SetLastErrorForPath(ENOENT, resolved.Path);
        return false;
    }
    const std::string name = HostNameOf(resolved.Path);
    if (!S_ISREG(resolved.Stat.st_mode) || name.empty() || name.front() == '.') {
        SetLastDosError(dosError::FileNotFound);
        return false;
    }
    return true;
}

// The exclusive create is itself the uniqueness test: a name that exists costs one more round, and
// any other error ends the search at once. The serial is shared by all threads and moves on with
// each try, so no two calls in this process start from the same number until it wraps. Process ids
// 1000 and 1001 start at 7,919,000 and 7,926,919, further apart than the 1000 tries of one call.
std::string MakeTempNameIn(std::string_view dosDirectoryOrFilePath, FileHandle* lock)
{
    // Start from the process id so that two editors working in one
    // directory take different names at once, and step on from there.
    static std::atomic<unsigned> serial{static_cast<unsigned>(::getpid()) * 7919u};
    const std::string directory = DosDirectoryPart(dosDirectoryOrFilePath);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string dosPath = directory + TempName(serial++);
        const std::optional<std::string> host = ToHostPath(dosPath);
        if (!host)
            return "";
        // O_EXCL makes the open fail with EEXIST instead of taking over another's file; it does
        // not follow a symbolic link at that name either.
        FileHandle file(::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.IsOpen()) {
            NoteChangeOf(*host);
            if (lock != nullptr) {
                ::flock(file.Get(), LOCK_EX | LOCK_NB);
                *lock = std::move(file);
            }
            return dosPath;
        }
        if (errno != EEXIST) {
            SetLastErrorForPath(errno, *host);
            return "";
        }
    }
    // Reached after 1000 names in a row were taken.
    SetLastDosError(dosError::FileExists);
    return "";
}

// Checks the length first, so both compares stay within the string. The five characters between
// the prefix and ".TMP" are not examined.
bool IsTempFileName(std::string_view name)
{
    if (name.size() != 12)
        return false;
    const std::string upper = UpperCaseAscii(name);
    return upper.compare(0, 3, "~KV") == 0 && upper.compare(8, 4, ".TMP") == 0;
}

// Collects the candidate names first and erases afterwards, so that NoteChangeOf does not alter
// the cached list while it is being walked. A directory that cannot be mapped, read or listed
// counts as having nothing to remove.
int RemoveLeftoverTempFiles(std::string_view dosDirectoryOrFilePath)
{
    const std::optional<std::string> directory = ToHostPath(DosDirectoryPart(dosDirectoryOrFilePath));
    if (!directory)
        return 0;
    const std::string where = directory->empty() ? std::string(".") : *directory;
    // The names come from the directory cache: a save in a directory of
    // many files must not read them all again.
    const std::string key = HostDirectoryOf(JoinHostPath(where, "x"));
    struct stat directoryStat = {};
    std::vector<std::string> names;
    if (::stat(key.c_str(), &directoryStat) != 0 ||
        !SharedDirectoryCache().ForEachTemporaryName(key, directoryStat, [&](std::string_view name) {
            if (IsTempFileName(name))
                names.emplace_back(name);
        }))
        return 0;
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = JoinHostPath(where, name);
        // O_NOFOLLOW refuses a symbolic link with such a name, and O_NONBLOCK keeps a FIFO from
        // blocking the open until a writer appears. Type and lock are then checked on the
        // descriptor itself. The lock goes when the handle closes at the end of each round.
        FileHandle file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info = {};
        // A save in progress holds its file locked; only an abandoned one
        // can be locked here.
        if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlink(path.c_str()) == 0) {
            NoteChangeOf(path);
            ++removed;
        }
    }
    return removed;
}

// An early return leaves the default kind, Missing. The kind and the write bit come from a stat
// that follows links, but the hidden test looks at the entry's own name, so a link ".x" to a plain
// file is a hidden regular file.
FileStatus StatusOf(std::string_view dosPath)
{
    FileStatus status;
    const std::optional<std::string> mapped = MapDosPath(dosPath);
    if (!mapped)
        return status;
    const ResolvedPath resolved = ResolveHostPath(*mapped);
    if (!resolved.Exists)
        return status;
    const mode_t mode = resolved.Stat.st_mode;
    if (S_ISREG(mode))
        status.Kind = FileKind::Regular;
    else if (S_ISDIR(mode))
        status.Kind = FileKind::Directory;
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        status.Kind = FileKind::Device;
    else if (S_ISFIFO(mode))
        status.Kind = FileKind::Fifo;
    else if (S_ISSOCK(mode))
        status.Kind = FileKind::Socket;
    else
        status.Kind = FileKind::Other;
    const std::string name = HostNameOf(resolved.Path);
    status.Hidden = !name.empty() && name.front() == '.';
    // Looks at the owner's bit whoever is running the program; it does not tell whether this
    // process could write the file.
    status.ReadOnly = (mode & S_IWUSR) == 0;
    return status;
}

std::string NotPlainFileReason(const FileStatus& status)
{
    switch (status.Kind) {
        case FileKind::Missing: return "";
        case FileKind::Regular: return status.Hidden ? "is a hidden file" : "";
        case FileKind::Directory: return "is a directory";
        case FileKind::Device: return "is a device";
        case FileKind::Fifo: return "is a FIFO";
        case FileKind::Socket: return "is a socket";
        case FileKind::Other: break;
    }
    return "is not a regular file";
}

// Finds the reason by really opening the directory, which also catches missing read permission
// that a stat would not show. A failure leaves the last error set as well as returning its text.
std::string DirectoryProblem(std::string_view dosDirectory)
{
    std::string path(dosDirectory);
    if (path.empty())
        path = ".";
    const std::optional<std::string> mapped = MapDosPath(path);
    if (!mapped)
        return LastErrorText();
    std::string host = ResolveHostPath(*mapped).Path;
    if (host.empty())
        host = ".";
    ScopedDirectory dir(host);
    if (dir.IsOpen())
        return "";
    SetLastErrorFromErrno(errno);
    return LastErrorText();
}

// Compares the parent directories by device and inode, so the files themselves need not exist. If
// either directory cannot be read with stat, the answer is false.
bool SameDirectoryOf(std::string_view firstPath, std::string_view secondPath)
{
    const auto paths = HostPathPair(firstPath, secondPath);
    if (!paths)
        return false;
    struct stat a = {};
    struct stat b = {};
    return ::stat(Parent(paths->first).c_str(), &a) == 0 && ::stat(Parent(paths->second).c_str(), &b) == 0 &&
           SameEntry(a, b);
}

std::optional<FileStamp> StampOf(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    struct stat info = {};
    if (!host || ::stat(host->c_str(), &info) != 0)
        return std::nullopt;
    // The values follow the member order of FileStamp. Nanoseconds are included so that two saves
    // within the same second can still differ.
    return FileStamp{info.st_dev, info.st_ino, static_cast<std::uint64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec};
}

// Does as much as it can before reporting: the mode is still copied after the owner was refused,
// and the result is false even if the group alone could be given. An owner error takes precedence
// over a chmod error.
bool TakeOwnerAndMode(std::string_view file, std::string_view model)
{
    const auto paths = HostPathPair(file, model);
    if (!paths)
        return false;
    const auto& [target, source] = *paths;
    struct stat wanted = {};
    struct stat now = {};
    if (::stat(source.c_str(), &wanted) != 0 || ::stat(target.c_str(), &now) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    bool ownerKept = true;
    int ownerError = 0;
    // The owner first: a change of owner clears the set-id bits.
    if (now.st_uid != wanted.st_uid || now.st_gid != wanted.st_gid) {
        if (::chown(target.c_str(), wanted.st_uid, wanted.st_gid) != 0) {
            ownerError = errno;
            // The group alone is often still ours to give.
            ownerKept = false;
            // An owner of -1 tells chown to leave the owner as it is. Example: the file is
            // 1001:1001 and the model 1000:100; if 1000:100 is refused, group 100 is tried alone,
            // and success still leaves ownerKept false.
            if (now.st_gid != wanted.st_gid && ::chown(target.c_str(), static_cast<uid_t>(-1), wanted.st_gid) != 0)
                ownerError = errno;
        }
    }
    // The mask 07777 drops the file type from st_mode and keeps the permission, set-id and sticky
    // bits.
    if (::chmod(target.c_str(), wanted.st_mode & 07777) != 0 && ownerKept) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (!ownerKept) {
        SetLastErrorFromErrno(ownerError);
        return false;
    }
    return true;
}

bool TakeModeAndTimes(std::string_view file, std::string_view model)
{
    const auto paths = HostPathPair(file, model);
    if (!paths)
        return false;
    const auto& [target, source] = *paths;
    struct stat wanted = {};
    if (::stat(source.c_str(), &wanted) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    const struct timespec times[2] = {wanted.st_atim, wanted.st_mtim};
    if (::chmod(target.c_str(), wanted.st_mode & 07777) != 0 || ::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

// The file itself is not flushed here, just the directory entry, and the file need not exist for
// that.
bool SyncDirectoryOf(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    if (!host)
        return false;
    FileHandle dir(::open(Parent(*host).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen() || ::fsync(dir.Get()) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

// lstat finds out whether the entry is a link, and realpath then follows the whole chain to an
// absolute path. A link whose target is missing gives none too, with the error set from realpath.
std::optional<std::string> LinkTargetOf(std::string_view dosPath)
{
    const std::optional<std::string> host = ToHostPath(dosPath);
    struct stat info = {};
    if (!host || ::lstat(host->c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    // With a null buffer realpath allocates the result, so it must be freed once it has been
    // copied.
    char* real = ::realpath(host->c_str(), nullptr);
    if (real == nullptr) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    std::string target(real);
    ::free(real);
    return target;
}

// The steps run in a fixed order: data, mode and times, fsync, close, then the directory. The
// first failure is the one reported, later ones do not overwrite it.
bool CopyFile(std::string_view from, std::string_view to)
{
    const auto paths = HostPathPair(from, to);
    if (!paths)
        return false;
    const auto& [source, destination] = *paths;
    // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can refuse
    // it rather than hang.
    FileHandle in(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (!in.IsOpen() || ::fstat(in.Get(), &info) != 0) {
        SetLastErrorForPath(errno, source);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetLastDosError(dosError::AccessDenied);
        return false;
    }
    // O_EXCL also protects the cleanup: past this point the destination is a file made here, so
    // removing it after a failure cannot destroy an older one.
    FileHandle out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777));
    if (!out.IsOpen()) {
        SetLastErrorForPath(errno, destination);
        return false;
    }
    NoteChangeOf(destination);
    std::vector<char> buffer(64 * 1024);
    bool copied = true;
    int err = 0;
    for (;;) {
        const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
        // A signal that arrives before any byte was read is no failure; the read is simply
        // repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            copied = false;
            err = errno;
            break;
        }
        if (got == 0)
            break;
        if (!WriteAll(out.Get(), buffer.data(), static_cast<std::size_t>(got))) {
            copied = false;
            err = errno;
            break;
        }
    }
    if (copied) {
        // Set after the last write, which would otherwise move the modification time and may clear
        // set-id bits. fchmod also restores bits that the umask took away at creation. Failures of
        // these two calls do not fail the copy.
        const struct timespec times[2] = {info.st_atim, info.st_mtim};
        ::fchmod(out.Get(), info.st_mode & 07777);
        ::futimens(out.Get(), times);
        if (::fsync(out.Get()) != 0) {
            copied = false;
            err = errno;
        }
    }
    // Close runs in either case, since it stands first in the condition. Some file systems report
    // a write error only at this point, so its failure counts against the copy.
    if (!out.Close() && copied) {
        copied = false;
        err = errno;
    }
    if (!copied) {
        ::unlink(destination.c_str());
        SetLastErrorFromWriteErrno(err);
        return false;
    }
    SyncDirectory(Parent(destination));
    return true;
}

std::string DirectoryRefusesNewFiles(std::string_view dosPath)
{
    const std::optional<std::string> mapped = MapDosPath(dosPath);
    if (!mapped)
        return "";
    const std::string directory = Parent(ResolveHostPath(*mapped).Path);
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return "";
    const int err = errno;
    char* real = ::realpath(directory.c_str(), nullptr);
    const std::string shown = real != nullptr ? std::string(real) : directory;
    ::free(real);
    if (err == EROFS)
        return "the directory " + shown + " is on a read-only file system";
    if (err == EACCES || err == EPERM)
        return "the directory " + shown + " does not let user " + CurrentUserName() + " create files";
    return "";
}

std::string CurrentUserName()
{
    const uid_t uid = ::geteuid();
    struct passwd entry = {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    return "uid " + std::to_string(uid);
}

bool MakePrivateDirectories(const std::string& hostDirectory)
{
    struct stat info = {};
    if (::stat(hostDirectory.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::string parent = HostDirectoryOf(hostDirectory);
    if (!parent.empty() && parent != hostDirectory && !MakePrivateDirectories(parent))
        return false;
    if (::mkdir(hostDirectory.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorForPath(errno, hostDirectory);
        return false;
    }
    return ::stat(hostDirectory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
