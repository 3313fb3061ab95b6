#include "lists/DeleteMarked.h"

#include "lists/ListFormat.h"

namespace filelist {

namespace {

constexpr std::size_t FailedNameLength = 12;

void EraseFileOf(const std::string& row, const ListedFileEraser& erase, DeleteMarkedResult& result)
{
    // A row without a name (a cleared line) names no file: handing it on would
    // point the eraser at the directory itself.
    const bool erased = !RowName(row).empty() && erase && erase(row);
    if (erased)
        return;
    result.EraseFailed = true;
    result.FailedNames.PutString(std::string_view(row).substr(0, FailedNameLength));
}

}  // namespace

DeleteMarkedResult DeleteMarkedLines(LineStore& store, bool eraseFiles, const ListedFileEraser& erase)
{
    DeleteMarkedResult result;
    if (eraseFiles) {
        for (std::size_t position = 0; position < store.Count(); ++position)
            if (store.IsMarked(position) && store.Kind(position) == LineKind::FileEntry)
                EraseFileOf(store.Text(position), erase, result);
    }
    // One pass over the store, whatever the number of marked lines.
    result.Removed = static_cast<int>(store.RemoveMarkedLines());
    return result;
}

}  // namespace filelist
