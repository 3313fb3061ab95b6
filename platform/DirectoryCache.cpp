#include "platform/DirectoryCache.h"
#include "platform/AsciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/ScopedDirectory.h"

namespace platform {

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

std::uint32_t FoldedNameHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;   // FNV-1a over the upper-case bytes
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(UpperAscii(c))) * 16777619u;
    // Names that differ in their last digits only must not crowd together
    // in the low bits that tables use.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash;
}

void DirectoryNameIndex::Reserve(std::size_t names)
{
    Names.reserve(names);
    Block.reserve(names * 16);
}

void DirectoryNameIndex::Add(std::string_view name)
{
    Add(name, FoldedNameHash(name));
}

void DirectoryNameIndex::Add(std::string_view name, std::uint32_t hash)
{
    Names.push_back({hash, static_cast<std::uint32_t>(Block.size()),
                      static_cast<std::uint32_t>(name.size())});
    if (!name.empty() && name.front() == '~')
        Temporary.push_back(Names.back());
    Block.append(name);
    ++Used;
}

void DirectoryNameIndex::Sort()
{
    Names.insert(Names.end(), Recent.begin(), Recent.end());
    Recent.clear();
    std::erase_if(Names, [](const Name& name) { return name.Length == Gone; });
    // By one byte of the hash at a time, lowest first: four passes over the
    // names, however many there are.
    std::vector<Name> other(Names.size());
    for (int shift = 0; shift < 32; shift += 8) {
        std::size_t start[257] = {};
        for (const Name& name : Names)
            ++start[(name.Hash >> shift & 0xFF) + 1];
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        for (const Name& name : Names)
            other[start[name.Hash >> shift & 0xFF]++] = name;
        Names.swap(other);
    }
}

std::pair<std::vector<DirectoryNameIndex::Name>::const_iterator, std::vector<DirectoryNameIndex::Name>::const_iterator>
DirectoryNameIndex::Sorted(std::uint32_t hash) const
{
    const auto first = std::lower_bound(Names.begin(), Names.end(), hash,
                                        [](const Name& n, std::uint32_t h) { return n.Hash < h; });
    auto last = first;
    while (last != Names.end() && last->Hash == hash)
        ++last;
    return {first, last};
}

std::optional<std::string> DirectoryNameIndex::Find(std::string_view name) const
{
    const std::uint32_t hash = FoldedNameHash(name);
    std::optional<std::string_view> best;
    const auto consider = [&](const Name& candidate) {
        if (candidate.Hash != hash || candidate.Length == Gone)
            return;
        const std::string_view text = TextOf(candidate);
        // Byte order decides between names that differ only in case, so the
        // same one wins on every run.
        if (SameIgnoringAsciiCase(text, name) && (!best || text < *best))
            best = text;
    };
    const auto [first, last] = Sorted(hash);
    std::for_each(first, last, consider);
    std::for_each(Recent.begin(), Recent.end(), consider);
    if (!best)
        return std::nullopt;
    return std::string(*best);
}

void DirectoryNameIndex::Insert(std::string_view name)
{
    const std::uint32_t hash = FoldedNameHash(name);
    const auto same = [&](const Name& n) { return n.Hash == hash && n.Length != Gone && TextOf(n) == name; };
    const auto [first, last] = Sorted(hash);
    if (std::any_of(first, last, same) || std::any_of(Recent.begin(), Recent.end(), same))
        return;
    Recent.push_back({hash, static_cast<std::uint32_t>(Block.size()), static_cast<std::uint32_t>(name.size())});
    if (!name.empty() && name.front() == '~')
        Temporary.push_back(Recent.back());
    Block.append(name);
    ++Used;
    if (Recent.size() > RecentLimit)
        Sort();
}

void DirectoryNameIndex::Erase(std::string_view name)
{
    const std::uint32_t hash = FoldedNameHash(name);
    const auto same = [&](const Name& n) { return n.Hash == hash && n.Length != Gone && TextOf(n) == name; };
    std::erase_if(Temporary, same);
    const auto recent = std::find_if(Recent.begin(), Recent.end(), same);
    if (recent != Recent.end()) {
        Recent.erase(recent);
        --Used;
        return;
    }
    const auto [first, last] = Sorted(hash);
    const auto found = std::find_if(first, last, same);
    if (found != last) {
        // Its letters stay in the block, unused.
        Names[static_cast<std::size_t>(found - Names.begin())].Length = Gone;
        --Used;
    }
}

