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

LoadResult LoadList(LineStore& store, std::string_view listPath, std::string_view fileDirectory)
{
    store.Clear();
    std::optional<platform::TextReader> reader = platform::TextReader::Open(listPath);
    if (!reader) {
        store.AppendLine("Nothing found", LineKind::Comment);
        store.AppendLine("", LineKind::Comment);
        return {};
    }
    // Every entry is read as missing first; one read of the directory's
    // names then tells which files are there, and only those are looked at.
    std::vector<std::size_t> entries;
    ReaderState state = ReaderState::OutsideEntry;
    std::string line;
    while (reader->ReadLine(line, MaxListLineLength)) {
        if (reader->LastLineWasCut())
            return Refused(store, {.Opened = true, .LineTooLong = true});
        ListRow row = BuildListRow(line, state, nullptr);
        if (row.Kind == LineKind::FileEntry)
            entries.push_back(store.Count());
        if (!store.AppendLine(row.Text, row.Kind))
            return Refused(store, {.Opened = true, .TooLong = true});
    }
    if (reader->Failed())
        return Refused(store, {.Opened = true, .ReadFailed = true});
    if (store.Count() == 0 || !store.Text(store.Count() - 1).empty()) {
        if (!store.AppendLine("", LineKind::Comment))
            return Refused(store, {.Opened = true, .TooLong = true});
    }
    if (entries.empty())
        return {.Opened = true};
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const std::size_t at : entries)
        names.push_back(RowName(store.Text(at)));
    DirectoryFiles directory(fileDirectory);
    const auto files = FindFiles(directory, names);
    if (!files)
        return {.Opened = true};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const std::optional<DirectoryEntry>& file = (*files)[i]) {
            std::string row = store.Text(entries[i]);
            PutFileBlock(row, *file);
            store.SetText(entries[i], std::move(row));
        }
    }
    return {.Opened = true};
}

}  // namespace filelist
