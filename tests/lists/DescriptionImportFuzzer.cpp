// A FILE_ID.DIZ put into a list as Alt-I, Alt-G and --add-new put it: the
// description's text split into lines (DescriptionLinesOf), placed on a
// line of a list the reader loaded (ReplaceDescription), and new entries
// with descriptions of their own inserted where appended lines go
// (InsertNewEntries). The lines keep to the text's line ends and lengths;
// a placement changes only the entry it is for, as the import rules say,
// or nothing; new entries stand in order before the closing empty line; a
// store near its capacity takes exactly what fits; and the list saved and
// read again comes back line for line.
//
// Input: a byte for the most lines taken (odd: the importers' 100), a byte
// that puts the store near its capacity when its high half is all ones
// (its low bits then the lines left), a byte choosing the line the
// description goes on, the list (its length in two bytes, low first), the
// number of new entries and each entry's name and description text (each
// led by its length), and the rest: the description text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/DescriptionText.h"
#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/NewEntries.h"
#include "platform/AsciiText.h"
#include "tests/lists/ListRoundTrip.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/TempDir.h"

namespace {

void Check(bool condition, std::string_view what)
{
    karvo::test::FuzzCheck(condition, "description import fuzzer", what);
}

// A description line is at most what a continuation row takes after its
// indent.
constexpr std::size_t MaxDescriptionLine = 255 - lists::ContinuationIndent;

// The scratch directory of the run, current while it lasts, with the
// area's file directory (a few of the demo's files) in it.
struct Workspace {
    karvo::test::TempDir Directory{"karvo-import-fuzz-", karvo::test::ScratchBase()};
    karvo::test::CurrentDirectoryScope InDirectory{Directory.Path()};
    std::string ListPath = "FILES.BBS";
    std::string SavedPath = "SAVED.BBS";
    std::string FileDirectory = "files\\";
    lists::LineStore Store;
    lists::LineStore Reloaded;
    // A store kept for the run, filled with empty lines up to near its
    // capacity: an input that asks for one puts its list behind them and
    // takes it away again, so that the 200,000 lines are made only once.
    lists::LineStore Full;
    std::size_t FillerLines = 0;

