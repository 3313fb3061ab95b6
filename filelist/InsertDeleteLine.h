#pragma once

#include "filelist/ListTarget.h"
#include "lists/LineStore.h"

namespace filelist {

// Removes the entry or comment that owns the focused line, with the entry's
// Continuation rows (never the list's last line), and gives the focus
// afterwards: the same row, or the list's last line when the focus was on
// or past it.
ListFocus DeleteOwningBlock(lists::LineStore& store, const ListFocus& focus);

// cmInsertLine: an empty Comment at the current line, refused with a
// message when the list is full.
void InsertLine(ListTarget& target);

// cmDeleteLine on the target's current line.
void DeleteLine(ListTarget& target);

}  // namespace filelist
