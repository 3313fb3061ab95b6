#include "filelist/UndoCommand.h"

#include "ui/MessageBox.h"

namespace filelist {

std::string NothingToUndoText(const UndoOutcome& outcome)
{
    using Beginning = lists::LineHistory::Beginning;
    switch (outcome.Stop) {
        case Beginning::Opened: return "There is nothing to undo: the lines are as they were read.";
        case Beginning::Saved: return "There is nothing to undo: the lines are as they were saved.";
        case Beginning::FilesChanged:
            return "Earlier changes cannot be undone: the files on disk were changed by " + outcome.FilesChangedBy +
                   ", and the list was saved with them.";
        case Beginning::Dropped: return "Earlier changes cannot be undone: only the latest are kept, to spare memory.";
    }
    return {};
}

void UndoLines(ListTarget& target)
{
    const UndoOutcome outcome = target.UndoLastChange();
    if (!outcome.Undone)
        ui::ShowInformation(target.Program(), NothingToUndoText(outcome));
}

void RedoLines(ListTarget& target)
{
    if (!target.RedoUndoneChange())
        ui::ShowInformation(target.Program(), "There is nothing to redo: no change was undone since the last one.");
}

}  // namespace filelist
