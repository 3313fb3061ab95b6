#pragma once

namespace filelist {

class ListTarget;

// cmMarkLine: toggles the mark of the entry (with its continuation lines)
// or comment that owns the focused line, the focus moving down over it to
// the line after it. Marks are never saved: the list stays unmodified.
void MarkLine(ListTarget& target);

// cmUnmarkAll: clears every mark; the focus stays.
void UnmarkAll(ListTarget& target);

}  // namespace filelist
