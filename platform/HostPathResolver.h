#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

// A host path after the case-insensitive lookup of its components, with the
// stat of what it names when that exists.
struct ResolvedPath {
    std::string Path;
    bool Exists = false;
    struct stat Stat = {};
};

// Looks `hostPath` up exactly first (no directory scan when it exists) and
// otherwise component by component, taking a component's case variant from
// its directory when the component does not exist as written. A component
// with no variant is kept as given, so a new file gets the name as written.
ResolvedPath ResolveHostPath(const std::string& hostPath);

// `name` inside `directory` ("" stands for the current directory).
std::string JoinHostPath(const std::string& directory, const std::string& name);

// The directory part of a host path ("" for a bare name, "/" for the root).
std::string HostDirectoryOf(const std::string& hostPath);
// The last component of a host path.
std::string HostNameOf(const std::string& hostPath);

// Records errno `err` of an operation on `hostPath` as the last error; a
// missing file in a missing directory is 3 "Path not found", as on DOS.
void SetLastErrorForPath(int err, const std::string& hostPath);

// Brings the cached names of the directory holding `hostPath` up to date for
// its last component; called after this layer creates, renames or erases it.
void NoteChangeOf(const std::string& hostPath);

}  // namespace platform
