#pragma once

namespace filelist {

class FileListWindow;

// Removes every marked line of the window's list. With `ask` the sysop is
// asked first whether the marked entries' files go too (Yes), only the lines
// (No) or nothing (Cancel); files that could not be erased are listed in the
// "Strange files" dialog afterwards. Without `ask` no file is touched.
void RunDeleteMarked(FileListWindow& window, bool ask);

}  // namespace filelist
