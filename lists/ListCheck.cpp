#include "lists/ListCheck.h"

#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"
#include "lists/ListWriter.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"

#include <filesystem>
#include <optional>

namespace filelist {

namespace {

// The list and its backup may lie among the files they describe; neither is
// a new upload.
std::vector<DirectoryEntry> WithoutListFiles(std::vector<DirectoryEntry> files, std::string_view listPath,
                                             std::string_view fileDirectory)
{
    const auto hostPath = [](const std::string& dosPath) {
        const std::optional<std::string> host = platform::ToHostPath(dosPath);
        return host ? std::filesystem::path(*host).lexically_normal() : std::filesystem::path();
    };
    const std::filesystem::path list = hostPath(std::string(listPath));
    const std::filesystem::path backup = hostPath(BackupName(listPath));
    std::erase_if(files, [&](const DirectoryEntry& file) {
        const std::filesystem::path host = hostPath(std::string(fileDirectory) + file.Name);
        return !host.empty() && (host == list || host == backup);
    });
    return files;
}

}  // namespace

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory)
{
    ListCheckResult result;
    std::vector<DirectoryEntry> files = ScanDirectory(fileDirectory);
    if (files.empty() && platform::LastExtendedError().Code != platform::dosError::FileNotFound) {
        result.Error = "the file directory " + std::string(fileDirectory) + " cannot be read";
        return result;
    }
    const DirectoryIndex directory(WithoutListFiles(std::move(files), listPath, fileDirectory));
    LineStore store;
    const LoadResult loaded =
        LoadList(store, listPath, [&directory](std::string_view name) { return directory.Find(name); });
    // A list not written yet is an empty one (the editor opens it so), but
    // one that is there and cannot be opened is an error.
    if (!loaded.Opened && platform::LastExtendedError().Code != platform::dosError::FileNotFound)
        result.Error = "the list " + std::string(listPath) + " cannot be opened";
    else if (loaded.TooLong)
        result.Error = "the list " + std::string(listPath) + " has more lines than the editor holds";
    else if (loaded.ReadFailed)
        result.Error = "the list " + std::string(listPath) + " could not be read whole";
    if (result.Failed())
        return result;

    if (!loaded.Opened)
        store.Clear();
    for (const std::size_t line : LinesWithoutFile(store, directory.Files())) {
        if (store.Kind(line) == LineKind::FileEntry)
            result.Missing.emplace_back(RowName(store.Text(line)));
    }
    for (const std::size_t file : UnlistedFiles(store, directory.Files()))
        result.New.push_back(directory.Files()[file].Name);
    return result;
}

}  // namespace filelist
