#pragma once

#include <cstddef>

namespace filelist {

class ListTarget;

// Replaces the clipboard's contents with the texts of the target's marked
// lines, in list order. Tells the sysop when they did not all fit.
void CopyLines(ListTarget& target);

// Inserts the clipboard's lines before the current line, rebuilding each
// with the list reader's rules (file entries looked up in the target's
// file directory), and empties the clipboard. Refused, with nothing
// changed, when the lines would not fit the list.
void PasteLines(ListTarget& target);

// Moves the marked lines as one block to the current line: it lands where
// the current line stands once the marked lines are gone.
void MoveMarkedLines(ListTarget& target);

// The same as PasteLines at a given line position (0 to Count).
void PasteLinesAt(ListTarget& target, std::size_t position);

}  // namespace filelist
