#pragma once

#include <string>

#include "filelist/ListTarget.h"

namespace filelist {

// What Ctrl-U tells when nothing (more) can be undone.
std::string NothingToUndoText(const UndoOutcome& outcome);

// cmUndoLines: undoes the newest change of the target's lines, or says
// why there is none.
void UndoLines(ListTarget& target);

// cmRedoLines: does again the change undone last; an undo is never lost
// by a key pressed once too often.
void RedoLines(ListTarget& target);

}  // namespace filelist
