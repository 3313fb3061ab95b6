#include "platform/DosPath.h"

#include <algorithm>

#include "platform/Environment.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"

namespace platform {

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whether the ".." components of a path below a drive's mapped directory
// would climb above it; "." and empty components stay where they are.
bool ClimbsAboveRoot(std::string_view rest)
{
    int depth = 0;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view component = rest.substr(start, end - start);
        if (component == "..") {
            if (--depth < 0)
                return true;
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<std::string> MapDosPath(std::string_view dosPath)
{
    // A NUL would silently cut the path short at the system call and name
    // some other file.
    if (dosPath.find('\0') != std::string_view::npos) {
        SetLastDosError(dosError::PathNotFound);
        return std::nullopt;
    }
    std::string rest(dosPath);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    if (rest.size() < 2 || rest[1] != ':' || !IsAsciiLetter(rest[0]))
        return rest;

    const std::string variable = std::string("KARVO_DRIVE_") + UpperAscii(rest[0]);
    std::string root = GetEnv(variable);
    if (root.empty()) {
        SetLastInvalidDrive(rest[0]);
        return std::nullopt;
    }
    rest.erase(0, 2);
    // A drive is all of its mapped directory and nothing outside it.
    if (ClimbsAboveRoot(rest)) {
        SetLastDosError(dosError::PathNotFound);
        return std::nullopt;
    }
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    if (rest.empty())
        return root;
    // "X:NAME" names the drive's current directory on DOS; the mapped root
    // stands for it, since we keep no per-drive current directory.
    if (root == "/")
        return rest.front() == '/' ? rest : "/" + rest;
    return rest.front() == '/' ? root + rest : root + "/" + rest;
}

std::optional<std::string> ToHostPath(std::string_view dosPath)
{
    std::optional<std::string> mapped = MapDosPath(dosPath);
    if (!mapped)
        return std::nullopt;
    return ResolveHostPath(*mapped).Path;
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // A NUL would end the name at the system call: the file found, erased
    // or renamed would be the one the part before it names.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string WithClosingSeparator(std::string directory, char otherwise)
{
    if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/'))
        return directory;
    const bool drive = directory.size() >= 2 && directory[1] == ':' && IsAsciiLetter(directory[0]);
    if (directory.find('\\') != std::string::npos || drive)
        return directory + '\\';
    if (directory.find('/') != std::string::npos)
        return directory + '/';
    return directory + otherwise;
}

}  // namespace platform
