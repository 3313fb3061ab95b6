#include "platform/DirectoryCache.h"
#include "platform/AsciiText.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/ScopedDirectory.h"

namespace platform {

// The result only sizes the reservations, so a poor guess costs memory or a regrowth, not
// correctness. A size of 3,200,000 bytes gives 100,000 names; a negative size counts as 0, and the
// cap is 1,048,576.
std::size_t ExpectedNames(const struct stat& directoryStat)
{
    // Some 32 bytes of a directory's size per name on most file systems.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(directoryStat.st_size, 0)) / 32,
                                 std::size_t{1} << 20);
}

namespace {

bool SameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The eight bytes of `word` with their ASCII lower-case letters made upper
// case, all at once: a byte from 'a' to 'z' loses 0x20, every other byte
// (the code page's letters above 0x7F among them) stays as it is.
std::uint64_t UpperAsciiWord(std::uint64_t word)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull, High = 0x8080808080808080ull;
    const std::uint64_t low = word & ~High;                     // each byte's low seven bits
    const std::uint64_t fromA = low + Ones * (0x80 - 'a');      // high bit: at least 'a'
    const std::uint64_t pastZ = low + Ones * (0x80 - 'z' - 1);  // high bit: past 'z'
    const std::uint64_t lower = fromA & ~pastZ & ~word & High;
    return word - (lower >> 2);
}

}  // namespace

std::uint32_t FoldedNameHash(std::string_view name)
{
    // Eight upper-case bytes at a time (a short last word padded with
    // zeros), each word mixed in by a multiplication: a name costs two
    // rounds, not one per byte.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ UpperAsciiWord(word)) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    };
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word;
        // Copied because the name's bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, name.data() + at, 8);
        mix(word);
    }
    if (at < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, name.size() - at);
        mix(word);
    }
    // Names that differ in their last digits only must not crowd together
    // in the low bits that tables use.
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

void DirectoryNameIndex::Reserve(std::size_t names)
{
    Names.reserve(names);
    Block.reserve(names * 16);
    if (Slots.size() < names * 2)
        Grow(names);
}

// Rebuilds the table from the names, which frees the slots of those taken away. Room for 100 names
// gives 256 slots, the power of two from 200 up.
void DirectoryNameIndex::Grow(std::size_t names)
{
    Slots.assign(std::bit_ceil(std::max<std::size_t>(16, names * 2)), Slot{});
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i].Length != Gone)
            Place(static_cast<std::uint32_t>(i));
    Placed = Names.size();
}

void DirectoryNameIndex::Place(std::uint32_t index)
{
    // The mask stands for a modulo only because the size is a power of two. With 16 slots, hash
    // 0x1F starts at slot 15 and a collision wraps to slot 0. The probing ends because free slots
    // remain.
    const std::size_t mask = Slots.size() - 1;
    std::size_t at = Names[index].Hash & mask;
    while (Slots[at].Number != 0)
        at = (at + 1) & mask;
    Slots[at] = {Names[index].Hash, index + 1};
}

void DirectoryNameIndex::Index()
{
    // Keeps the table at most half full. With 16 slots the ninth name makes 18 > 16, and Grow(16)
    // gives 32 slots, so the size doubles and rebuilds stay rare.
    if (Names.size() * 2 > Slots.size()) {
        Grow(std::max(Names.size(), Slots.size()));
        return;
    }
    for (; Placed < Names.size(); ++Placed)
        if (Names[Placed].Length != Gone)
            Place(static_cast<std::uint32_t>(Placed));
}

void DirectoryNameIndex::Add(std::string_view name)
{
    Add(name, FoldedNameHash(name));
}

void DirectoryNameIndex::Add(std::string_view name, std::uint32_t hash, NameKind kind)
{
    Names.push_back({hash, static_cast<std::uint32_t>(Block.size()), static_cast<std::uint32_t>(name.size()), kind});
    if (!name.empty() && name.front() == '~')
        Temporary.push_back(Names.back());
    Block.append(name);
    ++Used;
}

std::optional<std::string> DirectoryNameIndex::Find(std::string_view name) const
{
    const std::uint32_t hash = FoldedNameHash(name);
    std::optional<std::string_view> best;
    ForEachOfHash(hash, [&](std::size_t index) {
        // Must come before TextOf: with Gone as its length, the text would run on into the names
        // stored after it.
        if (Names[index].Length == Gone)
            return;
        const std::string_view text = TextOf(Names[index]);
        // Byte order decides between names that differ only in case, so the
        // same one wins on every run.
        if (SameIgnoringAsciiCase(text, name) && (!best || text < *best))
            best = text;
    });
    if (!best)
        return std::nullopt;
    // A copy, since the view points into the block, which a later Add may move.
    return std::string(*best);
}