    Workspace()
    {
        for (const char* name : {"files/LISTEDIT.ZIP", "files/TOOLS.ARJ", "files/readme.txt"})
            Directory.Write(name, "file");
    }
};

Workspace& Shared()
{
    static Workspace workspace;
    return workspace;
}

// Takes the list of the input before away from the full store.
void EmptyFull(Workspace& work)
{
    while (work.Full.Count() > work.FillerLines)
        work.Full.RemoveLineAt(work.Full.Count() - 1);
}

// The full store with `room` lines left once the list is behind its filler.
lists::LineStore& FullStoreWith(Workspace& work, const lists::LineStore& list, std::size_t room)
{
    lists::LineStore& full = work.Full;
    EmptyFull(work);
    const std::size_t filler = lists::LineStore::MaxLines - room - list.Count();
    if (full.Count() < filler)
        full.InsertLinesAt(full.Count(), std::vector<lists::LineStore::NewLine>(filler - full.Count()));
    while (full.Count() > filler)
        full.RemoveLineAt(full.Count() - 1);
    work.FillerLines = filler;
    std::vector<lists::LineStore::NewLine> lines;
    for (std::size_t i = 0; i < list.Count(); ++i)
        lines.push_back({list.Text(i), list.Kind(i)});
    full.InsertLinesAt(filler, std::move(lines));
    return full;
}

// The lines of a description's text by its own rules: a line ends at CR LF,
// LF or a lone CR, Ctrl-Z ends the text, a line keeps at most the length a
// description line takes, and at most `maxLines` are taken.
void CheckLinesOf(std::string_view text, std::size_t maxLines, const std::vector<std::string>& lines)
{
    text = text.substr(0, text.find('\x1A'));
    Check(lines.size() <= maxLines, "more description lines than asked for");
    std::size_t at = 0;
    for (const std::string& line : lines) {
        Check(at < text.size(), "a description line past the end of the text");
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        Check(line == text.substr(at, std::min(end - at, MaxDescriptionLine)),
              "a description line is not its text up to the line end");
        at = end;
        if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    Check(lines.size() == maxLines || at >= text.size(), "description lines left out below the limit");
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The lines a description puts into a list: each without the blanks and
// TABs around it, the empty lines before the first and after the last left
// out.
std::vector<std::string> PlacedLines(const std::vector<std::string>& lines)
{
    std::vector<std::string> placed;
    for (const std::string& line : lines)
        placed.emplace_back(Trimmed(line));
    while (!placed.empty() && placed.back().empty())
        placed.pop_back();
    placed.erase(placed.begin(),
                 std::find_if(placed.begin(), placed.end(), [](const std::string& t) { return !t.empty(); }));
    return placed;
}

// The rows an entry row and a description make: the row up to where its
// description starts, then the first line; the others as description lines.
std::vector<lists::test::Line> DescribedRows(const std::string& row, const std::vector<std::string>& placed)
{
    std::string head = row.substr(0, lists::DescriptionStart(row));
    if (!head.empty() && head.back() != ' ')
        head += ' ';
    std::vector<lists::test::Line> rows = {{head + placed.front(), lists::LineKind::FileEntry}};
    for (std::size_t i = 1; i < placed.size(); ++i)
        rows.push_back({std::string(lists::ContinuationIndent, ' ') + placed[i], lists::LineKind::Continuation});
    return rows;
}

// The lines from..to of the store (to cut to its end).
std::vector<lists::test::Line> LinesIn(const lists::LineStore& store, std::size_t from, std::size_t to)
{
    std::vector<lists::test::Line> lines;
    for (std::size_t i = from; i < std::min(to, store.Count()); ++i)
        lines.push_back({store.Text(i), store.Kind(i), store.IsMarked(i)});
    return lines;
}

// The placement on `line` changes that entry alone. Near the capacity only
// the list's own lines are compared (the filler before them is all alike).
void CheckReplace(lists::LineStore& store, std::size_t line, const std::vector<std::string>& lines, std::size_t from)
{
    const std::size_t count = store.Count();
    const std::vector<lists::test::Line> before = LinesIn(store, from, count);
    const std::vector<std::string> placed = PlacedLines(lines);
    const bool fits = !placed.empty() && store.HasRoomFor(placed.size() - 1);
    const bool placeable = fits && store.Kind(line) == lists::LineKind::FileEntry;
    const bool replaced = lists::ReplaceDescription(store, line, lines);
    Check(replaced == placeable, "a description placed where it may not go, or not where it may");
    if (!replaced) {
        Check(LinesIn(store, from, store.Count()) == before, "a description not placed changed the list");
        return;
    }
    const auto entry = before.begin() + static_cast<std::ptrdiff_t>(line - from);
    std::vector<lists::test::Line> expected(before.begin(), entry);
    for (lists::test::Line& row : DescribedRows(entry->Text, placed))
        expected.push_back(std::move(row));
    expected[line - from].Marked = entry->Marked;
    expected.insert(expected.end(), entry + 1, before.end());
    Check(LinesIn(store, from, store.Count()) == expected, "the description did not go onto its entry alone");
}

bool NamedAlready(const std::vector<std::string>& names, std::string_view name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return platform::SameIgnoringAsciiCase(n, name); });
}

// New entries as --add-new makes them: files whose names can head a list
// line and that no line of the list (nor an earlier new entry) names.
std::vector<lists::NewEntry> NewEntriesFrom(karvo::test::InputBytes& input, const lists::LineStore& store)
{
    std::vector<std::string> named;
    for (std::size_t i = 0; i < store.Count(); ++i)
        named.emplace_back(lists::RowName(store.Text(i)));
    std::vector<lists::NewEntry> entries;
    const std::size_t count = input.Byte() % 8;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = input.Counted();
        const std::string text = input.Counted();
        if (!lists::CanStandInListLine(name) || NamedAlready(named, name))
            continue;
        named.push_back(name);
        const std::uint32_t time = (static_cast<std::uint32_t>(0x2100 + i * 0x231) << 16) | (i * 0x421);
        entries.push_back({{name, time, i * 5000}, lists::DescriptionLinesOf(text)});
    }
    return entries;
}

