#pragma once

namespace filelist {

class ListTarget;

// Asks for an area in the Open filelist dialog, then moves the marked lines
// of the target there (MoveMarkedToArea).
void MoveToOtherWindow(ListTarget& target);

// Appends the marked lines of the target to the list of the area's window
// (opened when no window shows that area), moves the files of the marked
// entries into that area's file directory and deletes the lines here.
// Refused, with nothing changed, when the lines would not fit that list. An
// area whose file directory is this one's keeps the files where they are.
void MoveMarkedToArea(ListTarget& target, int areaIndex);

}  // namespace filelist
