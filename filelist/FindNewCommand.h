#pragma once

namespace filelist {

class FileListWindow;

// Appends an entry for every file of the window's file directory that its
// list does not name, and tells the sysop about files that could not be
// added (no room left, or a name no list line can hold).
void RunFindNew(FileListWindow& window);

// Marks every entry of the window's list whose file is gone from its file
// directory, together with its continuation lines.
void RunMarkNonExisting(FileListWindow& window);

}  // namespace filelist
