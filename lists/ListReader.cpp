#include "lists/ListReader.h"

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"

#include <cstdint>
#include <optional>
#include <string>

namespace filelist {

namespace {

LoadResult Refused(LineStore& store, LoadResult result)
{
    store.Clear();
    return result;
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
            const bool strange = status.Kind != platform::FileKind::Regular && status.Kind != platform::FileKind::Missing;
            return {.Unreadable = true, .Problem = strange ? "it " + platform::NotPlainFileReason(status) : reason};
        }
        store.AppendLine("Nothing found", LineKind::Comment);
        store.AppendLine("", LineKind::Comment);
        return {};
    }
    std::string directoryProblem = platform::DirectoryProblem(fileDirectory);
    // The directory is scanned once, on the first entry, instead of one
    // search per entry: each search would read the directory again whenever
    // the case of a name differs from the disk.
    std::optional<DirectoryIndex> directory;
    const FileLookup lookup = [&](std::string_view name) {
        if (!directory)
            directory.emplace(ScanDirectory(fileDirectory));
        return directory->Find(name);
    };
    ReaderState state = ReaderState::OutsideEntry;
    std::string line;
    while (reader->ReadLine(line, MaxListLineBytes + 1)) {
        if (line.size() > MaxListLineBytes)
            return Refused(store, {.Opened = true, .TooLong = true});
        ListRow row = BuildListRow(line, state, lookup);
        if (!directoryProblem.empty() && row.Kind == LineKind::FileEntry)
            row.Text = UnknownRow(row.Text);
        if (!store.AppendLine(row.Text, row.Kind))
            return Refused(store, {.Opened = true, .TooLong = true});
        if (progress && store.Count() % LoadProgressLines == 0 && !progress(store.Count()))
            return Refused(store, {.Opened = true, .Cancelled = true});
    }
    if (reader->Failed())
        return Refused(store, {.Opened = true, .ReadFailed = true});
    if (store.Count() == 0 || !store.Text(store.Count() - 1).empty()) {
        if (!store.AppendLine("", LineKind::Comment))
            return Refused(store, {.Opened = true, .TooLong = true});
    }
    return {.Opened = true, .DirectoryProblem = std::move(directoryProblem)};
}

}  // namespace filelist
