#include "lists/ListScan.h"

#include "lists/ListFormat.h"

#include <algorithm>
#include <map>
#include <string>

namespace filelist {

namespace {

std::size_t NamedLines(const LineStore& store)
{
    std::size_t named = 0;
    for (std::size_t i = 0; i < store.Count(); ++i)
        named += RowName(store.Text(i)).empty() ? 0 : 1;
    return named;
}

// The names of the lines open for matching, and how many lines share each
// name (without regard to case).
struct OpenNames {
    NameTable Table;
    std::vector<std::uint32_t> LineCount;     // by name number
    std::vector<std::uint32_t> NumberOfLine;  // by line, NameTable::None when not open

    template <typename IsOpen>
    OpenNames(const LineStore& store, IsOpen isOpen)
        : Table(NamedLines(store)), NumberOfLine(store.Count(), NameTable::None)
    {
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const std::string_view name = RowName(store.Text(i));
            if (name.empty() || !isOpen(i))
                continue;
            const std::uint32_t number = Table.Insert(name);
            if (number == LineCount.size())
                LineCount.push_back(0);
            ++LineCount[number];
            NumberOfLine[i] = number;
        }
    }
};

// Reads the files' names once; files whose kind the read could not tell
// are described, so that only plain files are counted.
template <typename Visit>
bool ReadPlainFiles(FileSource& files, Visit visit)
{
    std::vector<std::string> unsure;
    if (!files.ReadNames([&](std::string_view name, bool certain) {
            if (certain)
                visit(name);
            else
                unsure.emplace_back(name);
        }))
        return false;
    for (const std::string& name : unsure)
        if (files.Describe(name))
            visit(name);
    return true;
}

}  // namespace

FindNewResult FindNewFiles(LineStore& store, FileSource& files)
{
    FindNewResult result;
    std::vector<std::string> unlisted;
    {
        // A named line never begins with a blank, so every named line is open.
        OpenNames open(store, [](std::size_t) { return true; });
        // Per listed name, how many files bear it.
        std::vector<std::uint32_t> seen(open.Table.Size(), 0);
        bool crowded = false;
        ReadPlainFiles(files, [&](std::string_view name) {
            const std::uint32_t number = open.Table.Find(name);
            if (number == NameTable::None)
                unlisted.emplace_back(name);
            else if (++seen[number] > open.LineCount[number])
                crowded = true;
        });
        // Where more files than lines share a name (names alike but for
        // case: rare), the first in byte order take the lines and the others
        // are new; only then are the names read a second time.
        if (crowded) {
            std::map<std::uint32_t, std::vector<std::string>> alike;
            ReadPlainFiles(files, [&](std::string_view name) {
                const std::uint32_t number = open.Table.Find(name);
                if (number != NameTable::None && seen[number] > open.LineCount[number])
                    alike[number].emplace_back(name);
            });
            for (auto& [number, names] : alike) {
                std::sort(names.begin(), names.end());
                for (std::size_t i = open.LineCount[number]; i < names.size(); ++i)
                    unlisted.push_back(std::move(names[i]));
            }
        }
    }
    std::sort(unlisted.begin(), unlisted.end());
    // Appended in one step, so that the view follows once, not per file.
    std::vector<LineStore::NewLine> added;
    for (const std::string& name : unlisted) {
        if (!CanStandInListLine(name)) {
            ++result.Unlistable;
            continue;
        }
        if (!store.HasRoomFor(added.size() + 1)) {
            ++result.NoRoom;
            continue;
        }
        const std::optional<DirectoryEntry> file = files.Describe(name);
        if (!file)
            continue;   // gone since the names were read
        added.push_back({NoDescriptionRow(*file), LineKind::FileEntry});
    }
    result.Added = static_cast<int>(added.size());
    store.InsertLinesAt(store.Count(), std::move(added));
    return result;
}

int MarkMissing(LineStore& store, FileSource& files)
{
    const auto isOpen = [&store](std::size_t i) { return store.Kind(i) != LineKind::Comment; };
    OpenNames open(store, isOpen);
    // How many files there are of each listed name: that many of its lines
    // (the first ones) stand for a file that exists.
    std::vector<std::uint32_t> present(open.Table.Size(), 0);
    ReadPlainFiles(files, [&](std::string_view name) {
        const std::uint32_t number = open.Table.Find(name);
        if (number != NameTable::None)
            ++present[number];
    });
    std::vector<bool> closed(store.Count(), false);
    for (std::size_t line = 0; line < store.Count(); ++line) {
        const std::uint32_t number = open.NumberOfLine[line];
        if (number == NameTable::None || present[number] == 0)
            continue;
        --present[number];
        for (std::size_t i = line; i < store.EntryBlockEnd(line); ++i)
            closed[i] = true;
    }
    int marked = 0;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (isOpen(i) && !closed[i] && !store.IsMarked(i)) {
            store.SetMark(i, true);
            ++marked;
        }
    }
    return marked;
}

FindNewResult FindNewFiles(LineStore& store, const std::vector<DirectoryEntry>& files)
{
    GivenFiles given(files);
    return FindNewFiles(store, given);
}

int MarkMissing(LineStore& store, const std::vector<DirectoryEntry>& files)
{
    GivenFiles given(files);
    return MarkMissing(store, given);
}

FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory)
{
    DirectoryFiles files(fileDirectory);
    return FindNewFiles(store, files);
}

int MarkMissing(LineStore& store, std::string_view fileDirectory)
{
    DirectoryFiles files(fileDirectory);
    return MarkMissing(store, files);
}

}  // namespace filelist
