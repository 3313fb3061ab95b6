/*
 * Splits a replaced selection into text worth saving and text just typed, and totals both counts.
 */
#include "widgets/EditorUndo.h"

namespace widgets {

int EditorUndo::SavedShare(int sel, bool cursorAtStart) const
{
    if (cursorAtStart)
        return sel;
    // With 3 characters typed and 5 selected, 2 are saved.
    return sel > InsertedCount ? sel - InsertedCount : 0;
}

void EditorUndo::Record(int deleted, int inserted)
{
    DeletedCount += deleted;
    InsertedCount += inserted;
}

}  // namespace widgets
