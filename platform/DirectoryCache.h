#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"

namespace platform {

// A hash of a name that names differing in ASCII case only share.
std::uint32_t FoldedNameHash(std::string_view name);

// What a directory read tells of an entry without a stat. Unknown: a
// symbolic link, or a file system that does not say.
enum class NameKind : std::uint8_t { Regular, Directory, Other, Unknown };

// About how many names a directory of that stat holds, to make room for
// them before it is read.
std::size_t ExpectedNames(const struct stat& directoryStat);

// The names of one directory as one read found them, looked up without
// regard to ASCII case: the names lie one after the other in one block,
// indexed by their folded hashes in an open-addressed table that grows with
// them, so that a directory of 100,000 names costs a few allocations, not
// one node per name, and nothing is left to do once the read ends.
class DirectoryNameIndex {
public:
    void Reserve(std::size_t names);
    void Add(std::string_view name);  // as the read finds it, its kind not told
    // hash: FoldedNameHash(name)
    void Add(std::string_view name, std::uint32_t hash, NameKind kind = NameKind::Unknown);
    // Enters the names added since into the table. Until then they are
    // looked at one by one: a read adds a batch of names, then indexes it,
    // so that its writes to the table do not interleave with the kernel's
    // work on the directory.
    void Index();
    // The name equal to `name` ignoring ASCII case, the first in byte order
    // when several are; nullopt when there is none.
    std::optional<std::string> Find(std::string_view name) const;
    // Calls `visit(number, text, kind)` for every name equal to `name`
    // ignoring ASCII case (hash: FoldedNameHash(name)), in no set order;
    // `number` tells the names apart (below Count()). A name made after the
    // read has the kind Unknown.
    template <typename Visit>
    void ForEachCaseVariant(std::string_view name, std::uint32_t hash, Visit visit) const;
    // One more than the highest number a name has.
    std::size_t Count() const { return Names.size(); }
    // For a caller that looks up many names: the three steps of fetching
    // what ForEachCaseVariant will read for a hash, each once the one
    // before it has had time to arrive (the slot, the record of the name
    // it holds, and that name's text), so that the look-ups of a batch wait
    // for memory together rather than one after the other.
    void FetchSlot(std::uint32_t hash) const
    {
        if (!Slots.empty())
            __builtin_prefetch(&Slots[hash & (Slots.size() - 1)]);
    }
    void FetchRecord(std::uint32_t hash) const
    {
        if (const Slot* slot = HomeSlot(hash))
            __builtin_prefetch(&Names[slot->Number - 1]);
    }
    void FetchText(std::uint32_t hash) const
    {
        if (const Slot* slot = HomeSlot(hash))
            __builtin_prefetch(Block.data() + Names[slot->Number - 1].Start);
    }
    // The number of the name in the slot a hash leads to first, if any.
    std::optional<std::size_t> HomeNumber(std::uint32_t hash) const
    {
        if (const Slot* slot = HomeSlot(hash))
            return slot->Number - 1;
        return std::nullopt;
    }
    // After the read: a name made or taken away later (a name taken away is
    // only marked gone).
    void Insert(std::string_view name);
    void Erase(std::string_view name);
    std::size_t Size() const { return Used; }
    template <typename Visit>
    void ForEach(Visit visit) const
    {
        for (const Name& name : Names)
            if (name.Length != Gone)
                visit(TextOf(name));
    }
    // The same for the names that begin with "~", the mark of temporary
    // files, without a walk over all the others.
    template <typename Visit>
    void ForEachMarkedTemporary(Visit visit) const
    {
        for (const Name& name : Temporary)
            visit(TextOf(name));
    }

private:
    static constexpr std::uint32_t Gone = (1u << 24) - 1;  // longer than any name
    struct Name {
        std::uint32_t Hash;
        std::uint32_t Start;
        std::uint32_t Length : 24;  // Gone: taken away
        NameKind Kind;
    };
    static_assert(sizeof(Name) == 12);
    // A slot of the table: the hash, so that most names that differ are
    // passed over without a look at them, and 1 + the name's place in Names
    // (0: the slot is free). A name taken away keeps its slot.
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Number = 0;
    };
    std::string_view TextOf(const Name& name) const { return std::string_view(Block).substr(name.Start, name.Length); }
    // The slot a hash leads to first, when it holds a name.
    const Slot* HomeSlot(std::uint32_t hash) const
    {
        if (Slots.empty())
            return nullptr;
        const Slot& slot = Slots[hash & (Slots.size() - 1)];
        return slot.Number == 0 ? nullptr : &slot;
    }
    void Place(std::uint32_t index);
    void Grow(std::size_t names);
    // The index of the name whose text is `name` exactly, or -1.
    std::size_t IndexOfSame(std::string_view name, std::uint32_t hash) const;
    // Calls `visit` with the index of every name of that hash, gone ones
    // among them: those in the table, then those not entered yet.
    template <typename Visit>
    void ForEachOfHash(std::uint32_t hash, Visit visit) const;
    std::vector<Name> Names;      // in the order found or made
    std::vector<Slot> Slots;      // a power of two, at most half used
    std::vector<Name> Temporary;  // the names beginning with "~"
    std::string Block;
    std::size_t Used = 0;
    std::size_t Placed = 0;  // Names before this are in Slots
};

