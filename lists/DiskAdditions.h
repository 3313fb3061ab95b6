#pragma once

#include "lists/LineStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lists {

struct DiskAdditions;
class ListBase;
DiskAdditions FindDiskAdditions(const ListBase& base, const LineStore& disk);

// A list as a window read or last saved it, kept small: one hash of the
// written lines of each block (a line that is no continuation, with the
// continuation lines below it) instead of the text. Enough to tell whether
// the list on disk is this one with entries added, as a nightly run of
// --add-new or a second editor that only added entries leaves it.
class ListBase {
public:
    // The base of a list that was not there: no lines.
    ListBase() = default;
    // The store's lines as the writer puts them on disk.
    static ListBase Of(const LineStore& store);

    std::size_t BlockCount() const { return Blocks.size(); }

private:
    friend DiskAdditions FindDiskAdditions(const ListBase& base, const LineStore& disk);
    std::vector<std::uint64_t> Blocks;
};

// What the list on disk holds beyond its base.
struct DiskAdditions {
    struct Entry {
        std::string Name;                      // as the list writes it
        std::vector<LineStore::NewLine> Rows;  // the entry's line and its continuations, as read
    };
    // The list on disk is not the base with entries added: a line of the
    // base was removed or changed, or lines other than whole entries came.
    bool ChangedOtherwise = false;
    // The entries added (none when changed otherwise), in their order on disk.
    std::vector<Entry> Entries;

    // Whether the disk holds just what the base held (the file was only
    // touched, or saved again as it was).
    bool SameAsBase() const { return !ChangedOtherwise && Entries.empty(); }
};

// Compares the list read from disk (by the list reader, with its closing
// empty line) with its base. A block of the disk equal to the next one of
// the base is that block; any other block must be a whole entry, which is
// then an addition, wherever it stands. The closing empty line of either
// side is left out of the comparison.
DiskAdditions FindDiskAdditions(const ListBase& base, const LineStore& disk);

// How many of the added entries the store lists already by name (the
// sysop added the same file by hand meanwhile); they are not taken twice.
std::size_t CountAlreadyListed(const LineStore& store, const DiskAdditions& additions);

struct TakeInResult {
    std::size_t Taken = 0;          // entries appended
    std::size_t AlreadyListed = 0;  // entries left out: the store named them already
    bool NoRoom = false;            // they do not fit in the store: nothing changed
};

// Appends the added entries the store does not list yet at its end (before
// its closing empty line), in their order on disk, all or none.
TakeInResult TakeInAdditions(LineStore& store, const DiskAdditions& additions);

}  // namespace lists
