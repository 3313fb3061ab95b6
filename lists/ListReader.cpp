#include "lists/ListReader.h"

#include "lists/ListFormat.h"
#include "platform/DirectoryNames.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lists {

namespace {

// More than a line can grow by when it is written back: a name padded to
// its field and a counter put in.
constexpr std::size_t WrittenLineGrowth = 64;

// Rows go into the store this many at a time, moved, not copied.
constexpr std::size_t RowBatch = LoadProgressLines;

// The names of the directory read between two calls of the progress.
constexpr std::size_t ProgressNames = 256;

LoadResult Refused(LineStore& store, LoadResult result)
{
    store.Clear();
    return result;
}

// Opens the list file and hands each of its lines to `take` with the
// reader's state, refusing what no list window opens: a line longer than
// any list line (or one that would be once written back), more lines than
// the store holds, a read that fails half-way, and a file that is there
// but cannot be read. `take(line, kindOfLine)` gets the kind BuildListRow
// gives; `progress` is told the count of lines read after every
// LoadProgressLines of them. A file that is not there gives a result
// that is not Opened, without a line. `opened` is told the file's size
// before the first line.
template <typename Take, typename Opened = void (*)(std::uint64_t)>
LoadResult WalkListLines(
    std::string_view listPath, const LoadProgress& progress, std::size_t& lines, Take take,
    Opened opened = [](std::uint64_t) {})
{
    lines = 0;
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
        return {};
    }
    opened(reader->SizeWhenOpened());
    ReaderState state = ReaderState::OutsideEntry;
    std::string_view line;
    while (reader->ReadLineView(line, MaxListLineLength)) {
        if (reader->LastLineWasCut())
            return {.Opened = true, .LineTooLong = true};
        // A line whose written form (its name field and counter filled in)
        // would be longer than any line read would make the saved list one
        // that no window opens again.
        if (line.size() + WrittenLineGrowth > MaxListLineLength) {
            ReaderState probe = state;
            const ListRow row = BuildListRow(line, probe, nullptr);
            if (WrittenLine(row.Text, row.Kind).size() > MaxListLineLength)
                return {.Opened = true, .LineTooLong = true};
        }
        if (lines == LineStore::MaxLines)
            return {.Opened = true, .TooLong = true};
        take(line, state);
        ++lines;
        if (progress && lines % LoadProgressLines == 0 && !progress(lines))
            return {.Opened = true, .Cancelled = true};
    }
    if (reader->Failed())
        return {.Opened = true, .ReadFailed = true};
    return {.Opened = true};
}

// Reads the rows of the list into the store, each entry with the missing
// mark; `entries` gets the positions of the FileEntry rows.
LoadResult ReadRows(LineStore& store, std::string_view listPath, const LoadProgress& progress,
                    std::vector<std::uint32_t>* entries)
{
    store.Clear();
    std::vector<LineStore::NewLine> batch;
    batch.reserve(RowBatch);
    const auto flush = [&] {
        store.InsertLinesAt(store.Count(), std::move(batch));
        batch.clear();
        batch.reserve(RowBatch);
    };
    std::size_t lines = 0;
    // A batch is as long as the steps of the progress, so the store holds
    // every line read whenever the progress is told.
    static_assert(RowBatch == LoadProgressLines);
    const LoadResult walked = WalkListLines(listPath, progress, lines, [&](std::string_view line, ReaderState& state) {
        ListRow row = BuildListRow(line, state, nullptr);
        if (row.Kind == LineKind::FileEntry && entries != nullptr)
            entries->push_back(static_cast<std::uint32_t>(store.Count() + batch.size()));
        batch.push_back({std::move(row.Text), row.Kind});
        if (batch.size() == RowBatch)
            flush();
    });
    if (!walked.Usable())
        return Refused(store, walked);
    flush();
    if (!walked.Opened) {
        store.AppendLine("Nothing found", LineKind::Comment);
        store.AppendLine("", LineKind::Comment);
        return walked;
    }
    // The closing empty line goes only where there is room for it: a list
    // of exactly the store's capacity opens as it is.
    if ((store.Count() == 0 || !store.Text(store.Count() - 1).empty()) && !store.IsFull())
        store.AppendLine("", LineKind::Comment);
    return walked;
}

// The list as read, its entries shown as unknown when the file directory
// could not be read (`problem` says why).
LoadResult UnknownWhere(LineStore& store, const std::vector<std::uint32_t>& entries, std::string problem)
{
    if (!problem.empty())
        for (const std::uint32_t at : entries)
            store.SetText(at, UnknownRow(store.Text(at)));
    return {.Opened = true, .DirectoryProblem = std::move(problem)};
}

