#include "platform/DirectoryNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/DirectoryCache.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"
#include "platform/ScopedDirectory.h"

namespace platform {

namespace {

NameKind KindOf(unsigned char type)
{
    switch (type) {
        case DT_REG: return NameKind::Regular;
        case DT_DIR: return NameKind::Directory;
        case DT_LNK:
        case DT_UNKNOWN: return NameKind::Unknown;
        default: return NameKind::Other;
    }
}

}  // namespace

std::optional<std::string> HostDirectoryFor(std::string_view dosDirectory)
{
    // Mapped as a search pattern is, so both see the same directory.
    const std::optional<std::string> mapped = MapDosPath(std::string(dosDirectory) + "*");
    if (!mapped) {
        SetLastDosError(dosError::PathNotFound);
        return std::nullopt;
    }
    const std::size_t slash = mapped->rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : mapped->substr(0, slash + 1);
    if (!directory.empty())
        directory = ResolveHostPath(directory).Path;
    if (!directory.empty() && directory.back() != '/')
        directory += '/';
    return directory;
}

std::optional<SearchRec> LookUpPlainFile(std::string_view dosDirectory, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    const std::optional<std::string> directory = HostDirectoryFor(dosDirectory);
    if (!directory)
        return std::nullopt;
    const ResolvedPath target = ResolveHostPath(JoinHostPath(*directory, std::string(name)));
    SearchRec rec;
    if (!target.Exists || !DescribeFound(HostNameOf(target.Path), target.Stat, attr::Archive, rec))
        return std::nullopt;
    return rec;
}

std::optional<std::string> ReadDirectoryNames(
    std::string_view dosDirectory, const std::function<void(std::string_view, NameKind, std::uint32_t)>& visit)
{
    const std::optional<std::string> host = HostDirectoryFor(dosDirectory);
    if (!host)
        return std::nullopt;
    const std::string& directory = *host;
    // Stated before the read, so that a change during it makes what the read
    // leaves in the cache stale.
    const std::string key = directory.empty() ? std::string(".") : HostDirectoryOf(directory + "x");
    struct stat before = {};
    const bool stated = ::stat(key.c_str(), &before) == 0;
    ScopedDirectory dir(directory.empty() ? "." : directory);
    if (!dir.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            SetLastDosError(dosError::PathNotFound);
        else
            SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    DirectoryNameIndex names;
    // A directory takes some 32 bytes of its size per name on most file
    // systems: room for the names without growing the index step by step.
    if (stated)
        names.Reserve(std::min<std::size_t>(static_cast<std::size_t>(before.st_size) / 32, std::size_t{1} << 20));
    for (;;) {
        errno = 0;
        const struct dirent* entry = dir.Next();
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            const std::uint32_t hash = FoldedNameHash(name);
            names.Add(name, hash);
            visit(name, KindOf(entry->d_type), hash);
        }
    }
    if (errno != 0) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    if (stated)
        SharedDirectoryCache().NoteRead(key, before, std::move(names));
    return directory;
}

bool MayBePlainFile(std::string_view name, NameKind kind)
{
    return !name.empty() && name.front() != '.' && (kind == NameKind::Regular || kind == NameKind::Unknown);
}

std::optional<SearchRec> DescribePlainFile(const std::string& hostDirectory, std::string_view name)
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    struct stat info = {};
    if (::stat(JoinHostPath(hostDirectory, std::string(name)).c_str(), &info) != 0)
        return std::nullopt;
    SearchRec rec;
    if (!DescribeFound(std::string(name), info, attr::Archive, rec))
        return std::nullopt;
    return rec;
}

}  // namespace platform
