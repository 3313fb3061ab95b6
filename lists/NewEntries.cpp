#include "lists/NewEntries.h"

#include <optional>

#include "lists/DescriptionText.h"
#include "lists/ListFormat.h"
#include "lists/ListScan.h"

namespace lists {

NewEntryPlan PlanNewEntries(const LineStore& store, FileSource& files,
                            const std::function<bool(std::string_view)>& leaveOut)
{
    return PlanNewEntries(UnlistedNames(store, files), store.Count(), files, leaveOut);
}

NewEntryPlan PlanNewEntries(std::vector<std::string> unlisted, std::size_t storeLines, FileSource& files,
                            const std::function<bool(std::string_view)>& leaveOut)
{
    const std::size_t room = storeLines < LineStore::MaxLines ? LineStore::MaxLines - storeLines : 0;
    NewEntryPlan plan;
    for (std::string& name : unlisted) {
        if (leaveOut && leaveOut(name))
            continue;
        if (!CanStandInListLine(name)) {
            plan.Unlistable.push_back(std::move(name));
            continue;
        }
        if (plan.Files.size() + 1 > room) {
            plan.NoRoom.push_back(std::move(name));
            continue;
        }
        if (std::optional<DirectoryEntry> file = files.Describe(name))
            plan.Files.push_back(std::move(*file));
    }
    return plan;
}

std::size_t InsertNewEntries(LineStore& store, const std::vector<NewEntry>& entries)
{
    std::size_t at = store.AppendPosition();
    std::size_t inserted = 0;
    for (const NewEntry& entry : entries) {
        if (!store.InsertLineAt(at, NoDescriptionRow(entry.File), LineKind::FileEntry))
            break;
        ++inserted;
        if (!entry.Description.empty())
            ReplaceDescription(store, at, entry.Description);
        at = store.EntryBlockEnd(at);
    }
    return inserted;
}

}  // namespace lists
