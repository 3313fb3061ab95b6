#include "lists/ListCheck.h"

#include <algorithm>
#include <bit>
#include <map>

#include "lists/DirectoryScan.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListScan.h"
#include "lists/NameLookUp.h"
#include "platform/AsciiText.h"
#include "platform/DosPath.h"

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

// Why the file directory could not be read, in the words of the report.
std::string DirectoryError(std::string_view fileDirectory)
{
    const std::string unreadable = "the file directory " + std::string(fileDirectory) + " cannot be read";
    const std::string problem = platform::DirectoryProblem(fileDirectory);
    return problem.empty() ? unreadable : unreadable + ": " + problem;
}

// What one read of a directory's files tells of the named lines of a list:
// the entries Mark non-existing would mark and the files Find new would
// look at, as those two commands work them out (LinesWithoutFile,
// UnlistedNames), from one read instead of two.
struct Comparison {
    std::vector<std::string> Missing;   // names of entries whose file is gone, in list order
    std::vector<std::string> Unlisted;  // plain files no line names, in byte order
    std::vector<std::string> Files;     // when asked for: every plain file, in the order read
};

// The distinct names of a list's lines (names alike but for case are one),
// numbered in the order first listed. A slot holds a hash, a number and
// where the list's own copy of the name lies, to which a name read is
// compared: 100,000 names take 4 MB, made quickly, and a look-up touches
// the slot and the name alone, both fetched ahead for a batch of names
// (Prefetch, PrefetchName).
class ListedNameTable {
public:
    static constexpr std::uint32_t None = NameTable::None;
    struct Slot {
        std::uint32_t Hash = 0;
        std::uint32_t Number = 0;  // 1 + the name's number; 0: free
        std::uint32_t Start = 0;   // of the name in the list's block
        std::uint32_t Length = 0;
    };

    // `slots` is the room the table is made in (CheckScratch).
    ListedNameTable(const ListNames& names, std::vector<Slot>& slots) : Names(names), Slots(slots)
    {
        Slots.assign(std::bit_ceil(std::max<std::size_t>(16, names.Lines.size() * 2)), Slot{});
    }
    void Prefetch(std::uint32_t hash) const { __builtin_prefetch(&Slots[hash & (Slots.size() - 1)]); }
    // Once the slot is at hand: the name in the first slot the hash leads to.
    void PrefetchName(std::uint32_t hash) const
    {
        const Slot& slot = Slots[hash & (Slots.size() - 1)];
        if (slot.Number != 0)
            __builtin_prefetch(Names.Block.data() + slot.Start);
    }
    // The number of the name of line `line`, new or known.
    std::uint32_t Insert(std::size_t line, std::uint32_t hash)
    {
        const ListNames::Line& named = Names.Lines[line];
        Slot& slot = Slots[SlotOf(Names.NameOf(named), hash)];
        if (slot.Number == 0)
            slot = {hash, static_cast<std::uint32_t>(++Used), named.Start, named.Length};
        return slot.Number - 1;
    }
    std::uint32_t Find(std::string_view name, std::uint32_t hash) const
    {
        const Slot& slot = Slots[SlotOf(name, hash)];
        return slot.Number == 0 ? None : slot.Number - 1;
    }
    std::size_t Size() const { return Used; }

private:
    std::size_t SlotOf(std::string_view name, std::uint32_t hash) const
    {
        const std::size_t mask = Slots.size() - 1;
        std::size_t at = hash & mask;
        while (Slots[at].Number != 0 && (Slots[at].Hash != hash || Slots[at].Length != name.size() ||
                                         !platform::SameIgnoringAsciiCase(
                                             std::string_view(Names.Block).substr(Slots[at].Start, name.size()), name)))
            at = (at + 1) & mask;
        return at;
    }

    const ListNames& Names;
    std::vector<Slot>& Slots;  // a power of two, at most half used
    std::size_t Used = 0;
};

}  // namespace

// What the comparison of one area works in, kept from area to area.
struct CheckScratch::Kept {
    ListNames Names;
    std::vector<ListedNameTable::Slot> Slots;
    std::vector<std::uint32_t> NumberOfLine;
    std::vector<std::uint32_t> Room;
    std::vector<bool> Present;
    std::vector<bool> Overflowing;
};

CheckScratch::CheckScratch() : Held(std::make_unique<Kept>()) {}
CheckScratch::~CheckScratch() = default;

namespace {

// Compares the named lines of a list with one read of a directory's files.
class NameComparison {
public:
    NameComparison(const ListNames& names, CheckScratch::Kept& room, bool keepFiles)
        : Names(names),
          Table(names, room.Slots),
          KeepFiles(keepFiles),
          NumberOfLine(room.NumberOfLine),
          Room(room.Room),
          Present(room.Present),
          Overflowing(room.Overflowing)
    {
        NumberOfLine.clear();
        Room.clear();
    }