DirectoryCache::DirectoryCache(std::size_t capacity) : Capacity(capacity == 0 ? 1 : capacity) {}

std::optional<std::string> DirectoryCache::FindCaseVariant(const std::string& directory,
                                                           const struct stat& directoryStat,
                                                           std::string_view name)
{
    std::lock_guard lock(Mutex);
    Entry* entry = Lookup(directory, directoryStat);
    if (entry == nullptr)
        return std::nullopt;
    return entry->Names.Find(name);
}

bool DirectoryCache::ForEachTemporaryName(const std::string& directory, const struct stat& directoryStat,
                                          const std::function<void(std::string_view)>& visit)
{
    std::lock_guard lock(Mutex);
    Entry* entry = Lookup(directory, directoryStat);
    if (entry == nullptr)
        return false;
    entry->Names.ForEachMarkedTemporary(visit);
    return true;
}

std::optional<std::string> DirectoryCache::PeekCaseVariant(const std::string& directory, std::string_view name)
{
    std::lock_guard lock(Mutex);
    auto it = std::find_if(Entries.begin(), Entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it == Entries.end())
        return std::nullopt;
    return it->Names.Find(name);
}

void DirectoryCache::NoteChange(const std::string& directory, std::string_view name)
{
    std::lock_guard lock(Mutex);
    auto it = std::find_if(Entries.begin(), Entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it == Entries.end())
        return;
    struct stat directoryStat = {};
    struct stat info = {};
    if (name.empty() || ::stat(directory.c_str(), &directoryStat) != 0) {
        Entries.erase(it);
        return;
    }
    if (::lstat((directory + "/" + std::string(name)).c_str(), &info) == 0)
        it->Names.Insert(name);
    else
        it->Names.Erase(name);
    it->Device = directoryStat.st_dev;
    it->Inode = directoryStat.st_ino;
    it->ModifiedAt = directoryStat.st_mtim;
}

void DirectoryCache::NoteRead(const std::string& directory, const struct stat& directoryStat, DirectoryNameIndex names)
{
    Entry entry;
    entry.Directory = directory;
    entry.Device = directoryStat.st_dev;
    entry.Inode = directoryStat.st_ino;
    entry.ModifiedAt = directoryStat.st_mtim;
    names.Sort();
    entry.Names = std::move(names);
    std::lock_guard lock(Mutex);
    std::erase_if(Entries, [&](const Entry& e) { return e.Directory == directory; });
    Keep(std::move(entry));
}

void DirectoryCache::Forget(const std::string& directory)
{
    std::lock_guard lock(Mutex);
    std::erase_if(Entries, [&](const Entry& e) { return e.Directory == directory; });
}

void DirectoryCache::Clear()
{
    std::lock_guard lock(Mutex);
    Entries.clear();
}

void DirectoryCache::Keep(Entry entry)
{
    if (Entries.size() >= Capacity)
        Entries.erase(Entries.begin());
    Entries.push_back(std::move(entry));
}

DirectoryCache::Entry* DirectoryCache::Lookup(const std::string& directory,
                                              const struct stat& directoryStat)
{
    auto it = std::find_if(Entries.begin(), Entries.end(),
                           [&](const Entry& e) { return e.Directory == directory; });
    if (it != Entries.end()) {
        const bool fresh = it->Device == directoryStat.st_dev && it->Inode == directoryStat.st_ino &&
                           SameTime(it->ModifiedAt, directoryStat.st_mtim);
        if (fresh) {
            std::rotate(it, it + 1, Entries.end());
            return &Entries.back();
        }
        Entries.erase(it);
    }

    Entry entry;
    entry.Directory = directory;
    entry.Device = directoryStat.st_dev;
    entry.Inode = directoryStat.st_ino;
    entry.ModifiedAt = directoryStat.st_mtim;
    if (!Scan(directory, entry))
        return nullptr;
    Keep(std::move(entry));
    return &Entries.back();
}

bool DirectoryCache::Scan(const std::string& directory, Entry& entry)
{
    ScopedDirectory dir(directory.empty() ? "." : directory);
    if (!dir.IsOpen())
        return false;
    while (const struct dirent* item = dir.Next()) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..")
            entry.Names.Add(name);
    }
    entry.Names.Sort();
    return true;
}

DirectoryCache& SharedDirectoryCache()
{
    static DirectoryCache cache;
    return cache;
}

}  // namespace platform
