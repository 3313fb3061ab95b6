#pragma once

#include "lists/LineStore.h"

namespace filelist {

class FileListWindow;

// Where the focus of a list stands: the line at the top of the view and the
// cursor's row below it.
struct ListFocus {
    int TopLine = 0;
    int CursorRow = 0;
    bool operator==(const ListFocus&) const = default;
};

// Removes the entry or comment that owns the focused line, with the entry's
// Continuation rows (never the list's last line), and gives the focus
// afterwards: the same row, or the list's last line when the focus was on
// or past it.
ListFocus DeleteOwningBlock(lists::LineStore& store, const ListFocus& focus);

// cmInsertLine: an empty Comment at the current line, refused with a
// message when the list is full.
void InsertLine(FileListWindow& window);

// cmDeleteLine on the window's current line.
void DeleteLine(FileListWindow& window);

}  // namespace filelist
