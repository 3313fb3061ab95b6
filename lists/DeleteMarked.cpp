#include "lists/DeleteMarked.h"

#include "lists/ListFormat.h"
#include "platform/DosPath.h"

#include <unordered_set>

namespace lists {

namespace {

constexpr std::size_t FailedNameLength = 12;

void ReportFailure(const std::string& row, DeleteMarkedResult& result)
{
    result.EraseFailed = true;
    result.FailedNames.PutString(std::string_view(row).substr(0, FailedNameLength));
}

// The upper-cased names of the files that unmarked entries still name.
std::unordered_set<std::string> NamesStillListed(const LineStore& store)
{
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (store.Kind(i) == LineKind::FileEntry && !store.IsMarked(i) && !RowName(store.Text(i)).empty())
            names.insert(platform::UpperCaseAscii(RowName(store.Text(i))));
    }
    return names;
}

}  // namespace

DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase,
                                     const ListedFileKeeper& keep)
{
    DeleteMarkedResult result;
    const std::unordered_set<std::string> stillListed =
        eraseFiles ? NamesStillListed(store) : std::unordered_set<std::string>{};
    std::unordered_set<std::string> erased;
    for (std::size_t position = 0; eraseFiles && position < store.Count(); ++position) {
        if (!store.IsMarked(position) || store.Kind(position) != LineKind::FileEntry)
            continue;
        // A copy: the eraser may change the store.
        const std::string row = store.Text(position);
        const std::string name = platform::UpperCaseAscii(RowName(row));
        if (!name.empty() && keep && keep(row)) {
            result.Kept.emplace_back(RowName(row));
            for (std::size_t i = position; i < store.EntryBlockEnd(position); ++i)
                store.SetMark(i, false);
            continue;
        }
        // A row without a name (a cleared line) names no file: handing it
        // on would point the eraser at the directory.
        if (name.empty())
            ReportFailure(row, result);
        else if (!stillListed.contains(name) && !erased.contains(name)) {
            if (erase && erase(row))
                erased.insert(name);
            else
                ReportFailure(row, result);
        }
    }
    // One pass over the store, whatever the number of marked lines.
    result.Removed = static_cast<int>(store.RemoveMarkedLines());
    return result;
}

}  // namespace lists
