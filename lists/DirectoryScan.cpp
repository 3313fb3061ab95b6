#include "lists/DirectoryScan.h"

#include "platform/AsciiText.h"
#include "platform/DirectoryCache.h"
#include "platform/DirectoryNames.h"
#include "platform/DosPath.h"
#include "platform/FileSearch.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace lists {

namespace {

DirectoryEntry EntryOf(const platform::SearchRec& found)
{
    return {found.Name, found.Time, found.Size};
}

}  // namespace

std::vector<DirectoryEntry> ScanDirectory(std::string_view fileDirectory)
{
    std::vector<DirectoryEntry> files;
    platform::FileSearch search;
    const std::string pattern = std::string(fileDirectory) + "*.*";
    if (!search.First(pattern, platform::attr::Archive))
        return files;
    do {
        files.push_back(EntryOf(search.Found()));
    } while (search.Next());
    return files;
}

std::optional<DirectoryEntry> LookUpFile(std::string_view fileDirectory, std::string_view name)
{
    const std::optional<platform::SearchRec> found = platform::LookUpPlainFile(fileDirectory, name);
    if (!found)
        return std::nullopt;
    return EntryOf(*found);
}

bool DirectoryFiles::ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                                     const ScanProgress& progress)
{
    Describer.reset();
    HostDirectory = platform::ReadDirectoryNamesWith(
        DosDirectory, {.Prepare = prepare,
                       .Visit =
                           [&](std::string_view name, platform::NameKind kind, std::uint32_t hash) {
                               if (platform::MayBePlainFile(name, kind))
                                   visit(name, kind == platform::NameKind::Regular, hash);
                           },
                       .Progress = progress,
                       .KeepInCache = Purpose == ReadFor::Editor,
                       .WorkBeside = Purpose == ReadFor::Editor});
    return HostDirectory.has_value();
}

std::optional<DirectoryEntry> DirectoryFiles::Describe(std::string_view name)
{
    if (!HostDirectory)
        return std::nullopt;
    if (!Describer)
        Describer.emplace(*HostDirectory);
    const std::optional<platform::PlainFileFacts> found = Describer->Describe(name);
    if (!found)
        return std::nullopt;
    return DirectoryEntry{std::string(name), found->Time, found->Size};
}

bool GivenFiles::ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                                 const ScanProgress& progress)
{
    if (prepare)
        prepare();
    std::size_t count = 0;
    for (const DirectoryEntry& file : Files) {
        // The count is reported before the visit, so a stop at 3 leaves two names visited.
        if (progress && !progress(++count))
            return false;
        visit(file.Name, true, NameTable::HashOf(file.Name));
    }
    return true;
}

std::optional<DirectoryEntry> GivenFiles::Describe(std::string_view name)
{
    const auto found =
        std::find_if(Files.begin(), Files.end(), [&](const DirectoryEntry& f) { return f.Name == name; });
    if (found == Files.end())
        return std::nullopt;
    return *found;
}

NameTable::NameTable(std::size_t expected)
{
    // A load of at most a half once `expected` names are in.
    Slots.resize(std::bit_ceil(std::max<std::size_t>(16, expected * 2)));
}

// Probes onward from the low bits of the hash and returns either the slot holding the name or the
// empty slot that ended the search. Insert fills that empty slot, and Find reads None from it. The
// loop ends because Insert keeps at least half of the slots empty.
std::size_t NameTable::SlotOf(std::string_view name, std::uint32_t hash) const
{
    const std::size_t mask = Slots.size() - 1;
    std::size_t at = hash & mask;
    while (Slots[at].Number != None &&
           (Slots[at].Hash != hash || !platform::SameIgnoringAsciiCase(NameIn(Slots[at]), name)))
        at = (at + 1) & mask;
    return at;
}

void NameTable::Grow()
{
    std::vector<Slot> old(Slots.size() * 2);
    old.swap(Slots);
    const std::size_t mask = Slots.size() - 1;
    // The stored names are distinct, so each slot can go to the first empty place without
    // comparing names. Number and Start move along unchanged, so numbers already handed out stay
    // valid and the Names block is left alone.
    for (const Slot& slot : old) {
        if (slot.Number == None)
            continue;
        std::size_t at = slot.Hash & mask;
        while (Slots[at].Number != None)
            at = (at + 1) & mask;
        Slots[at] = slot;
    }
}

std::uint32_t NameTable::HashOf(std::string_view name)
{
    return platform::FoldedNameHash(name);
}

std::uint32_t NameTable::Insert(std::string_view name)
{
    return Insert(name, HashOf(name));
}

std::uint32_t NameTable::Insert(std::string_view name, std::uint32_t hash)
{
    // Growing comes before the search because it moves the slots and would make an index found
    // earlier wrong. With 16 slots, eight names fit, and the insertion after them doubles the
    // table to 32.
    if ((Used + 1) * 2 > Slots.size())
        Grow();
    const std::size_t at = SlotOf(name, hash);
    Slot& slot = Slots[at];
    if (slot.Number == None) {
        slot.Hash = hash;
        slot.Number = static_cast<std::uint32_t>(Used++);
        slot.Length = static_cast<std::uint16_t>(std::min<std::size_t>(name.size(), UINT16_MAX));
        if (name.size() <= InlineLength) {
            name.copy(slot.Inline, name.size());
        } else {
            // An offset rather than a pointer, since appending may move the block.
            slot.Start = static_cast<std::uint32_t>(Names.size());
            Names.append(name.substr(0, slot.Length));
        }
    }
    return slot.Number;
}

std::uint32_t NameTable::Find(std::string_view name) const
{
    return Find(name, HashOf(name));
}

std::uint32_t NameTable::Find(std::string_view name, std::uint32_t hash) const
{
    return Slots[SlotOf(name, hash)].Number;
}

}  // namespace lists
