#include "lists/ListScan.h"

#include "lists/ListFormat.h"
#include "lists/ListWriter.h"
#include "lists/NameLookUp.h"
#include "lists/NewEntries.h"
#include "platform/DirectoryNames.h"
#include "platform/DosPath.h"
#include "platform/Files.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace lists {

namespace {

// About as many names as the store has entries (the table grows if more).
std::size_t Entries(const LineStore& store)
{
    std::size_t entries = 0;
    for (std::size_t i = 0; i < store.Count(); ++i)
        entries += store.Kind(i) == LineKind::FileEntry ? 1 : 0;
    return entries;
}

// The names of the lines open for matching, and how many lines share each
// name (without regard to case).
struct OpenNames {
    NameTable Table;
    std::vector<std::uint32_t> LineCount;     // by name number
    std::vector<std::uint32_t> NumberOfLine;  // by line, NameTable::None when not open
    // By line, what a walk over the lines needs of them, at one byte a line.
    static constexpr std::uint8_t IsOpenLine = 1, IsContinuation = 2;
    std::vector<std::uint8_t> Flags;

    template <typename IsOpen>
    OpenNames(const LineStore& store, IsOpen isOpen)
        : Table(Entries(store)), NumberOfLine(store.Count(), NameTable::None), Flags(store.Count(), 0)
    {
        // In batches, as BatchedFind does: the names stay in the store.
        struct Named {
            std::size_t Line;
            std::string_view Name;
            std::uint32_t Hash;
        };
        Named batch[LookUpBatch];
        std::size_t count = 0;
        const auto insert = [&] {
            for (std::size_t b = 0; b < count; ++b) {
                const std::uint32_t number = Table.Insert(batch[b].Name, batch[b].Hash);
                if (number == LineCount.size())
                    LineCount.push_back(0);
                ++LineCount[number];
                NumberOfLine[batch[b].Line] = number;
            }
            count = 0;
        };
        for (std::size_t i = 0; i < store.Count(); ++i) {
            const bool open = isOpen(i);
            Flags[i] = static_cast<std::uint8_t>((open ? IsOpenLine : 0) |
                                                 (store.Kind(i) == LineKind::Continuation ? IsContinuation : 0));
            const std::string_view name = RowName(store.Text(i));
            // A name that is no plain file name (a separator in it) never
            // reaches the directory: its file is missing, as the list view
            // shows it, and it takes no file of the directory.
            if (!open || !platform::IsPlainFileName(name))
                continue;
            batch[count] = {i, name, NameTable::HashOf(name)};
            Table.Prefetch(batch[count].Hash);
            if (++count == LookUpBatch)
                insert();
        }
        insert();
    }
};

// A source whose first read tells `progress` the count of names as they
// are read; when progress stops it, the read fails, so that nothing is
// changed. A later read is the source's own, untold.
class NamesWithProgress final : public FileSource {
public:
    NamesWithProgress(FileSource& inner, const ScanProgress& progress) : Inner(inner), Progress(progress) {}
    bool ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit, const ScanProgress&) override
    {
        if (Told)
            return Inner.ReadNamesBeside(prepare, visit, {});
        Told = true;
        const bool readable = Inner.ReadNamesBeside(prepare, visit, [this](std::size_t found) {
            WasStopped = !Progress(found);
            return !WasStopped;
        });
        return readable && !WasStopped;
    }
    std::optional<DirectoryEntry> Describe(std::string_view name) override { return Inner.Describe(name); }
    bool Stopped() const { return WasStopped; }

private:
    FileSource& Inner;
    const ScanProgress& Progress;
    bool Told = false;
    bool WasStopped = false;
};

}  // namespace

std::vector<std::string> UnlistedNames(const LineStore& store, FileSource& files)
{
    return ReadUnlistedNames(store, files).value_or(std::vector<std::string>{});
}

std::optional<std::vector<std::string>> ReadUnlistedNames(const LineStore& store, FileSource& files)
{
    std::vector<std::string> unlisted;
    {
        // Made while the directory is read (prepare, below). A named line
        // never begins with a blank, so every named line is open.
        std::optional<OpenNames> open;
        // Per listed name, how many of its lines no file has taken yet
        // (open->LineCount), and whether more files than lines bear it: one
        // array touched per name, the lines' own counts left alone.
        std::vector<bool> overflowing;
        bool crowded = false;
        const auto use = [&](std::string_view name, std::uint32_t number) {
            std::vector<std::uint32_t>& room = open->LineCount;
            if (number == NameTable::None) {
                unlisted.emplace_back(name);
            } else if (room[number] > 0) {
                --room[number];
            } else {
                overflowing[number] = true;
                crowded = true;
            }
        };
        const auto fetch = [&](std::uint32_t number) { __builtin_prefetch(&open->LineCount[number]); };
        std::optional<BatchedFind<decltype(use), decltype(fetch)>> find;
        const auto prepare = [&] {
            open.emplace(store, [](std::size_t) { return true; });
            overflowing.assign(open->Table.Size(), false);
            find.emplace(open->Table, use, fetch);
        };
        if (!ReadPlainFiles(files, prepare, [&](std::string_view name, std::uint32_t hash) { (*find)(name, hash); }))
            return std::nullopt;  // names read before the read failed would look new
        find->Flush();
        // Where more files than lines share a name (names alike but for
        // case: rare), the first in byte order take the lines and the others
        // are new; only then are the names read a second time.
        if (crowded) {
            std::map<std::uint32_t, std::vector<std::string>> alike;
            ReadPlainFiles(files, {}, [&](std::string_view name, std::uint32_t hash) {
                const std::uint32_t number = open->Table.Find(name, hash);
                if (number != NameTable::None && overflowing[number])
                    alike[number].emplace_back(name);
            });
            // Each such name's lines were all taken (room 0): count them anew.
            std::vector<std::uint32_t> lines(open->Table.Size(), 0);
            for (std::size_t line = 0; line < store.Count(); ++line)
                if (open->NumberOfLine[line] != NameTable::None)
                    ++lines[open->NumberOfLine[line]];
            for (auto& [number, names] : alike) {
                std::sort(names.begin(), names.end());
                for (std::size_t i = lines[number]; i < names.size(); ++i)
                    unlisted.push_back(std::move(names[i]));
            }
        }
    }
    std::sort(unlisted.begin(), unlisted.end());
    return unlisted;
}

