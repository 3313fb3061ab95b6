#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

// Remembers the names of a few recently searched directories, indexed by
// their upper-case form, so that looking up many names whose case differs
// from the disk costs one directory scan instead of one per name. An entry
// is trusted only while the directory's device, inode and modification time
// are unchanged. When this layer itself creates, renames or erases a name, it
// tells the cache, which updates that one name and takes the directory's new
// modification time: a save in a directory of many files must not make the
// next lookup read the whole directory again.
class DirectoryCache {
public:
    explicit DirectoryCache(std::size_t capacity = 32);

    // The on-disk name in `directory` equal to `name` ignoring ASCII case
    // (the first in byte order when several are), or nullopt.
    // `directoryStat` is the caller's fresh stat of the directory.
    std::optional<std::string> FindCaseVariant(const std::string& directory,
                                               const struct stat& directoryStat,
                                               std::string_view name);
    // The case variant the cache last saw for `name`, without checking that
    // the directory is unchanged (nor scanning it when it is not cached).
    // Once the name as written is known to be absent, any variant that still
    // exists is a right answer, so a caller that finds it on disk need not
    // pay for the check.
    std::optional<std::string> PeekCaseVariant(const std::string& directory, std::string_view name);
    // Brings the cached names of `directory` up to date for `name` after
    // this program created, renamed or erased it there.
    void NoteChange(const std::string& directory, std::string_view name);
    void Forget(const std::string& directory);
    void Clear();

private:
    struct Entry {
        std::string Directory;
        dev_t Device = 0;
        ino_t Inode = 0;
        struct timespec ModifiedAt = {};
        std::unordered_map<std::string, std::string> NameByUpperCase;
        // Upper-case forms that more than one name on disk shares.
        std::unordered_set<std::string> Shared;
    };

    Entry* Lookup(const std::string& directory, const struct stat& directoryStat);
    static bool Scan(const std::string& directory, Entry& entry);
    static void Add(Entry& entry, std::string name, const std::string& upper);

    std::mutex mutex;
    std::size_t capacity;
    std::vector<Entry> entries;   // most recently used last
};

// The cache this layer shares between its path lookups. Paths are process
// state on DOS and POSIX alike, so the cache that mirrors them is too.
DirectoryCache& SharedDirectoryCache();

}  // namespace platform
