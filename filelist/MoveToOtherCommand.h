#pragma once

namespace filelist {

class FileListWindow;

// Asks for an area in the Open filelist dialog, then moves the marked lines
// of the window there (MoveMarkedToArea).
void MoveToOtherWindow(FileListWindow& window);

// Appends the marked lines of the window to the list of the area's window
// (opened when no window shows that area), moves the files of the marked
// entries into that area's file directory and deletes the lines here.
// Refused, with nothing changed, when the lines would not fit that list. An
// area whose file directory is this one's keeps the files where they are.
void MoveMarkedToArea(FileListWindow& window, int areaIndex);

}  // namespace filelist
