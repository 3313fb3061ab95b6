#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lists/DuplicateFiles.h"

namespace areas {
class AreaList;
}

namespace filelist {

class ListTarget;

// One row of the Duplicates window: a place of the active area and one
// other place that holds the same file.
struct DuplicateRow {
    std::string Text;                             // code page 437, as the list shows names
    std::size_t Line = lists::FilePlace::NoLine;  // the entry it goes to, when the list names it
    bool operator==(const DuplicateRow&) const = default;
};

// The rows for the groups found for the area `active` (an index into
// `areas`), in the order of the groups.
std::vector<DuplicateRow> DuplicateRows(const std::vector<lists::DuplicateGroup>& groups, std::size_t active,
                                        const areas::AreaList& areas);

// cmShowDuplicates: looks for the duplicates of the target's area among all
// areas (the target's own lines as they stand, the other lists as on disk),
// with the progress in the status line (Escape stops it), and lists them in
// a window: Enter goes to the entry of the row, Escape closes it.
void ShowDuplicates(ListTarget& target);

}  // namespace filelist
