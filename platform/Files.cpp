#include "platform/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileHandle.h"
#include "platform/HostPathResolver.h"

namespace platform {

namespace {

std::string Parent(const std::string& hostPath)
{
    const std::string directory = HostDirectoryOf(hostPath);
    return directory.empty() ? std::string(".") : directory;
}

bool SameEntry(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Syncs a directory so that a rename in it survives a crash; a file system
// that cannot sync directories does not make the rename fail.
void SyncDirectory(const std::string& directory)
{
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        ::fsync(dir.Get());
}

// rename() that fails with EEXIST instead of replacing. Falls back to
// link + unlink, which is as safe, where the file system lacks the flag.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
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
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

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
        if (!directory.empty() && directory.back() != '\\' && directory.back() != '/' &&
            !(directory.size() == 2 && directory[1] == ':'))
            directory += '\\';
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
        const bool caseOnly = SameEntry(target.Stat, sourceInfo.Stat) &&
                              HostDirectoryOf(target.Path) == HostDirectoryOf(*source) &&
                              UpperCaseAscii(newName) == UpperCaseAscii(HostNameOf(*source)) &&
                              newName != HostNameOf(*source);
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
    if (::stat(destination.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(source.c_str(), old.st_mode & 07777);
    const bool renamed = ::rename(source.c_str(), destination.c_str()) == 0;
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
    if (::lstat(host->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastDosError(dosError::AccessDenied);
        return false;
    }
    if (::unlink(host->c_str()) != 0) {
        SetLastErrorForPath(errno, *host);
        return false;
    }
    NoteChangeOf(*host);
    return true;
}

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

std::string MakeTempNameIn(std::string_view dosDirectoryOrFilePath)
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
        FileHandle file(::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.IsOpen()) {
            NoteChangeOf(*host);
            return dosPath;
        }
        if (errno != EEXIST) {
            SetLastErrorForPath(errno, *host);
            return "";
        }
    }
    SetLastDosError(dosError::FileExists);
    return "";
}

}  // namespace platform