// Where the entries go and what each brings, worked out line by line from
// the room left: an entry row takes one line, its description the others
// when they fit, else it keeps "No description available".
// Near the capacity only the list's own lines are compared.
void CheckInsert(lists::LineStore& store, const std::vector<lists::NewEntry>& entries, std::size_t from)
{
    const std::size_t at = store.AppendPosition();
    const std::vector<lists::test::Line> before = LinesIn(store, from, store.Count());
    std::size_t room = lists::LineStore::MaxLines - store.Count();
    std::vector<lists::test::Line> rows;
    std::size_t expectedCount = 0;
    for (const lists::NewEntry& entry : entries) {
        if (room == 0)
            break;
        --room;
        ++expectedCount;
        const std::string row = lists::NoDescriptionRow(entry.File);
        const std::vector<std::string> placed = PlacedLines(entry.Description);
        if (placed.empty() || placed.size() - 1 > room) {
            rows.push_back({row, lists::LineKind::FileEntry});
            continue;
        }
        room -= placed.size() - 1;
        for (lists::test::Line& line : DescribedRows(row, placed))
            rows.push_back(std::move(line));
    }
    const std::size_t inserted = lists::InsertNewEntries(store, entries);
    Check(inserted == expectedCount, "new entries left out while there was room, or put in without");
    Check(store.Count() <= lists::LineStore::MaxLines, "new entries took the list past its capacity");
    const auto place = before.begin() + static_cast<std::ptrdiff_t>(at - from);
    std::vector<lists::test::Line> expected(before.begin(), place);
    expected.insert(expected.end(), rows.begin(), rows.end());
    expected.insert(expected.end(), place, before.end());
    Check(LinesIn(store, from, store.Count()) == expected, "new entries are not in order before the closing line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& work = Shared();
    karvo::test::InputBytes input(data, size);
    const std::uint8_t linesChoice = input.Byte();
    const std::size_t maxLines = (linesChoice & 1) != 0 ? 100 : linesChoice >> 1;
    const std::uint8_t roomChoice = input.Byte();
    const bool nearCapacity = (roomChoice & 0xF0) == 0xF0;
    const std::uint8_t lineChoice = input.Byte();
    const std::size_t listLength = input.Byte() | (static_cast<std::size_t>(input.Byte()) << 8);
    work.Directory.Write(work.ListPath, input.Text(listLength));

    lists::LineStore& list = work.Store;
    if (!lists::LoadList(list, work.ListPath, work.FileDirectory).Usable())
        return 0;
    // The importers place a description only on an entry that has none;
    // any other line refuses it.
    std::size_t line = lineChoice % list.Count();
    if (list.Kind(line) == lists::LineKind::FileEntry && !lists::LacksDescription(list, line)) {
        const std::vector<std::size_t> lacking = lists::EntriesLackingDescription(list);
        line = lacking.empty() ? list.Count() - 1 : lacking[lineChoice % lacking.size()];
    }
    const std::vector<lists::NewEntry> entries = NewEntriesFrom(input, list);
    const std::string text = input.Rest();
    // Near the capacity the list stands behind empty lines, and only its
    // own lines are compared.
    lists::LineStore& store = nearCapacity ? FullStoreWith(work, list, roomChoice & 0x07) : list;
    const std::size_t first = nearCapacity ? work.FillerLines : 0;

    const std::vector<std::string> lines = lists::DescriptionLinesOf(text, maxLines);
    CheckLinesOf(text, maxLines, lines);
    CheckReplace(store, first + line, lines, first);
    CheckInsert(store, entries, first);
    // A list at its capacity is not saved here: writing 200,000 lines for
    // every input would leave the fuzzer little time for anything else.
    if (!nearCapacity) {
        const std::string broken = karvotest::SaveAndReload(store, work.SavedPath, work.FileDirectory, work.Reloaded,
                                                            karvotest::Representable::Always);
        Check(broken.empty(), broken);
    }
    // Lines kept past the input look like a leak to the fuzzer.
    list.Clear();
    work.Reloaded.Clear();
    EmptyFull(work);
    return 0;
}