// Writes the date and size of each listed file into its row, from the names
// of one read of the directory and one stat of each file found there: the
// name as written first, then its case variants in byte order, each file
// stated once however often it is listed. Only a name that may be a plain
// file is looked at (a directory or a FIFO of the name is no file of the
// list's), so a stat is made only where the read saw such a name.
class ListedFileLookUp {
public:
    ListedFileLookUp(LineStore& store, const std::vector<std::uint32_t>& entries, const LoadProgress& progress)
        : Store(store), Entries(entries), Progress(progress)
    {
    }

    // False when the progress stopped it.
    bool Run(const std::string& hostDirectory, const platform::DirectoryNameIndex& names)
    {
        const platform::PlainFileDescriber describer(hostDirectory);
        Facts.assign(names.Count(), Unknown);
        std::size_t stated = 0;
        // What each look-up reads is fetched ahead, one step at a time,
        // Distance entries apart (the slot, then the name's record and its
        // memo, then its text), so that the waits for memory of several
        // entries overlap: the index is far larger than the caches.
        struct Pending {
            std::uint32_t Line = 0;
            std::string_view Name;
            std::uint32_t Hash = 0;
        };
        constexpr std::size_t Distance = 4, Ring = 4 * Distance;
        Pending ring[Ring];
        const std::size_t count = Entries.size();
        for (std::size_t i = 0; i < count + 3 * Distance; ++i) {
            if (i < count) {
                Pending& next = ring[i % Ring];
                next.Line = Entries[i];
                next.Name = RowName(Store.Text(next.Line));
                next.Hash = platform::FoldedNameHash(next.Name);
                names.FetchSlot(next.Hash);
            }
            if (i >= Distance && i - Distance < count)
                FetchRecord(names, ring[(i - Distance) % Ring].Hash);
            if (i >= 2 * Distance && i - 2 * Distance < count)
                names.FetchText(ring[(i - 2 * Distance) % Ring].Hash);
            if (i < 3 * Distance)
                continue;
            const Pending& entry = ring[(i - 3 * Distance) % Ring];
            if (platform::IsPlainFileName(entry.Name)) {
                Variants.clear();
                names.ForEachCaseVariant(entry.Name, entry.Hash,
                                         [&](std::size_t number, std::string_view text, platform::NameKind kind) {
                                             if (platform::MayBePlainFile(text, kind))
                                                 Variants.push_back({static_cast<std::uint32_t>(number), text});
                                         });
                if (const std::optional<platform::PlainFileFacts> file = FileOf(entry.Name, describer, stated))
                    PutFileBlock(*Store.MutableText(entry.Line), file->Time, file->Size);
            }
            if (Progress && stated >= NextProgress) {
                NextProgress = stated + LoadProgressLines;
                if (!Progress(Store.Count()))
                    return false;
            }
        }
        return true;
    }

private:
    struct Variant {
        std::uint32_t Number;
        std::string_view Text;
    };

    // The record of the name a hash leads to first, and its memo.
    void FetchRecord(const platform::DirectoryNameIndex& names, std::uint32_t hash) const
    {
        names.FetchRecord(hash);
        if (const std::optional<std::size_t> number = names.HomeNumber(hash))
            __builtin_prefetch(&Facts[*number]);
    }
    static constexpr std::uint32_t Unknown = 0, NoFile = 1;  // else 2 + the place in Found

    std::optional<platform::PlainFileFacts> FileOf(std::string_view name, const platform::PlainFileDescriber& describer,
                                                   std::size_t& stated)
    {
        const auto exact =
            std::find_if(Variants.begin(), Variants.end(), [&](const Variant& v) { return v.Text == name; });
        if (exact != Variants.end())
            if (const auto file = Describe(*exact, describer, stated))
                return file;
        if (Variants.size() > 1)
            std::sort(Variants.begin(), Variants.end(),
                      [](const Variant& a, const Variant& b) { return a.Text < b.Text; });
        for (const Variant& variant : Variants)
            if (const auto file = Describe(variant, describer, stated))
                return file;
        return std::nullopt;
    }

    std::optional<platform::PlainFileFacts> Describe(const Variant& variant,
                                                     const platform::PlainFileDescriber& describer, std::size_t& stated)
    {
        std::uint32_t& known = Facts[variant.Number];
        if (known == Unknown) {
            ++stated;
            const std::optional<platform::PlainFileFacts> file = describer.Describe(variant.Text);
            if (file) {
                known = static_cast<std::uint32_t>(2 + Found.size());
                Found.push_back(*file);
            } else {
                known = NoFile;
            }
        }
        if (known == NoFile)
            return std::nullopt;
        return Found[known - 2];
    }