std::size_t DirectoryNameIndex::IndexOfSame(std::string_view name, std::uint32_t hash) const
{
    std::size_t found = static_cast<std::size_t>(-1);
    ForEachOfHash(hash, [&](std::size_t index) {
        // The comparison is exact, so "Readme" and "README" are separate names here, as they can
        // be on the disk.
        if (found == static_cast<std::size_t>(-1) && Names[index].Length != Gone && TextOf(Names[index]) == name)
            found = index;
    });
    return found;
}

// A name already present is left alone. One erased earlier gets a new record, as its old one stays
// gone.
void DirectoryNameIndex::Insert(std::string_view name)
{
    const std::uint32_t hash = FoldedNameHash(name);
    if (IndexOfSame(name, hash) == static_cast<std::size_t>(-1)) {
        Add(name, hash);
        Index();
    }
}

void DirectoryNameIndex::Erase(std::string_view name)
{
    const std::uint32_t hash = FoldedNameHash(name);
    // Temporary holds its own copies of the records, so marking the one in Names would not hide
    // the name there.
    std::erase_if(Temporary, [&](const Name& n) { return n.Hash == hash && TextOf(n) == name; });
    const std::size_t index = IndexOfSame(name, hash);
    if (index != static_cast<std::size_t>(-1)) {
        // Its letters stay in the block, and it keeps its slot, unused.
        Names[index].Length = Gone;
        --Used;
    }
}

// At least one entry, or Keep would erase from an empty vector.
DirectoryCache::DirectoryCache(std::size_t capacity) : Capacity(capacity == 0 ? 1 : capacity) {}

std::optional<std::string> DirectoryCache::FindCaseVariant(const std::string& directory,
                                                           const struct stat& directoryStat, std::string_view name)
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
    auto it = std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Directory == directory; });
    if (it == Entries.end())
        return std::nullopt;
    return it->Names.Find(name);
}

void DirectoryCache::NoteChange(const std::string& directory, std::string_view name)
{
    std::lock_guard lock(Mutex);
    auto it = std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Directory == directory; });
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

bool DirectoryCache::HoldsFresh(const std::string& directory, const struct stat& directoryStat)
{
    std::lock_guard lock(Mutex);
    const auto it =
        std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Directory == directory; });
    return it != Entries.end() && it->Device == directoryStat.st_dev && it->Inode == directoryStat.st_ino &&
           SameTime(it->ModifiedAt, directoryStat.st_mtim);
}

void DirectoryCache::NoteRead(const std::string& directory, const struct stat& directoryStat, DirectoryNameIndex names)
{
    Entry entry;
    entry.Directory = directory;
    entry.Device = directoryStat.st_dev;
    entry.Inode = directoryStat.st_ino;
    entry.ModifiedAt = directoryStat.st_mtim;
    // Done before the lock is taken, so that other threads do not wait for the indexing.
    names.Index();
    entry.Names = std::move(names);
    std::lock_guard lock(Mutex);
    // Keeps one entry per directory; the searches stop at the first match and would otherwise find
    // the old one.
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
    // The front entry is the one unused for longest.
    if (Entries.size() >= Capacity)
        Entries.erase(Entries.begin());
    Entries.push_back(std::move(entry));
}

DirectoryCache::Entry* DirectoryCache::Lookup(const std::string& directory, const struct stat& directoryStat)
{
    auto it = std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Directory == directory; });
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
    if (!Scan(directory, directoryStat, entry))
        return nullptr;
    Keep(std::move(entry));
    return &Entries.back();
}

bool DirectoryCache::Scan(const std::string& directory, const struct stat& directoryStat, Entry& entry)
{
    ScopedDirectory dir(directory.empty() ? "." : directory);
    if (!dir.IsOpen())
        return false;
    entry.Names.Reserve(ExpectedNames(directoryStat));
    while (const struct dirent* item = dir.Next()) {
        std::string_view name = item->d_name;
        if (name != "." && name != "..")
            entry.Names.Add(name);
    }
    entry.Names.Index();
    return true;
}

DirectoryCache& SharedDirectoryCache()
{
    // Built on the first call, which the language makes safe between threads.
    static DirectoryCache cache;
    return cache;
}

}  // namespace platform
