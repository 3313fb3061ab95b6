#pragma once

namespace filelist {

class ListTarget;

// Appends an entry for every file of the target's file directory that its
// list does not name, and tells the sysop about files that could not be
// added (no room left, or a name no list line can hold).
void RunFindNew(ListTarget& target);

// Marks every entry of the target's list whose file is gone from its file
// directory, together with its continuation lines.
void RunMarkNonExisting(ListTarget& target);

}  // namespace filelist
