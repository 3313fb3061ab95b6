#include "lists/ListScan.h"

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "lists/ListWriter.h"
#include "platform/DosPath.h"
#include "platform/Files.h"

#include <string>
#include <unordered_map>

namespace filelist {

namespace {

// The lines still open for matching, by upper-cased name, each name's lines
// in list order; `Next` skips the ones already used.
class OpenLineIndex {
public:
    template <typename IsOpen>
    OpenLineIndex(const LineStore& store, IsOpen isOpen)
    {
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const std::string_view name = RowName(store.Text(i));
            if (!name.empty() && isOpen(i))
                lines_[platform::UpperCaseAscii(name)].Positions.push_back(i);
        }
    }

    // The first open line named like the file, or NoLine; `isClosed` says
    // which lines were closed meanwhile by other means.
    template <typename IsClosed>
    std::size_t TakeFirst(std::string_view fileName, IsClosed isClosed)
    {
        const auto found = lines_.find(platform::UpperCaseAscii(fileName));
        if (found == lines_.end())
            return NoLine;
        Lines& lines = found->second;
        while (lines.Next < lines.Positions.size()) {
            const std::size_t position = lines.Positions[lines.Next++];
            if (!isClosed(position))
                return position;
        }
        return NoLine;
    }

    static constexpr std::size_t NoLine = static_cast<std::size_t>(-1);

private:
    struct Lines {
        std::vector<std::size_t> Positions;
        std::size_t Next = 0;
    };
    std::unordered_map<std::string, Lines> lines_;
};

}  // namespace

std::vector<std::size_t> UnlistedFiles(const LineStore& store, const std::vector<DirectoryEntry>& files)
{
    std::vector<std::size_t> unlisted;
    // A named line never begins with a blank, so every named line is open.
    OpenLineIndex open(store, [](std::size_t) { return true; });
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (open.TakeFirst(files[f].Name, [](std::size_t) { return false; }) == OpenLineIndex::NoLine)
            unlisted.push_back(f);
    }
    return unlisted;
}

FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files)
{
    FindNewResult result;
    for (const std::size_t f : UnlistedFiles(store, files)) {
        const DirectoryEntry& file = files[f];
        if (!CanStandInListLine(file.Name))
            ++result.Unlistable;
        else if (!store.AppendLine(NoDescriptionRow(file), LineKind::FileEntry))
            ++result.NoRoom;
        else
            ++result.Added;
    }
    return result;
}

std::vector<std::size_t> LinesWithoutFile(const LineStore& store, const std::vector<DirectoryEntry>& files)
{
    const auto isOpen = [&store](std::size_t i) { return store.Kind(i) != LineKind::Comment; };
    std::vector<bool> closed(store.Count(), false);
    OpenLineIndex open(store, isOpen);
    for (const DirectoryEntry& file : files) {
        // Every entry of an existing file stays, however often it is listed.
        for (;;) {
            const std::size_t line = open.TakeFirst(file.Name, [&closed](std::size_t i) { return closed[i]; });
            if (line == OpenLineIndex::NoLine)
                break;
            for (std::size_t i = line; i < store.EntryBlockEnd(line); ++i)
                closed[i] = true;
        }
    }
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (isOpen(i) && !closed[i])
            lines.push_back(i);
    }
    return lines;
}

int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files)
{
    int marked = 0;
    for (const std::size_t i : LinesWithoutFile(store, files)) {
        if (!store.IsMarked(i)) {
            store.SetMark(i, true);
            ++marked;
        }
    }
    return marked;
}

bool IsListOwnFile(std::string_view name, std::string_view listPath)
{
    if (platform::IsTempFileName(name))
        return true;
    const auto nameOf = [](std::string_view path) {
        const std::size_t cut = path.find_last_of("\\/:");
        return platform::UpperCaseAscii(cut == std::string_view::npos ? path : path.substr(cut + 1));
    };
    const std::string list = nameOf(listPath);
    if (list.empty())
        return false;
    const std::string upper = platform::UpperCaseAscii(name);
    const std::string recover = list + ".RECOVER";
    return upper == list || upper == nameOf(BackupName(listPath)) || upper.compare(0, recover.size(), recover) == 0;
}

std::vector<DirectoryEntry> AreaFiles(std::vector<DirectoryEntry> files, std::string_view fileDirectory,
                                      std::string_view listPath)
{
    const bool listInDirectory =
        !listPath.empty() && platform::SameDirectoryOf(listPath, std::string(fileDirectory) + "x");
    std::erase_if(files, [&](const DirectoryEntry& file) {
        return platform::IsTempFileName(file.Name) || (listInDirectory && IsListOwnFile(file.Name, listPath));
    });
    return files;
}

FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, std::string_view listPath,
                           const ScanProgress& progress)
{
    std::optional<std::vector<DirectoryEntry>> files = ScanDirectory(fileDirectory, progress);
    if (!files)
        return {.Cancelled = true};
    return FindNewFiles(store, AreaFiles(std::move(*files), fileDirectory, listPath));
}

int MarkMissing(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress)
{
    if (!platform::DirectoryProblem(fileDirectory).empty())
        return 0;
    const std::optional<std::vector<DirectoryEntry>> files = ScanDirectory(fileDirectory, progress);
    if (!files)
        return -1;
    return MarkMissing(store, *files);
}

}  // namespace filelist
