/*
 * Stores the ends of the selection and moves the marks and ParagraphEnd along when the text is
 * edited.
 */
#include "widgets/EditorSelection.h"

#include <algorithm>

#include "ui/Event.h"

namespace widgets {

void EditorSelection::Set(int start, int end)
{
    SelStart = start;
    SelEnd = end;
}

std::uint8_t EditorSelection::ModeFor(std::uint8_t shiftState) const
{
    return (Selecting || (shiftState & ui::shift::AnyShift) != 0) ? selectmode::Extend : 0;
}

void EditorSelection::ShiftMarks(int inserted, int deleted, int start, int end, int at)
{
    for (int& mark : Marks) {
        // A call is either an insertion or a deletion. A mark exactly at the insertion point moves
        // along with the text behind it.
        if (inserted > 0) {
            if (mark != 0 && mark >= at)
                mark += inserted;
        } else if (mark >= start) {
            if (mark < end) {
                mark = 0;
            } else {
                // Deleting 5 to 10 moves a mark at 20 to 15.
                mark -= deleted;
                if (mark <= 0)
                    mark = 0;
            }
        }
    }
    // The edit's position is not looked at, so this relies on edits lying before ParagraphEnd.
    if (inserted > 0)
        ParagraphEnd += inserted;
    else
        ParagraphEnd = std::max(0, ParagraphEnd - deleted);
}

}  // namespace widgets