    LineStore& Store;
    const std::vector<std::uint32_t>& Entries;
    const LoadProgress& Progress;
    std::vector<Variant> Variants;                // of the name looked up now
    std::vector<std::uint32_t> Facts;             // by the number of a name of the read
    std::vector<platform::PlainFileFacts> Found;  // the plain files stated
    std::size_t NextProgress = LoadProgressLines;
};

}  // namespace

LoadResult LoadList(LineStore& store, std::string_view listPath, std::string_view fileDirectory,
                    const LoadProgress& progress)
{
    std::vector<std::uint32_t> entries;
    const LoadResult read = ReadRows(store, listPath, progress, &entries);
    if (!read.Opened || !read.Usable())
        return read;
    std::string directoryProblem = platform::DirectoryProblem(fileDirectory);
    if (entries.empty() || !directoryProblem.empty())
        return UnknownWhere(store, entries, std::move(directoryProblem));
    // Every entry was read as missing; one read of the directory's names
    // then tells which files are there, and only those are looked at. The
    // look-up of the listed files takes as long as the read on a slow disk,
    // and stops as it does.
    bool stopped = false;
    ListedFileLookUp lookUp(store, entries, progress);
    platform::NameReading reading;
    // Told at the first name and then every so many, not for each: a
    // caller's progress (its text, the clock) would cost a large directory's
    // read a fifth more.
    if (progress)
        reading.Progress = [&](std::size_t found) {
            if (found != 1 && found % ProgressNames != 0)
                return true;
            stopped = !progress(store.Count());
            return !stopped;
        };
    reading.Indexed = [&](const std::string& hostDirectory, const platform::DirectoryNameIndex& names) {
        stopped = !lookUp.Run(hostDirectory, names);
    };
    const std::optional<std::string> host = platform::ReadDirectoryNamesWith(fileDirectory, reading);
    if (stopped)
        return Refused(store, {.Opened = true, .Cancelled = true});
    if (!host)  // it could be opened a moment ago, but not read to its end
        return UnknownWhere(store, entries, platform::LastErrorText());
    return {.Opened = true};
}

LoadResult LoadListText(LineStore& store, std::string_view listPath)
{
    return ReadRows(store, listPath, {}, nullptr);
}

LoadResult ReadListNames(ListNames& names, std::string_view listPath)
{
    names.Clear();
    // Room for the names of a list of the usual kind (a name of some 12
    // bytes to a line of 30 to 80), so that they are not moved as they
    // grow; untouched room costs no memory.
    const auto reserve = [&names](std::uint64_t size) {
        names.Lines.reserve(static_cast<std::size_t>(size / 24));
        names.Block.reserve(static_cast<std::size_t>(size / 4));
    };
    bool lastEmpty = false;
    std::size_t lines = 0;
    const LoadResult walked = WalkListLines(
        listPath, {}, lines,
        [&](std::string_view line, ReaderState& state) {
            lastEmpty = line.empty();
            // The name BuildListRow's row begins with (RowName): a FileEntry's
            // name, or the first word of a TAB-led line outside an entry (kept
            // as it is read); every other line begins with a blank or is empty.
            const bool inside = state == ReaderState::InsideEntry;
            if (line.empty()) {
                state = ReaderState::OutsideEntry;
                return;
            }
            const char first = line.front();
            if (first == ' ' || first == '+')
                return;
            std::string_view name;
            bool entry = false;
            if (first == '\t') {
                if (inside)
                    return;
                name = RowName(line);
            } else {
                state = ReaderState::InsideEntry;
                name = line.substr(0, line.find(' '));
                entry = true;
            }
            if (name.empty())
                return;
            names.Lines.push_back(
                {static_cast<std::uint32_t>(names.Block.size()), static_cast<std::uint32_t>(name.size()), entry});
            names.Block.append(name);
        },
        reserve);
    if (!walked.Usable()) {
        names.Clear();
        return walked;
    }
    if (!walked.Opened) {
        // "Nothing found" and an empty line, as the store holds them.
        names.Lines.push_back({0, 7, false});
        names.Block = "Nothing";
        names.LineCount = 2;
        return walked;
    }
    names.LineCount = lines + ((lines == 0 || !lastEmpty) && lines < LineStore::MaxLines ? 1 : 0);
    return walked;
}

}  // namespace lists
