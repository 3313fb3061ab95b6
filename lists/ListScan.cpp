#include "lists/ListScan.h"

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "platform/DosPath.h"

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
        const std::size_t line = open.TakeFirst(file.Name, [&closed](std::size_t i) { return closed[i]; });
        if (line == OpenLineIndex::NoLine)
            continue;
        for (std::size_t i = line; i < store.EntryBlockEnd(line); ++i)
            closed[i] = true;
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

FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress)
{
    const std::optional<std::vector<DirectoryEntry>> files = ScanDirectory(fileDirectory, progress);
    if (!files)
        return {.Cancelled = true};
    return FindNewFiles(store, *files);
}

int MarkMissing(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress)
{
    const std::optional<std::vector<DirectoryEntry>> files = ScanDirectory(fileDirectory, progress);
    if (!files)
        return -1;
    return MarkMissing(store, *files);
}

}  // namespace filelist
