#include "filelist/InsertDeleteLine.h"

#include <algorithm>

#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "ui/MessageBox.h"
#include "ui/MessageText.h"
#include "ui/Program.h"

namespace filelist {

ListFocus DeleteOwningBlock(lists::LineStore& store, const ListFocus& focus)
{
    if (store.Count() == 0)
        return focus;
    const int last = static_cast<int>(store.Count()) - 1;
    const int position = std::clamp(focus.TopLine + focus.CursorRow, 0, last);
    const std::size_t i = store.OwningLine(static_cast<std::size_t>(position));
    store.RemoveLineAt(i);
    while (i + 1 < store.Count() && store.Kind(i) == lists::LineKind::Continuation)
        store.RemoveLineAt(i);
    const int newLast = static_cast<int>(store.Count()) - 1;
    if (position < newLast)
        return focus;
    // The last line may now lie above the view's top: it becomes the top.
    if (newLast < focus.TopLine)
        return {newLast, 0};
    return {focus.TopLine, newLast - focus.TopLine};
}

void InsertLine(FileListWindow& window)
{
    lists::LineStore& store = window.View->Store;
    const auto line = static_cast<std::size_t>(window.View->CurrentLine());
    if (!store.InsertLineAt(std::min(line, store.Count()), {}, lists::LineKind::Comment)) {
        ui::ShowWarning(window.GetProgram(), "The list cannot hold more than " +
                                                 ui::GroupDigits(lists::LineStore::MaxLines) +
                                                 " lines. No line is inserted.");
        return;
    }
    window.SetModified();
    window.View->Refresh();
}

void DeleteLine(FileListWindow& window)
{
    FileListView& view = *window.View;
    const ListFocus after = DeleteOwningBlock(view.Store, {view.TopLine(), view.CursorRow()});
    if (after.TopLine != view.TopLine())
        view.ScrollToLine(after.TopLine);
    // The scroller may not reach the asked top: keep the cursor on the line.
    const int line = after.TopLine + after.CursorRow;
    view.SetCursorRow(line - view.TopLine());
    window.SetModified();
    view.Refresh();
}

}  // namespace filelist
