#include "platform/DirectoryCache.h"

#include <dirent.h>

#include <algorithm>

#include "platform/DosPath.h"
#include "platform/ScopedDirectory.h"

namespace platform {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

DirectoryCache::DirectoryCache(std::size_t capacity) : capacity(capacity == 0 ? 1 : capacity) {}

std::optional<std::string> DirectoryCache::FindCaseVariant(const std::string& directory,
                                                           const struct stat& directoryStat,
                                                           std::string_view name)
{
    std::lock_guard lock(mutex);
    Entry* entry = Lookup(directory, directoryStat);
    if (entry == nullptr)
        return std::nullopt;
    auto found = entry->NameByUpperCase.find(UpperCaseAscii(name));
    if (found == entry->NameByUpperCase.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> DirectoryCache::PeekCaseVariant(const std::string& directory, std::string_view name)
{
    std::lock_guard lock(mutex);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it == entries.end())
        return std::nullopt;
    auto found = it->NameByUpperCase.find(UpperCaseAscii(name));
    if (found == it->NameByUpperCase.end())
        return std::nullopt;
    return found->second;
}

void DirectoryCache::Forget(const std::string& directory)
{
    std::lock_guard lock(mutex);
    std::erase_if(entries, [&](const Entry& e) { return e.Directory == directory; });
}

void DirectoryCache::Clear()
{
    std::lock_guard lock(mutex);
    entries.clear();
}

DirectoryCache::Entry* DirectoryCache::Lookup(const std::string& directory,
                                              const struct stat& directoryStat)
{
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it != entries.end()) {
        const bool fresh = it->Device == directoryStat.st_dev && it->Inode == directoryStat.st_ino &&
                           SameTime(it->ModifiedAt, directoryStat.st_mtim);
        if (fresh) {
            std::rotate(it, it + 1, entries.end());
            return &entries.back();
        }
        entries.erase(it);
    }

    Entry entry;
    entry.Directory = directory;
    entry.Device = directoryStat.st_dev;
    entry.Inode = directoryStat.st_ino;
    entry.ModifiedAt = directoryStat.st_mtim;
    if (!Scan(directory, entry))
        return nullptr;
    if (entries.size() >= capacity)
        entries.erase(entries.begin());
    entries.push_back(std::move(entry));
    return &entries.back();
}

bool DirectoryCache::Scan(const std::string& directory, Entry& entry)
{
    ScopedDirectory dir(directory.empty() ? "." : directory);
    if (!dir.IsOpen())
        return false;
    std::vector<std::string> names;
    while (const struct dirent* item = dir.Next()) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    // Byte order decides between names that differ only in case, so the
    // same one wins on every run.
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        entry.NameByUpperCase.emplace(UpperCaseAscii(name), std::move(name));
    return true;
}

DirectoryCache& SharedDirectoryCache()
{
    static DirectoryCache cache;
    return cache;
}

}  // namespace platform
