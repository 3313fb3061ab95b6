#include "platform/DirectoryCache.h"

#include <dirent.h>
#include <sys/stat.h>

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

void DirectoryCache::NoteChange(const std::string& directory, std::string_view name)
{
    std::lock_guard lock(mutex);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it == entries.end())
        return;
    struct stat directoryStat = {};
    struct stat info = {};
    const std::string upper = UpperCaseAscii(name);
    if (name.empty() || ::stat(directory.c_str(), &directoryStat) != 0) {
        entries.erase(it);
        return;
    }
    if (::lstat((directory + "/" + std::string(name)).c_str(), &info) == 0) {
        Add(*it, std::string(name), upper);
    } else {
        const auto found = it->NameByUpperCase.find(upper);
        if (found != it->NameByUpperCase.end() && found->second == name) {
            // Another variant may still stand for it; only a new read tells which.
            if (it->Shared.count(upper) != 0) {
                entries.erase(it);
                return;
            }
            it->NameByUpperCase.erase(found);
        }
    }
    it->Device = directoryStat.st_dev;
    it->Inode = directoryStat.st_ino;
    it->ModifiedAt = directoryStat.st_mtim;
}

void DirectoryCache::Add(Entry& entry, std::string name, const std::string& upper)
{
    // Byte order decides between names that differ only in case, so the
    // same one wins on every run.
    const auto [found, added] = entry.NameByUpperCase.try_emplace(upper, name);
    if (added || found->second == name)
        return;
    entry.Shared.insert(upper);
    if (name < found->second)
        found->second = std::move(name);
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
    while (const struct dirent* item = dir.Next()) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..")
            Add(entry, std::string(name), UpperCaseAscii(name));
    }
    return true;
}

DirectoryCache& SharedDirectoryCache()
{
    static DirectoryCache cache;
    return cache;
}

}  // namespace platform
