#include "platform/HostPathResolver.h"

#include <cerrno>

#include "platform/DirectoryCache.h"
#include "platform/ExtendedError.h"

namespace platform {

namespace {

// The size test keeps the root: "lists//" becomes "lists", but "///" becomes "/" and not "".
std::string StripTrailingSlashes(const std::string& path)
{
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

// Gives the current directory one cache key, "."; both "" and "." lead to the same list.
std::string LookupKey(const std::string& directory)
{
    return directory.empty() ? std::string(".") : directory;
}

}  // namespace

std::string JoinHostPath(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

std::string HostDirectoryOf(const std::string& hostPath)
{
    const std::string path = StripTrailingSlashes(hostPath);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "";
    std::size_t end = slash;
    // Drops the remaining slashes of a run: "a//b" gives "a", not "a/". If nothing is left, the
    // parent is the root, so "/b" gives "/".
    while (end > 0 && path[end - 1] == '/')
        --end;
    return end == 0 ? std::string("/") : path.substr(0, end);
}

// Yields "" for the root, since nothing follows its slash; callers must allow for an empty name.
std::string HostNameOf(const std::string& hostPath)
{
    const std::string path = StripTrailingSlashes(hostPath);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// Many names of one directory in the wrong case (a list moved from DOS) each
// cost one more stat here, not a check of the directory as well.
bool ResolveFromRememberedVariant(const std::string& directory, const std::string& name, const std::string& trailer,
                                  ResolvedPath& result)
{
    const auto seen = SharedDirectoryCache().PeekCaseVariant(LookupKey(directory), name);
    if (!seen || *seen == name)
        return false;
    const std::string candidate = JoinHostPath(directory, *seen) + trailer;
    if (::stat(candidate.c_str(), &result.Stat) != 0)
        return false;
    result.Path = candidate;
    result.Exists = true;
    return true;
}

// Resolves the directory first, then takes the name's variant from its
// (checked, scanned if need be) list of names.
void ResolveThroughDirectory(const std::string& directory, const std::string& name, const std::string& trailer,
                             ResolvedPath& result)
{
    ResolvedPath parent;
    if (directory.empty())
        parent.Exists = ::stat(".", &parent.Stat) == 0;
    else
        parent = ResolveHostPath(directory);
    result.Path = JoinHostPath(parent.Path, name) + trailer;
    if (!parent.Exists || !S_ISDIR(parent.Stat.st_mode))
        return;
    // A directory found in another case may hold the name as written: a
    // stat tells, where the names of a large directory cost a read.
    if (parent.Path != directory && ::stat(result.Path.c_str(), &result.Stat) == 0) {
        result.Exists = true;
        return;
    }
    const auto variant = SharedDirectoryCache().FindCaseVariant(LookupKey(parent.Path), parent.Stat, name);
    if (!variant)
        return;
    result.Path = JoinHostPath(parent.Path, *variant) + trailer;
    result.Exists = ::stat(result.Path.c_str(), &result.Stat) == 0;
}

}  // namespace

ResolvedPath ResolveHostPath(const std::string& hostPath)
{
    ResolvedPath result;
    result.Path = hostPath;
    if (hostPath.empty())
        return result;
    if (::stat(hostPath.c_str(), &result.Stat) == 0) {
        result.Exists = true;
        return result;
    }
    // Another spelling can help only when something was not found; after a permission error, for
    // example, the path is returned as given.
    if (errno != ENOENT && errno != ENOTDIR)
        return result;

    const std::string trimmed = StripTrailingSlashes(hostPath);
    // The slashes cut off are put back after the lookup, so "LISTS/" may become "lists/" and still
    // has to name a directory.
    const std::string trailer = hostPath.substr(trimmed.size());
    const std::string name = HostNameOf(trimmed);
    // The root and the dot names have no case variants; stopping here also ends the recursion.
    if (name.empty() || name == "." || name == ".." || name == "/")
        return result;
    const std::string directory = HostDirectoryOf(trimmed);
    if (!ResolveFromRememberedVariant(directory, name, trailer, result))
        ResolveThroughDirectory(directory, name, trailer, result);
    return result;
}

void SetLastErrorForPath(int err, const std::string& hostPath)
{
    // ENOENT does not tell whether the file or its directory is missing, so the directory is
    // looked at. The error comes in as a parameter, which is why this stat may overwrite errno.
    if (err == ENOENT) {
        struct stat directoryStat = {};
        const std::string directory = LookupKey(HostDirectoryOf(hostPath));
        if (::stat(directory.c_str(), &directoryStat) != 0 || !S_ISDIR(directoryStat.st_mode)) {
            SetLastDosError(dosError::PathNotFound);
            return;
        }
    }
    SetLastErrorFromErrno(err);
}

void NoteChangeOf(const std::string& hostPath)
{
    SharedDirectoryCache().NoteChange(LookupKey(HostDirectoryOf(hostPath)), HostNameOf(hostPath));
}

}  // namespace platform