    std::optional<Comparison> Run(FileSource& files)
    {
        const auto use = [this](std::string_view name, std::uint32_t number) { Take(name, number); };
        const auto fetch = [this](std::uint32_t number) { __builtin_prefetch(&Room[number]); };
        std::optional<BatchedFind<decltype(use), decltype(fetch), ListedNameTable>> find;
        const auto prepare = [&] {
            Number();
            find.emplace(Table, use, fetch);
        };
        if (!ReadPlainFiles(files, prepare, [&](std::string_view name, std::uint32_t hash) { (*find)(name, hash); }))
            return std::nullopt;
        find->Flush();
        if (Crowded)
            SettleCrowdedNames(files);
        for (std::size_t i = 0; i < Names.Lines.size(); ++i)
            if (Names.Lines[i].IsEntry && (NumberOfLine[i] == TakesNoFile || !Present[NumberOfLine[i]]))
                Result.Missing.emplace_back(Names.NameOf(Names.Lines[i]));
        std::sort(Result.Unlisted.begin(), Result.Unlisted.end());
        return std::move(Result);
    }

private:
    // Made beside the read (its `prepare`), in batches whose slots are
    // fetched together.
    void Number()
    {
        const std::size_t count = Names.Lines.size();
        NumberOfLine.resize(count);
        std::uint32_t hashes[LookUpBatch];
        for (std::size_t first = 0; first < count; first += LookUpBatch) {
            const std::size_t last = std::min(count, first + LookUpBatch);
            for (std::size_t i = first; i < last; ++i) {
                hashes[i - first] = NameTable::HashOf(Names.NameOf(Names.Lines[i]));
                Table.Prefetch(hashes[i - first]);
            }
            for (std::size_t i = first; i < last; ++i) {
                // A name that is no plain file name (a separator in it)
                // takes no file of the directory: its entry is missing, as
                // the window shows it, and a file of that name is unlisted.
                if (!platform::IsPlainFileName(Names.NameOf(Names.Lines[i]))) {
                    NumberOfLine[i] = TakesNoFile;
                    continue;
                }
                const std::uint32_t number = Table.Insert(i, hashes[i - first]);
                if (number == Room.size())
                    Room.push_back(0);
                ++Room[number];
                NumberOfLine[i] = number;
            }
        }
        Present.assign(Room.size(), false);
        Overflowing.assign(Room.size(), false);
    }

    // Each line accounts for one file: a file whose name's lines are all
    // taken is unlisted, unless names alike but for case are the reason
    // (SettleCrowdedNames).
    void Take(std::string_view name, std::uint32_t number)
    {
        if (KeepFiles)
            Result.Files.emplace_back(name);
        if (number == NameTable::None) {
            Result.Unlisted.emplace_back(name);
            return;
        }
        Present[number] = true;
        if (Room[number] > 0) {
            --Room[number];
        } else {
            Overflowing[number] = true;
            Crowded = true;
        }
    }

    // Where more files than lines share a name (names alike but for case:
    // rare), the first in byte order take the lines and the others are
    // unlisted; only then are the names read a second time.
    void SettleCrowdedNames(FileSource& files)
    {
        std::map<std::uint32_t, std::vector<std::string>> alike;
        ReadPlainFiles(files, {}, [&](std::string_view name, std::uint32_t hash) {
            const std::uint32_t number = Table.Find(name, hash);
            if (number != NameTable::None && Overflowing[number])
                alike[number].emplace_back(name);
        });
        std::vector<std::uint32_t> lines(Room.size(), 0);
        for (const std::uint32_t number : NumberOfLine)
            if (number != TakesNoFile)
                ++lines[number];
        for (auto& [number, names] : alike) {
            std::sort(names.begin(), names.end());
            for (std::size_t i = lines[number]; i < names.size(); ++i)
                Result.Unlisted.push_back(std::move(names[i]));
        }
    }

    const ListNames& Names;
    ListedNameTable Table;
    const bool KeepFiles;
    static constexpr std::uint32_t TakesNoFile = NameTable::None;
    std::vector<std::uint32_t>& NumberOfLine;
    std::vector<std::uint32_t>& Room;  // by number: lines that no file has taken yet
    std::vector<bool>& Present;        // by number: a file bears the name
    std::vector<bool>& Overflowing;    // by number: more files than lines bear it
    bool Crowded = false;
    Comparison Result;
};

std::optional<Comparison> Compare(const ListNames& names, CheckScratch::Kept& room, FileSource& files, bool keepFiles)
{
    return NameComparison(names, room, keepFiles).Run(files);
}

// The names of the store's rows, as ReadListNames gives those of a file.
ListNames NamesOf(const LineStore& store)
{
    ListNames names;
    names.LineCount = store.Count();
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (const std::string_view name = RowName(store.Text(i)); !name.empty()) {
            names.Lines.push_back({static_cast<std::uint32_t>(names.Block.size()),
                                   static_cast<std::uint32_t>(name.size()), store.Kind(i) == LineKind::FileEntry});
            names.Block.append(name);
        }
    }
    return names;
}

}  // namespace