template <typename Visit>
void DirectoryNameIndex::ForEachOfHash(std::uint32_t hash, Visit visit) const
{
    if (!Slots.empty()) {
        const std::size_t mask = Slots.size() - 1;
        for (std::size_t at = hash & mask; Slots[at].Number != 0; at = (at + 1) & mask)
            if (Slots[at].Hash == hash)
                visit(static_cast<std::size_t>(Slots[at].Number - 1));
    }
    for (std::size_t i = Placed; i < Names.size(); ++i)
        if (Names[i].Hash == hash)
            visit(i);
}

template <typename Visit>
void DirectoryNameIndex::ForEachCaseVariant(std::string_view name, std::uint32_t hash, Visit visit) const
{
    ForEachOfHash(hash, [&](std::size_t index) {
        const Name& found = Names[index];
        if (found.Length != Gone && SameIgnoringAsciiCase(TextOf(found), name))
            visit(index, TextOf(found), found.Kind);
    });
}

// Remembers the names of a few recently read directories, so that looking
// up many names whose case differs from the disk costs one read of the
// directory instead of one per name, and a name that is not there is told
// so at once. An entry is trusted only while the directory's device, inode
// and modification time are unchanged. A read of a directory's names made
// for another purpose (opening a list, Find new) leaves its names here
// (NoteRead). When this layer itself creates, renames or erases a name, it
// tells the cache, which updates that one name and takes the directory's
// new modification time: a save in a directory of many files must not make
// the next lookup read the whole directory again.
class DirectoryCache {
public:
    explicit DirectoryCache(std::size_t capacity = 32);

    // The on-disk name in `directory` equal to `name` ignoring ASCII case
    // (the first in byte order when several are), or nullopt.
    // `directoryStat` is the caller's fresh stat of the directory.
    std::optional<std::string> FindCaseVariant(const std::string& directory, const struct stat& directoryStat,
                                               std::string_view name);
    // The case variant the cache last saw for `name`, without checking that
    // the directory is unchanged (nor reading it when it is not cached).
    // Once the name as written is known to be absent, any variant that still
    // exists is a right answer, so a caller that finds it on disk need not
    // pay for the check.
    std::optional<std::string> PeekCaseVariant(const std::string& directory, std::string_view name);
    // Hands on every name of `directory` that begins with "~" (as the
    // program's temporary files do), from the names known while they are
    // fresh (read anew otherwise); false when it cannot be read. `visit`
    // must not call the cache.
    bool ForEachTemporaryName(const std::string& directory, const struct stat& directoryStat,
                              const std::function<void(std::string_view)>& visit);
    // Brings the cached names of `directory` up to date for `name` after
    // this program created, renamed or erased it there.
    void NoteChange(const std::string& directory, std::string_view name);
    // Whether the names of `directory` are here and still those of the
    // directory of that stat: a read made for another purpose then need not
    // hand the cache the same names again.
    bool HoldsFresh(const std::string& directory, const struct stat& directoryStat);
    // Takes the names of a complete read of `directory`; `directoryStat` is
    // its stat from before the read.
    void NoteRead(const std::string& directory, const struct stat& directoryStat, DirectoryNameIndex names);
    void Forget(const std::string& directory);
    void Clear();

private:
    struct Entry {
        std::string Directory;
        dev_t Device = 0;
        ino_t Inode = 0;
        struct timespec ModifiedAt = {};
        DirectoryNameIndex Names;
    };

    Entry* Lookup(const std::string& directory, const struct stat& directoryStat);
    void Keep(Entry entry);
    static bool Scan(const std::string& directory, const struct stat& directoryStat, Entry& entry);

    std::mutex Mutex;
    std::size_t Capacity;
    std::vector<Entry> Entries;  // most recently used last
};

// The cache this layer shares between its path lookups. Paths are process
// state on DOS and POSIX alike, so the cache that mirrors them is too.
DirectoryCache& SharedDirectoryCache();

}  // namespace platform
