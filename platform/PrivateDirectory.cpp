#include "platform/PrivateDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/Environment.h"
#include "platform/ExtendedError.h"

namespace platform {

namespace {

// Deeper than any archive a sysop meets; what lies below stays rather than
// the removal running without end.
constexpr int MaxDepth = 64;

std::vector<std::string> NamesIn(int directory)
{
    std::vector<std::string> names;
    const int copy = ::dup(directory);
    if (copy < 0)
        return names;
    DIR* stream = ::fdopendir(copy);
    if (stream == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

// Removes what the directory open as `directory` holds. Every entry is
// looked at without following it, and a directory is entered only by a
// descriptor opened with O_NOFOLLOW, so a link never leads the removal out.
void RemoveContents(int directory, int depth)
{
    for (const std::string& name : NamesIn(directory)) {
        struct stat status = {};
        if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(status.st_mode)) {
            ::unlinkat(directory, name.c_str(), 0);
            continue;
        }
        const int inner = ::openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0)
            continue;
        // An archiver may have made it without write permission.
        ::fchmod(inner, S_IRWXU);
        if (depth < MaxDepth)
            RemoveContents(inner, depth + 1);
        ::close(inner);
        ::unlinkat(directory, name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace

std::optional<PrivateDirectory> PrivateDirectory::MakeIn(std::string_view hostParent, std::string_view prefix)
{
    std::string pattern = hostParent.empty() ? std::string("./") : std::string(hostParent);
    if (pattern.back() != '/')
        pattern += '/';
    pattern.append(prefix).append("XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    return PrivateDirectory(pattern + "/");
}

PrivateDirectory::PrivateDirectory(PrivateDirectory&& other) noexcept : HostPath(std::exchange(other.HostPath, {})) {}

PrivateDirectory& PrivateDirectory::operator=(PrivateDirectory&& other) noexcept
{
    if (this != &other) {
        Remove();
        HostPath = std::exchange(other.HostPath, {});
    }
    return *this;
}

PrivateDirectory::~PrivateDirectory()
{
    Remove();
}

void PrivateDirectory::Remove() noexcept
{
    if (HostPath.empty())
        return;
    const int directory = ::open(HostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory >= 0) {
        ::fchmod(directory, S_IRWXU);
        RemoveContents(directory, 0);
        ::close(directory);
        ::rmdir(HostPath.c_str());
    }
    HostPath.clear();
}

std::string SystemTemporaryDirectory()
{
    const std::string tmpdir = GetEnv("TMPDIR");
    struct stat status = {};
    if (!tmpdir.empty() && tmpdir.front() == '/' && ::stat(tmpdir.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return tmpdir;
    return "/tmp";
}

}  // namespace platform
