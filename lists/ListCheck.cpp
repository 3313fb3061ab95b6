#include "lists/ListCheck.h"

#include <algorithm>

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"

namespace lists {

namespace {

std::string LoadProblem(const LoadResult& loaded, std::string_view listPath)
{
    const std::string list = "the list " + std::string(listPath);
    if (loaded.Unreadable)
        return list + " cannot be read: " + loaded.Problem;
    if (loaded.TooLong)
        return list + " has more lines than the editor holds";
    if (loaded.LineTooLong)
        return list + " holds a line too long for a list";
    if (loaded.ReadFailed)
        return list + " could not be read whole";
    return {};
}

}  // namespace

std::optional<std::vector<std::string>> AreaFileNames(std::string_view fileDirectory, std::string_view listPath)
{
    DirectoryFiles files(fileDirectory);
    std::vector<std::string> names, unsure;
    const bool read = files.ReadNames([&](std::string_view name, bool certain, std::uint32_t) {
        if (IsAreaFile(name, fileDirectory, listPath))
            (certain ? names : unsure).emplace_back(name);
    });
    if (!read)
        return std::nullopt;
    for (std::string& name : unsure) {
        if (files.Describe(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

AreaScan ScanArea(std::string_view listPath, std::string_view fileDirectory, ScanNames names)
{
    AreaScan scan;
    const std::string unreadableDirectory = "the file directory " + std::string(fileDirectory) + " cannot be read";
    if (const std::string problem = platform::DirectoryProblem(fileDirectory); !problem.empty()) {
        scan.Error = unreadableDirectory + ": " + problem;
        return scan;
    }
    scan.Stamp = platform::StampOf(listPath);
    const LoadResult loaded = LoadList(scan.Store, listPath, fileDirectory);
    scan.Error = LoadProblem(loaded, listPath);
    if (scan.Failed())
        return scan;
    scan.ListExists = loaded.Opened;
    // A list not written yet is an empty one, as the editor opens it.
    if (!loaded.Opened)
        scan.Store.Clear();

    DirectoryFiles files(fileDirectory);
    const std::optional<std::vector<std::size_t>> missing = LinesWithoutFile(scan.Store, files);
    if (!missing) {
        scan.Error = unreadableDirectory;
        return scan;
    }
    for (const std::size_t line : *missing) {
        if (scan.Store.Kind(line) == LineKind::FileEntry)
            scan.Missing.emplace_back(RowName(scan.Store.Text(line)));
    }
    scan.New = PlanNewEntries(scan.Store, files,
                              [&](std::string_view name) { return !IsAreaFile(name, fileDirectory, listPath); });
    if (names == ScanNames::Keep) {
        std::optional<std::vector<std::string>> found = AreaFileNames(fileDirectory, listPath);
        if (!found)
            scan.Error = unreadableDirectory;
        else
            scan.Files = std::move(*found);
    }
    return scan;
}

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory)
{
    AreaScan scan = ScanArea(listPath, fileDirectory);
    ListCheckResult result;
    result.Error = std::move(scan.Error);
    if (result.Failed())
        return result;
    result.Missing = std::move(scan.Missing);
    for (const DirectoryEntry& file : scan.New.Files)
        result.New.push_back(file.Name);
    // Files past the store's room are new all the same.
    for (std::string& name : scan.New.NoRoom)
        result.New.push_back(std::move(name));
    std::sort(result.New.begin(), result.New.end());
    result.Unlistable = std::move(scan.New.Unlistable);
    return result;
}

}  // namespace lists
