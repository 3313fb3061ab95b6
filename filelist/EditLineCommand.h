#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/LineStore.h"
#include "lists/ListFormat.h"

namespace ui {
class Program;
}

namespace filelist {

class ListTarget;

// The longest description the File description dialog takes, line breaks
// (CR LF) counted.
constexpr std::size_t MaxDescription = 1000;

// What Edit line hands the File description dialog for one file entry.
struct EntryFields {
    std::string Name;
    std::uint8_t Counter = 0;
    std::string Description;  // the rows' texts joined by CR LF
    bool Truncated = false;   // continuation rows were left out to stay within MaxDescription
    bool operator==(const EntryFields&) const = default;
};

// Reads the entry whose FileEntry row is at `first`: the name, the counter
// (0 unless the row holds "[" and one or two digits and "]" there) and the
// description of the row and its Continuation rows, as many whole rows as
// fit in MaxDescription.
EntryFields GatherEntry(const lists::LineStore& store, std::size_t first);

// The rows of an edited entry: the head row (name, date and size or the
// missing marker, counter) with the description's first line, then one row
// per further line, each kept whole. The counter is written in two digits,
// or as `counterToken` when one is given (the row's own, unedited counter).
std::vector<lists::ListRow> EntryRows(std::string_view name, std::uint8_t counter, const lists::DirectoryEntry* file,
                                      std::string_view description, std::string_view counterToken = {});

// Puts `rows` in place of the entry block that starts at `first`. Refused
// (false, nothing changed) when the list would pass the store's capacity.
bool ReplaceEntryBlock(lists::LineStore& store, std::size_t first, const std::vector<lists::ListRow>& rows);

// Whether a file name from the dialog may be given to a file of the area:
// it stays inside the area's directory and reads back as the same entry.
bool IsAcceptableFileName(std::string_view name);

// Where an edited entry's file lies, and how its rename reaches the disk.
struct EntryFiles {
    std::string_view FileDirectory;  // a DOS path ending in a backslash
    // The list that holds the entry: none of its own files is renamed, nor
    // may a file of the area take one of their names.
    std::string_view ListPath;
    // Runs `apply` (the rename of `from` to `to`, then the entry's new rows)
    // in one step with the list on disk; false when that was refused and
    // nothing was done. Without it the rename is done alone.
    std::function<bool(std::string_view from, std::string_view to, const std::function<void()>& apply)> InOneStep;
};

// Edits the owning line of `line` through the Edit comment or the File
// description dialog and rebuilds it; the file of an entry is renamed in
// the directory of `files`. True when the store changed.
bool EditStoreLine(ui::Program& program, lists::LineStore& store, std::size_t line, const EntryFiles& files);
bool EditStoreLine(ui::Program& program, lists::LineStore& store, std::size_t line, std::string_view fileDirectory);

// cmEditLine on the target's current line.
void EditLine(ListTarget& target);

}  // namespace filelist
