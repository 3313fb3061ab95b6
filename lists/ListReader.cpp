#include "lists/ListReader.h"

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lists {

namespace {

// More than a line can grow by when it is written back: a name padded to
// its field and a counter put in.
constexpr std::size_t WrittenLineGrowth = 64;

LoadResult Refused(LineStore& store, LoadResult result)
{
    store.Clear();
    return result;
}

// The list as read, its entries shown as unknown when the file directory
// could not be read (`problem` says why).
LoadResult UnknownWhere(LineStore& store, const std::vector<std::size_t>& entries, std::string problem)
{
    if (!problem.empty())
        for (const std::size_t at : entries)
            store.SetText(at, UnknownRow(store.Text(at)));
    return {.Opened = true, .DirectoryProblem = std::move(problem)};
}

}  // namespace

LoadResult LoadList(LineStore& store, std::string_view listPath, std::string_view fileDirectory,
                    const LoadProgress& progress)
{
    store.Clear();
    std::optional<platform::TextReader> reader = platform::TextReader::Open(listPath);
    if (!reader) {
        const std::uint16_t code = platform::LastExtendedError().Code;
        const std::string reason = platform::LastErrorText();
        const platform::FileStatus status = platform::StatusOf(listPath);
        // Only a list that is not there is an empty one; anything else that
        // cannot be read must not be replaced by one.
        if (status.Kind != platform::FileKind::Missing ||
            (code != platform::dosError::FileNotFound && code != platform::dosError::PathNotFound)) {
            const bool strange =
                status.Kind != platform::FileKind::Regular && status.Kind != platform::FileKind::Missing;
            return {.Unreadable = true, .Problem = strange ? "it " + platform::NotPlainFileReason(status) : reason};
        }
        store.AppendLine("Nothing found", LineKind::Comment);
        store.AppendLine("", LineKind::Comment);
        return {};
    }
    std::string directoryProblem = platform::DirectoryProblem(fileDirectory);
    // Every entry is read as missing first; one read of the directory's
    // names then tells which files are there, and only those are looked at.
    std::vector<std::size_t> entries;
    ReaderState state = ReaderState::OutsideEntry;
    std::string line;
    while (reader->ReadLine(line, MaxListLineLength)) {
        if (reader->LastLineWasCut())
            return Refused(store, {.Opened = true, .LineTooLong = true});
        ListRow row = BuildListRow(line, state, nullptr);
        // A line whose written form (its name field and counter filled in)
        // would be longer than any line read would make the saved list one
        // that no window opens again.
        if (line.size() + WrittenLineGrowth > MaxListLineLength &&
            WrittenLine(row.Text, row.Kind).size() > MaxListLineLength)
            return Refused(store, {.Opened = true, .LineTooLong = true});
        if (row.Kind == LineKind::FileEntry)
            entries.push_back(store.Count());
        if (!store.AppendLine(row.Text, row.Kind))
            return Refused(store, {.Opened = true, .TooLong = true});
        if (progress && store.Count() % LoadProgressLines == 0 && !progress(store.Count()))
            return Refused(store, {.Opened = true, .Cancelled = true});
    }
    if (reader->Failed())
        return Refused(store, {.Opened = true, .ReadFailed = true});
    // The closing empty line goes only where there is room for it: a list
    // of exactly the store's capacity opens as it is.
    if ((store.Count() == 0 || !store.Text(store.Count() - 1).empty()) && !store.IsFull())
        store.AppendLine("", LineKind::Comment);
    if (entries.empty() || !directoryProblem.empty())
        return UnknownWhere(store, entries, std::move(directoryProblem));
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const std::size_t at : entries)
        names.push_back(RowName(store.Text(at)));
    DirectoryFiles directory(fileDirectory);
    // The look-up of the listed files takes as long as the read on a slow
    // disk, and stops as it does.
    bool stopped = false;
    const ScanProgress lookUpProgress = [&](std::size_t) {
        stopped = !progress(store.Count());
        return !stopped;
    };
    const auto files = FindFiles(directory, names, progress ? lookUpProgress : ScanProgress{});
    if (stopped)
        return Refused(store, {.Opened = true, .Cancelled = true});
    if (!files)  // it could be opened a moment ago, but not read to its end
        return UnknownWhere(store, entries, platform::LastErrorText());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const std::optional<DirectoryEntry>& file = (*files)[i]) {
            std::string row = store.Text(entries[i]);
            PutFileBlock(row, *file);
            store.SetText(entries[i], std::move(row));
        }
    }
    return {.Opened = true};
}

}  // namespace lists
