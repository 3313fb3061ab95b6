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
    for (std::size_t position = 0; position < store.Count(); ++position) {
        while (position < store.Count() && store.IsMarked(position)) {
            if (eraseFiles && store.Kind(position) == LineKind::FileEntry)
                EraseFileOf(store.Text(position), erase, result);
            const bool lastLine = store.Count() == 1;
            store.RemoveLineAt(position);
            ++result.Removed;
            if (lastLine) {
                // The store keeps its last line; leave it as a plain empty line.
                store.SetMark(position, false);
                store.SetKind(position, LineKind::Comment);
                return result;
            }
        }
    }
    return result;
}

}  // namespace filelist
