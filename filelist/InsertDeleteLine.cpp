#include "filelist/InsertDeleteLine.h"

#include <algorithm>

#include "ui/MessageBox.h"
#include "ui/MessageText.h"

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

void InsertLine(ListTarget& target)
{
    const auto line = static_cast<std::size_t>(target.CurrentLine());
    const bool inserted = target.ChangeLines(ListChange::Lines, [line](lists::LineStore& store) {
        return store.InsertLineAt(std::min(line, store.Count()), {}, lists::LineKind::Comment);
    });
    if (!inserted)
        ui::ShowWarning(target.Program(), "The list cannot hold more than " +
                                              ui::GroupDigits(lists::LineStore::MaxLines) +
                                              " lines. No line is inserted.");
}

void DeleteLine(ListTarget& target)
{
    target.ChangeLines(ListChange::Lines, [&target](lists::LineStore& store) {
        target.SetFocus(DeleteOwningBlock(store, target.Focus()));
        return true;
    });
}

}  // namespace filelist
