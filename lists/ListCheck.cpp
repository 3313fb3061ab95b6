#include "lists/ListCheck.h"

#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"
#include "platform/Files.h"

namespace lists {

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory)
{
    ListCheckResult result;
    // As Find new and Mark non-existing, an unreadable directory is never
    // taken for an empty one.
    const std::string directoryProblem = platform::DirectoryProblem(fileDirectory);
    if (!directoryProblem.empty()) {
        result.Error = "the file directory " + std::string(fileDirectory) + " cannot be read: " + directoryProblem;
        return result;
    }
    LineStore store;
    const LoadResult loaded = LoadList(store, listPath, fileDirectory);
    if (loaded.Unreadable)
        result.Error = "the list " + std::string(listPath) + " cannot be read: " + loaded.Problem;
    else if (loaded.TooLong)
        result.Error = "the list " + std::string(listPath) + " has more lines than the editor holds";
    else if (loaded.LineTooLong)
        result.Error = "the list " + std::string(listPath) + " holds a line too long for a list";
    else if (loaded.ReadFailed)
        result.Error = "the list " + std::string(listPath) + " could not be read whole";
    if (result.Failed())
        return result;
    // A list not written yet is an empty one, as the editor opens it.
    if (!loaded.Opened)
        store.Clear();

    // What Mark non-existing would mark and Find new would add.
    DirectoryFiles files(fileDirectory);
    const std::optional<std::vector<std::size_t>> missing = LinesWithoutFile(store, files);
    if (!missing) {
        result.Error = "the file directory " + std::string(fileDirectory) + " cannot be read";
        return result;
    }
    for (const std::size_t line : *missing) {
        if (store.Kind(line) == LineKind::FileEntry)
            result.Missing.emplace_back(RowName(store.Text(line)));
    }
    for (std::string& name : UnlistedNames(store, files)) {
        if (IsAreaFile(name, fileDirectory, listPath))
            result.New.push_back(std::move(name));
    }
    return result;
}

}  // namespace lists
