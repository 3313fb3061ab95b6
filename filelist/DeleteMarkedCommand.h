#pragma once

namespace filelist {

class ListTarget;

// Removes every marked line of the target's list. With `ask` the sysop is
// asked first whether the marked entries' files go too (Yes), only the lines
// (No) or nothing (Cancel); files that could not be erased are listed in the
// "Strange files" dialog afterwards. Without `ask` no file is touched. Each
// file is looked at once for the whole command.
void RunDeleteMarked(ListTarget& target, bool ask);

}  // namespace filelist