std::optional<std::vector<std::string>> AreaFileNames(std::string_view fileDirectory, std::string_view listPath)
{
    DirectoryFiles files(fileDirectory);
    std::vector<std::string> names, unsure;
    const bool read = files.ReadNames(
        [&](std::string_view name, bool certain, std::uint32_t) { (certain ? names : unsure).emplace_back(name); });
    if (!read)
        return std::nullopt;
    for (std::string& name : unsure) {
        if (files.Describe(name))
            names.push_back(std::move(name));
    }
    AreaFileFilter areaFiles(fileDirectory, listPath);
    std::erase_if(names, [&](const std::string& name) { return !areaFiles.Admits(name); });
    std::sort(names.begin(), names.end());
    return names;
}

AreaScan ScanArea(std::string_view listPath, std::string_view fileDirectory, ScanNames names)
{
    AreaScan scan;
    scan.Stamp = platform::StampOf(listPath);
    // The rows are for adding to the list and saving it, whose lines hold
    // no date or size: the list's files are not looked at one by one.
    const LoadResult loaded = LoadListText(scan.Store, listPath);
    if (const std::string problem = LoadProblem(loaded, listPath); !problem.empty()) {
        // A directory that cannot be read is the first thing to tell.
        const bool readable = platform::DirectoryProblem(fileDirectory).empty();
        scan.Error = readable ? problem : DirectoryError(fileDirectory);
        scan.Store.Clear();
        return scan;
    }
    scan.ListExists = loaded.Opened;
    // A list not written yet is an empty one, as the editor opens it.
    if (!loaded.Opened)
        scan.Store.Clear();

    DirectoryFiles files(fileDirectory);
    CheckScratch scratch;
    const ListNames listed = NamesOf(scan.Store);
    std::optional<Comparison> compared = Compare(listed, scratch.Parts(), files, names == ScanNames::Keep);
    if (!compared) {
        scan.Error = DirectoryError(fileDirectory);
        return scan;
    }
    scan.Missing = std::move(compared->Missing);
    AreaFileFilter areaFiles(fileDirectory, listPath);
    const auto leaveOut = [&](std::string_view name) { return !areaFiles.Admits(name); };
    scan.New = PlanNewEntries(std::move(compared->Unlisted), scan.Store.Count(), files, leaveOut);
    if (names == ScanNames::Keep) {
        std::erase_if(compared->Files, [&](const std::string& name) { return leaveOut(name); });
        std::sort(compared->Files.begin(), compared->Files.end());
        scan.Files = std::move(compared->Files);
    }
    return scan;
}

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory)
{
    CheckScratch scratch;
    return CheckList(listPath, fileDirectory, scratch);
}

ListCheckResult CheckList(std::string_view listPath, std::string_view fileDirectory, CheckScratch& scratch)
{
    ListCheckResult result;
    ListNames& names = scratch.Parts().Names;
    const LoadResult loaded = ReadListNames(names, listPath);
    if (const std::string problem = LoadProblem(loaded, listPath); !problem.empty()) {
        const bool readable = platform::DirectoryProblem(fileDirectory).empty();
        result.Error = readable ? problem : DirectoryError(fileDirectory);
        return result;
    }
    // A list not written yet is an empty one, as the editor opens it.
    if (!loaded.Opened)
        names.Clear();
    // A check reads each area once and opens nothing.
    DirectoryFiles files(fileDirectory, ReadFor::Check);
    std::optional<Comparison> compared = Compare(names, scratch.Parts(), files, false);
    if (!compared) {
        result.Error = DirectoryError(fileDirectory);
        return result;
    }
    result.Missing = std::move(compared->Missing);
    // What Find new would add or leave out for want of room (the new files
    // all the same), and what no list line can name. The report needs the
    // names alone: no file is stated.
    AreaFileFilter areaFiles(fileDirectory, listPath);
    for (std::string& name : compared->Unlisted) {
        if (!areaFiles.Admits(name))
            continue;
        (CanStandInListLine(name) ? result.New : result.Unlistable).push_back(std::move(name));
    }
    return result;
}

}  // namespace lists
