#include "filelist/MarkCommands.h"

#include "filelist/ListTarget.h"
#include "lists/LineStore.h"

namespace filelist {

void MarkLine(ListTarget& target)
{
    target.ChangeLines(ListChange::Marks, [&target](lists::LineStore& store) {
        if (store.Count() == 0)
            return false;
        std::size_t i = static_cast<std::size_t>(target.CurrentLine());
        if (store.Kind(i) == lists::LineKind::Continuation) {
            // The cursor goes to the owning line, above the view if need be.
            const std::size_t owner = store.OwningLine(i);
            const ListFocus focus = target.Focus();
            target.SetFocus({focus.TopLine, static_cast<int>(owner) - focus.TopLine});
            i = owner;
        }
        const auto toggle = [&](std::size_t line) {
            store.SetMark(line, !store.IsMarked(line));
            target.MoveDown();
        };
        toggle(i);
        if (store.Kind(i) == lists::LineKind::FileEntry) {
            for (std::size_t j = i + 1; j < store.Count() && store.Kind(j) == lists::LineKind::Continuation; ++j)
                toggle(j);
        }
        return true;
    });
}

void UnmarkAll(ListTarget& target)
{
    target.ChangeLines(ListChange::Marks, [](lists::LineStore& store) {
        for (std::size_t i = 0; i < store.Count(); ++i)
            store.SetMark(i, false);
        return true;
    });
}

}  // namespace filelist
