#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DirectoryCache.h"
#include "platform/FileHandle.h"
#include "platform/FileSearch.h"

namespace platform {

// Reads the names of one directory in a single pass, without a stat: the
// cost of knowing which names a directory holds is the read itself, however
// many names there are. `dosDirectory` is a DOS path ending in a backslash
// (or empty for the current directory); "." and ".." are never handed on.
// Returns the host path of the directory (with a trailing "/", or "" for
// the current one), or nullopt with the DOS error set when the directory
// cannot be read to its end. Each name comes with its FoldedNameHash,
// worked out once for the directory cache and the caller alike.
std::optional<std::string> ReadDirectoryNames(
    std::string_view dosDirectory, const std::function<void(std::string_view, NameKind, std::uint32_t)>& visit);

// The same read, with the work on the names done beside it: the kernel's
// time is most of the cost of reading a large directory, and the caller's
// work can go on during it rather than after it. `prepare` runs first (the
// caller builds what it looks the names up in), then `visit` for each name
// in the order read; for a large directory both run on the side thread
// (platform::SideThread, with the hashes and the directory cache), while
// the calling thread only takes the names from the kernel and waits for
// that thread before it returns. `progress`, when given, is told on the
// calling thread how many names that may be plain files (MayBePlainFile)
// were read so far; when it answers false the read stops and gives
// nullopt, and the cache is left as it was.
// The size (st_size) from which a directory's names are worked on by the
// side thread (some 8,000 names on ext4), in batches that wake it a few at
// a time. Below it the work is done on the reading thread: a side thread
// would have to spin for each batch to keep pace with so short a read,
// which costs the processor as much time again as the read itself.
inline constexpr std::int64_t LargeReadSize = 256 * 1024;

std::optional<std::string> ReadDirectoryNamesBeside(
    std::string_view dosDirectory, const std::function<void()>& prepare,
    const std::function<void(std::string_view, NameKind, std::uint32_t)>& visit,
    const std::function<bool(std::size_t)>& progress);

// The same read with every part of it chosen: the caller's work on the
// names (Prepare, Visit and Progress as above, each optional), whether the
// names stay in the directory cache for later look-ups of paths, whether
// the work may run on the side thread (for a sysop who waits; a batch job
// that counts processor time does it all on the calling thread, which then
// hands nothing over and never spins), and Indexed, which is handed all the
// names of a complete read, with their kinds, on the calling thread once
// the read is done (before they go to the cache). A read that no one looks
// at beyond Visit and that leaves nothing in the cache builds no index of
// the names at all.
struct NameReading {
    std::function<void()> Prepare = {};
    std::function<void(std::string_view, NameKind, std::uint32_t)> Visit = {};
    std::function<bool(std::size_t)> Progress = {};
    std::function<void(const std::string& hostDirectory, const DirectoryNameIndex&)> Indexed = {};
    bool KeepInCache = true;
    bool WorkBeside = true;
};
std::optional<std::string> ReadDirectoryNamesWith(std::string_view dosDirectory, const NameReading& reading);

// The host path of a DOS directory path (ending in a backslash, or empty
// for the current directory), with its case resolved and a trailing "/"
// ("" for the current directory); nullopt on an unmapped drive.
std::optional<std::string> HostDirectoryFor(std::string_view dosDirectory);

// Whether the file a DOS path names lies in the DOS directory: the two
// directories mapped and resolved, then told apart by device and inode.
// The file need not exist, and no directory is read for it: a name that
// is not there costs no look at the names of a large directory.
bool LiesInDirectory(std::string_view dosPath, std::string_view dosDirectory);

// The plain file `name` in a DOS directory, looked up as a path is (the
// name as written, then a case variant): a stat, and no read of the
// directory while its names are known.
std::optional<SearchRec> LookUpPlainFile(std::string_view dosDirectory, std::string_view name);

// Whether an entry can be a plain file of the Archive mask (a regular file
// whose name does not begin with "."), from what the read told alone: true
// means a stat must still say; false is final.
bool MayBePlainFile(std::string_view name, NameKind kind);

// The record FileSearch would give for `name` in the host directory with
// the Archive mask: one stat. Nullopt when it is gone or is not a plain file.
std::optional<SearchRec> DescribePlainFile(const std::string& hostDirectory, std::string_view name);

// What a list shows of a plain file: its packed DOS date-time and its size.
struct PlainFileFacts {
    std::uint32_t Time = 0;
    std::uint64_t Size = 0;
    bool operator==(const PlainFileFacts&) const = default;
};

// Stats names of one host directory relative to the open directory, as
// DescribePlainFile does: a stat then costs the look-up of the name alone,
// not of every directory of the path, and no path is put together. Owns
// the open directory.
class PlainFileDescriber {
public:
    explicit PlainFileDescriber(const std::string& hostDirectory);
    // Nullopt when `name` is gone, is no plain file of the Archive mask, or
    // the directory could not be opened.
    std::optional<PlainFileFacts> Describe(std::string_view name) const;

private:
    FileHandle Directory;
};

}  // namespace platform
