#include "lists/ListReader.h"

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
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
    // The directory is scanned once, on the first entry, instead of one
    // search per entry: each search would read the directory again whenever
    // the case of a name differs from the disk.
    std::optional<DirectoryIndex> directory;
    return LoadList(store, listPath, [&](std::string_view name) {
        if (!directory)
            directory.emplace(ScanDirectory(fileDirectory));
        return directory->Find(name);
    }, progress);
}

LoadResult LoadList(LineStore& store, std::string_view listPath, const FileLookup& lookup,
                    const LoadProgress& progress)
{
    store.Clear();
    std::optional<platform::TextReader> reader = platform::TextReader::Open(listPath);
    if (!reader) {
        store.AppendLine("Nothing found", LineKind::Comment);
        store.AppendLine("", LineKind::Comment);
        return {};
    }
    ReaderState state = ReaderState::OutsideEntry;
    std::string line;
    while (reader->ReadLine(line, SIZE_MAX)) {
        const ListRow row = BuildListRow(line, state, lookup);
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
    return {.Opened = true};
}

}  // namespace filelist