FindNewResult FindNewFiles(LineStore& store, FileSource& files, const std::function<bool(std::string_view)>& leaveOut)
{
    std::optional<std::vector<std::string>> unlisted = ReadUnlistedNames(store, files);
    if (!unlisted)
        return {.Unreadable = true};
    const NewEntryPlan plan = PlanNewEntries(std::move(*unlisted), store.Count(), files, leaveOut);
    FindNewResult result;
    for (const std::string& name : plan.Unlistable)
        result.Unlistable.Add(name);
    for (const std::string& name : plan.NoRoom)
        result.NoRoom.Add(name);
    // Appended in one step, so that the view follows once, not per file.
    std::vector<LineStore::NewLine> added;
    added.reserve(plan.Files.size());
    for (const DirectoryEntry& file : plan.Files)
        added.push_back({NoDescriptionRow(file), LineKind::FileEntry});
    result.Added = static_cast<int>(added.size());
    store.InsertLinesAt(store.AppendPosition(), std::move(added));
    return result;
}

std::optional<std::vector<std::size_t>> LinesWithoutFile(const LineStore& store, FileSource& files)
{
    const auto isOpen = [&store](std::size_t i) { return store.Kind(i) != LineKind::Comment; };
    // Made while the directory is read (prepare, below).
    std::optional<OpenNames> open;
    // Which listed names a file bears. Files that cannot be read mark
    // nothing: they would look like none.
    std::vector<bool> present;
    {
        const auto use = [&](std::string_view, std::uint32_t number) {
            if (number != NameTable::None)
                present[number] = true;
        };
        std::optional<BatchedFind<decltype(use)>> find;
        const auto prepare = [&] {
            open.emplace(store, isOpen);
            present.assign(open->Table.Size(), false);
            find.emplace(open->Table, use);
        };
        if (!ReadPlainFiles(files, prepare, [&](std::string_view name, std::uint32_t hash) { (*find)(name, hash); }))
            return std::nullopt;
    }
    // Every entry of an existing file stays, however often it is listed:
    // its line and the Continuation lines below it (LineStore::EntryBlockEnd)
    // are closed. One pass: a line is closed when it names an existing file,
    // or is a Continuation below a closed line.
    std::vector<std::size_t> lines;
    bool closed = false;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::uint32_t number = open->NumberOfLine[i];
        const std::uint8_t flags = open->Flags[i];
        if (number != NameTable::None && present[number])
            closed = true;
        else if ((flags & OpenNames::IsContinuation) == 0)
            closed = false;
        if ((flags & OpenNames::IsOpenLine) != 0 && !closed)
            lines.push_back(i);
    }
    return lines;
}

int MarkMissing(LineStore& store, FileSource& files)
{
    const std::optional<std::vector<std::size_t>> lines = LinesWithoutFile(store, files);
    if (!lines)
        return 0;
    int marked = 0;
    for (const std::size_t i : *lines) {
        if (!store.IsMarked(i)) {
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

bool AreaFileFilter::Admits(std::string_view name)
{
    // As OwnFileOfListIn tells the list's own files, by name first.
    if (platform::IsTempFileName(name))
        return false;
    const auto liesHere = [this](std::string_view path) {
        return !path.empty() && platform::LiesInDirectory(path, FileDirectory);
    };
    if (ListOwnFileKind(name, ListPath) != ListOwnFile::None) {
        if (!ListHere)
            ListHere = liesHere(ListPath);
        if (*ListHere)
            return false;
    }
    if (!Linked)
        Linked = platform::LinkTargetOf(ListPath);
    if (!*Linked || ListOwnFileKind(name, **Linked) == ListOwnFile::None)
        return true;
    if (!LinkedHere)
        LinkedHere = liesHere(**Linked);
    return !*LinkedHere;
}

FindNewResult FindNewFiles(LineStore& store, std::string_view fileDirectory, std::string_view listPath,
                           const ScanProgress& progress)
{
    DirectoryFiles directory(fileDirectory);
    NamesWithProgress files(directory, progress);
    AreaFileFilter areaFiles(fileDirectory, listPath);
    FindNewResult result = FindNewFiles(store, progress ? static_cast<FileSource&>(files) : directory,
                                        [&](std::string_view name) { return !areaFiles.Admits(name); });
    result.Cancelled = files.Stopped();
    return result;
}

std::optional<std::vector<std::size_t>> LinesWithoutFile(const LineStore& store, std::string_view fileDirectory,
                                                         const ScanProgress& progress, bool& stopped)
{
    DirectoryFiles directory(fileDirectory);
    NamesWithProgress files(directory, progress);
    std::optional<std::vector<std::size_t>> lines =
        LinesWithoutFile(store, progress ? static_cast<FileSource&>(files) : directory);
    stopped = files.Stopped();
    return lines;
}

int MarkMissing(LineStore& store, std::string_view fileDirectory, const ScanProgress& progress)
{
    DirectoryFiles directory(fileDirectory);
    NamesWithProgress files(directory, progress);
    const int marked = MarkMissing(store, progress ? static_cast<FileSource&>(files) : directory);
    return files.Stopped() ? -1 : marked;
}

}  // namespace lists
