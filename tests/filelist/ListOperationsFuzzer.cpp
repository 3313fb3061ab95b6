// The list operations on a list read into a list window (by the reader, as
// the window reads its list), in the order a script from the fuzzer's bytes
// gives: focus moves, marking, Delete marked lines answered No (the files
// stay), copy and paste, Move marked lines, Insert line, Delete line and
// Search again, sent to the window as the application sends them, and the
// line edits that Edit line makes after its dialogs, through the same
// functions (GatherEntry, EntryRows, ReplaceEntryBlock; a comment gets its
// leading blank back). After every step the store keeps its invariants,
// the step did what its rules say to the lines it touched and left the
// others alone, and the list written out reads back line for line (in
// memory after each step, through the disk at the end), but for lines whose
// kind the file cannot carry (a description line left below a comment, a
// comment inside an entry): those come back as the kind the format gives
// them.
//
// Input: a byte with the clipboard's size, the list (its length in two
// bytes, low first), then the steps, each a byte naming it and the bytes
// it takes (a count; a text led by its length, for a search an empty one
// and three bytes choosing a piece of a line; for an entry edit, a byte of
// choices, the name, the counter and the description).
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/Commands.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/SearchCommand.h"
#include "lists/DirectoryScan.h"
#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListSearch.h"
#include "lists/StringQueue.h"
#include "tests/filelist/ListWindowFixture.h"
#include "tests/lists/ListRoundTrip.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/FuzzSupport.h"
#include "tests/support/TempDir.h"
#include "ui/Event.h"
#include "ui/Keys.h"

namespace {

using filelist::FileListWindow;
using Lines = std::vector<lists::test::Line>;

void Check(bool condition, std::string_view what)
{
    karvo::test::FuzzCheck(condition, "list operations fuzzer", what);
}

constexpr std::size_t MaxSteps = 16;
// What the input lines of the Edit comment, File description (its name)
// and Search dialogs take.
constexpr std::size_t CommentLength = 78;
constexpr std::size_t NameLength = 12;
constexpr std::size_t SearchLength = 60;

// The application, the area with its files and its window, made once for
// the run (each input's list is read into the window as a window reads its
// list); the saved copies go to a scratch directory of their own.
struct Harness {
    // A small screen: the boxes the steps show are drawn cell by cell.
    filelist::tests::ListWindowFixture Fixture{36, 9};
    int Area = Fixture.AddArea("Fuzzed area");
    karvo::test::TempDir Scratch{"karvo-listops-fuzz-", karvo::test::ScratchBase()};
    std::string SavedPath = Scratch.File("SAVED.BBS");
    lists::LineStore Reloaded;
    FileListWindow* Window = nullptr;

    Harness()
    {
        for (const char* name : {"LISTEDIT.ZIP", "readme.txt", "FIXME.TXT", "spacewar.exe", "Rules.txt"})
            Fixture.Dir.Write(name, "a file of the area");
        Fixture.Dir.Write("FILES.BBS", "");
        Window = &Fixture.Open(Area);
    }
};

Harness& Shared()
{
    static Harness harness;
    return harness;
}

// The few ways into the window, in one place.
lists::LineStore& StoreOf(FileListWindow& window)
{
    return window.View().Store();
}

std::size_t CurrentLineOf(FileListWindow& window)
{
    return static_cast<std::size_t>(window.View().CurrentLine());
}

void Press(FileListWindow& window, std::uint16_t key)
{
    ui::Event event = ui::Event::KeyPress(key);
    window.HandleEvent(event);
}

// What every row of the store keeps to: an entry row begins with its name
// and the blank after it, then its date and size (or why they are not
// known) and its counter; a description row with its indent; a comment is
// empty or begins with a blank or a TAB. A row of any kind may be empty:
// the only line of a list loses its text and keeps its kind when it is
// deleted, and stays so when lines come in. "" when all holds.
std::string StoreProblem(const lists::LineStore& store)
{
    if (store.Count() == 0 || store.Count() > lists::LineStore::MaxLines)
        return "the list has no line, or more than the store holds";
    if (!store.Text(store.Count()).empty() || store.IsMarked(store.Count()) ||
        store.Kind(store.Count()) != lists::LineKind::Comment)
        return "the position past the list holds a line";
    for (std::size_t i = 0; i < store.Count(); ++i) {
        const std::string& row = store.Text(i);
        if (row.empty())
            continue;
        switch (store.Kind(i)) {
            case lists::LineKind::FileEntry: {
                const std::string_view name = lists::RowName(row);
                const std::size_t counter = lists::NameFieldWidth(name.size()) + lists::FileBlockWidth;
                if (name.empty() || name.front() == '+' || name.front() == '\t')
                    return "an entry row that does not begin with a name";
                if (row.size() <= counter || row[counter] != '[')
                    return "an entry row without its counter after the date and size";
                break;
            }
            case lists::LineKind::Continuation:
                if (!row.starts_with(std::string(lists::ContinuationIndent, ' ')) &&
                    !row.starts_with(std::string(lists::TabLedIndent, ' ') + "\t"))
                    return "a description row without its indent";
                break;
            case lists::LineKind::Comment:
                if (row.front() != ' ' && row.front() != '\t')
                    return "a comment that would read back as an entry";
                break;
        }
    }
    return {};
}

// Printable text, as an input line takes it, at most `length` bytes.
std::string Typed(std::string text, std::size_t length)
{
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    return text.substr(0, length);
}

// A description as the description editor gives it back: printable text,
// each control byte of the input a line break.
std::string TypedDescription(const std::string& text)
{
    std::string description;
    for (const char c : text)
        description += static_cast<unsigned char>(c) < 0x20 ? std::string("\r\n") : std::string(1, c);
    return description.substr(0, filelist::MaxDescription);
}

// The step's rules, checked against the lines before it.
class Steps {
public:
    Steps(Harness& harness, FileListWindow& window, karvo::test::InputBytes& input)
        : Run(harness), Window(window), Store(StoreOf(window)), Input(input)
    {
    }

    void One()
    {
        const Lines before = lists::test::LinesOf(Store);
        const std::size_t current = CurrentLineOf(Window);
        const std::uint8_t step = Input.Byte() % 16;
        static constexpr const char* Names[] = {
            "down", "up",    "page-down", "page-up", "home-end",    "mark",   "unmark",     "delete",
            "copy", "paste", "move",      "insert",  "delete-line", "search", "edit-entry", "edit-comment"};
        Trace += std::string(Names[step]) + "@" + std::to_string(current) + " ";
        switch (step) {
            case 0: Repeat(ui::kbDown); break;
            case 1: Repeat(ui::kbUp); break;
            case 2: Press(Window, ui::kbPgDn); break;
            case 3: Press(Window, ui::kbPgUp); break;
            case 4: Press(Window, Input.Byte() % 2 == 0 ? ui::kbHome : ui::kbEnd); break;
            case 5: MarkLine(before, current); break;
            case 6: UnmarkAll(before); break;
            case 7: DeleteMarked(before); break;
            case 8: Copy(before); break;
            case 9: Paste(before, current); break;
            case 10: Move(before, current); break;
            case 11: InsertLine(before, current); break;
            case 12: DeleteLine(before, current); break;
            case 13: Search(before, current); break;
            case 14: EditEntry(before, current); break;
            default: EditComment(before, current); break;
        }
        Expect(CurrentLineOf(Window) < Store.Count(), "the focus left the list");
        const std::string problem = StoreProblem(Store);
        Expect(problem.empty(), problem);
        const std::string broken = karvotest::ReadBackInMemory(Store, karvotest::Representable::AsTheyGo);
        Expect(broken.empty(), broken);
    }

    // The steps taken so far, each with the line it started on.
    const std::string& Taken() const { return Trace; }

private:
    void Expect(bool condition, std::string_view what) const
    {
        if (!condition)
            Check(false, std::string(what) + " (steps: " + Trace + ")");
    }

    void Notify(std::uint16_t command) { Run.Fixture.Notify(Window, command); }

    void Repeat(std::uint16_t key)
    {
        for (int n = 1 + Input.Byte() % 8; n > 0; --n)
            Press(Window, key);
    }

    void MarkLine(const Lines& before, std::size_t current)
    {
        // From a description line, its owning line (an entry, or the
        // comment a stray description line follows); an entry's marks go
        // with its description lines.
        Lines expected = before;
        const std::size_t first = Store.OwningLine(current);
        const std::size_t end =
            Store.Kind(first) == lists::LineKind::FileEntry ? Store.EntryBlockEnd(first) : first + 1;
        for (std::size_t i = first; i < end; ++i)
            expected[i].Marked = !expected[i].Marked;
        Notify(commands::cmMarkLine);
        Expect(lists::test::LinesOf(Store) == expected, "Mark line did not turn the marks of the entry alone");
    }

    void UnmarkAll(Lines expected)
    {
        for (lists::test::Line& line : expected)
            line.Marked = false;
        Notify(commands::cmUnmarkAll);
        Expect(lists::test::LinesOf(Store) == expected, "Unmark all did more than clear the marks");
    }

    static Lines Unmarked(const Lines& lines)
    {
        Lines kept;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), [](const auto& l) { return !l.Marked; });
        if (kept.empty())
            kept.push_back({"", lists::LineKind::Comment, false});
        return kept;
    }

    void DeleteMarked(const Lines& before)
    {
        Run.Fixture.Screen.PushKey(ui::kbAltN);  // "also from disk?" No: the lines only
        Notify(commands::cmDeleteMarked);
        Expect(lists::test::LinesOf(Store) == Unmarked(before),
               "Delete marked lines kept a marked line or lost another");
        Expect(Window.IsModified(), "Delete marked lines left the list unchanged to its window");
    }

    // How many of the marked lines the clipboard takes: each costs its
    // length and a length byte (five from 255 bytes on), up to the block.
    std::size_t FittingMarked(const Lines& lines) const
    {
        std::size_t used = 0, fitting = 0;
        for (const lists::test::Line& line : lines) {
            if (!line.Marked)
                continue;
            used += line.Text.size() + (line.Text.size() < 255 ? 1 : 5);
            if (used > Run.Fixture.Clipboard.BlockSize())
                break;
            ++fitting;
        }
        return fitting;
    }

    void Copy(const Lines& before)
    {
        Notify(commands::cmCopyLines);
        Clipboard = FittingMarked(before);
        Expect(lists::test::LinesOf(Store) == before, "Copy changed the list");
    }

    // The lines before `at` and from `at + inserted` on are the lines of
    // `around` (before the insertion), in order.
    void CheckAround(const Lines& around, std::size_t at, std::size_t inserted, std::string_view what)
    {
        const Lines after = lists::test::LinesOf(Store);
        Expect(after.size() == around.size() + inserted, what);
        Expect(std::equal(around.begin(), around.begin() + static_cast<std::ptrdiff_t>(at), after.begin()) &&
                   std::equal(around.begin() + static_cast<std::ptrdiff_t>(at), around.end(),
                              after.begin() + static_cast<std::ptrdiff_t>(at + inserted)),
               what);
    }

    void Paste(const Lines& before, std::size_t current)
    {
        Notify(commands::cmPasteLines);
        CheckAround(before, current, Clipboard, "Paste did not put the copied lines in at the focus alone");
        Clipboard = 0;
        Expect(Window.IsModified(), "Paste left the list unchanged to its window");
    }

    void Move(const Lines& before, std::size_t current)
    {
        const std::size_t marked = std::count_if(before.begin(), before.end(), [](const auto& l) { return l.Marked; });
        const std::size_t fitting = FittingMarked(before);
        const auto markedToCurrent =
            std::count_if(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(current) + 1,
                          [](const auto& l) { return l.Marked; });
        Notify(commands::cmMoveMarked);
        if (fitting < marked) {
            // The copy was made, and stays for a Paste.
            Expect(lists::test::LinesOf(Store) == before, "Move marked lines moved what the clipboard could not hold");
            Clipboard = fitting;
            return;
        }
        // The block lands where the current line stands once the marked
        // lines are gone, rebuilt and unmarked; the clipboard is empty after.
        const Lines rest = Unmarked(before);
        const auto at = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(
            static_cast<std::ptrdiff_t>(current) - markedToCurrent, 0, static_cast<std::ptrdiff_t>(rest.size())));
        CheckAround(rest, at, marked, "Move marked lines did not put the block where the current line stood");
        for (std::size_t i = 0; i < Store.Count(); ++i)
            Expect(!Store.IsMarked(i), "a line stayed marked after Move marked lines");
        Clipboard = 0;
    }

    void InsertLine(const Lines& before, std::size_t current)
    {
        Notify(commands::cmInsertLine);
        CheckAround(before, current, 1, "Insert line did not put one line in at the focus");
        Expect(
            Store.Text(current).empty() && Store.Kind(current) == lists::LineKind::Comment && !Store.IsMarked(current),
            "Insert line put in something other than an empty comment");
    }

    // The owning line goes with the description lines below it, never the
    // list's last line; the only line of a list just loses its text.
    void DeleteLine(const Lines& before, std::size_t current)
    {
        Lines expected = before;
        const std::size_t first = Store.OwningLine(current);
        if (expected.size() == 1) {
            expected[0].Text.clear();
        } else {
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(first));
            while (first + 1 < expected.size() && expected[first].Kind == lists::LineKind::Continuation)
                expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(first));
        }
        Notify(commands::cmDeleteLine);
        Expect(lists::test::LinesOf(Store) == expected, "Delete line did not take away the owning line's block alone");
    }

    // The text a sysop reads on a line: an entry's name and description
    // (not the date and size), any other row whole.
    bool ShowsExactly(std::size_t line, std::string_view text) const
    {
        const std::string_view row = Store.Text(line);
        if (Store.Kind(line) != lists::LineKind::FileEntry)
            return row.find(text) != std::string_view::npos;
        const std::string_view name = lists::RowName(row);
        const std::size_t description = lists::NameFieldWidth(name.size()) + lists::FileBlockWidth;
        return name.find(text) != std::string_view::npos ||
               (row.size() > description && row.substr(description).find(text) != std::string_view::npos);
    }

    // The text searched for is typed, or (an empty text typed) a piece of
    // a line of the list, as a sysop searches for what they saw.
    std::string SearchText()
    {
        const std::string typed = Typed(Input.Counted(), SearchLength);
        if (!typed.empty())
            return typed;
        const std::string& row = Store.Text(Input.Byte() % Store.Count());
        const std::size_t from = row.empty() ? 0 : Input.Byte() % row.size();
        return Typed(row.substr(from, 1 + Input.Byte() % 12), SearchLength);
    }

    void Search(const Lines& before, std::size_t current)
    {
        const std::string text = SearchText();
        if (text.empty())
            return;
        Run.Fixture.App.Histories().Add(filelist::SearchHistory, text);
        std::optional<std::size_t> expected;
        for (std::size_t n = 1; n <= Store.Count() && !expected; ++n) {
            const std::size_t line = (current + n) % Store.Count();
            Expect(!ShowsExactly(line, text) || lists::LineHolds(Store, line, text),
                   "a line that shows the text does not hold it to the search");
            if (lists::LineHolds(Store, line, text))
                expected = line;
        }
        Notify(commands::cmSearchNext);
        Expect(CurrentLineOf(Window) == expected.value_or(current),
               "Search again did not go to the next line holding the text");
        Expect(lists::test::LinesOf(Store) == before, "Search changed the list");
    }

    // Edit line on an entry, after its dialog: the fields gathered from the
    // rows, edited as the input says, the rows made anew under the name the
    // entry keeps (a new name only where a rename could give it).
    void EditEntry(const Lines& before, std::size_t current)
    {
        const std::uint8_t choices = Input.Byte();
        const std::string name = Typed(Input.Counted(), NameLength);
        const std::uint8_t counter = Input.Byte() % 100;
        const std::string description = TypedDescription(Input.Counted());
        const std::size_t first = Store.OwningLine(current);
        if (Store.Kind(first) != lists::LineKind::FileEntry || lists::RowName(Store.Text(first)).empty())
            return;
        const filelist::EntryFields fields = filelist::GatherEntry(Store, first);
        const std::string oldName = fields.Name;
        const std::string wanted = (choices & 1) != 0 ? name : oldName;
        const std::string kept = wanted == oldName || !filelist::IsAcceptableFileName(wanted) ? oldName : wanted;
        const std::uint8_t newCounter = (choices & 2) != 0 ? counter : fields.Counter;
        const std::string text = (choices & 4) != 0 ? description : fields.Description;
        const std::optional<lists::DirectoryEntry> file = lists::LookUpFile(Window.FileDirectory(), kept);
        const std::vector<lists::ListRow> rows = filelist::EntryRows(kept, newCounter, file ? &*file : nullptr, text);
        Lines expected(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(first));
        for (const lists::ListRow& row : rows)
            expected.push_back({row.Text, row.Kind, false});
        expected.insert(expected.end(), before.begin() + static_cast<std::ptrdiff_t>(Store.EntryBlockEnd(first)),
                        before.end());
        Expect(filelist::ReplaceEntryBlock(Store, first, rows), "an edited entry did not fit a list far from full");
        Expect(lists::test::LinesOf(Store) == expected, "the edited entry did not take the place of its block alone");
        // Opened again, the dialog shows what was entered: the last line
        // break of a description that ends in one makes no line.
        const filelist::EntryFields again = filelist::GatherEntry(Store, first);
        std::string shown = text;
        if (shown.ends_with("\r\n"))
            shown.resize(shown.size() - 2);
        Expect(again.Name == kept && again.Counter == newCounter,
               "an edited entry reads back with another name or counter");
        Expect(again.Truncated || again.Description == shown, "an edited entry reads back with another description");
    }

    // Edit line on a comment, after its dialog: the text without its leading
    // blank, edited (or kept, as Cancel keeps it), stored with one blank in
    // front and unmarked.
    void EditComment(const Lines& before, std::size_t current)
    {
        const std::string typed = Typed(Input.Counted(), CommentLength);
        const std::size_t first = Store.OwningLine(current);
        if (Store.Kind(first) == lists::LineKind::FileEntry && !lists::RowName(Store.Text(first)).empty())
            return;
        std::string text = Store.Text(first);
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
        if (text.size() > CommentLength)
            return;
        if (!typed.empty())
            text = typed;
        Store.SetText(first, " " + text);
        Store.SetKind(first, lists::LineKind::Comment);
        Store.SetMark(first, false);
        Lines expected = before;
        expected[first] = {" " + text, lists::LineKind::Comment, false};
        Expect(lists::test::LinesOf(Store) == expected, "an edited comment changed another line");
    }

    Harness& Run;
    FileListWindow& Window;
    lists::LineStore& Store;
    karvo::test::InputBytes& Input;
    std::size_t Clipboard = 0;  // the lines the last Copy put there, until a Paste or Move
    std::string Trace;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Harness& harness = Shared();
    filelist::tests::ListWindowFixture& fixture = harness.Fixture;
    karvo::test::InputBytes input(data, size);
    fixture.Clipboard = lists::StringQueue(512 + 128 * static_cast<std::size_t>(input.Byte()));
    fixture.App.Histories().Clear();
    const std::size_t listLength = input.Byte() | (static_cast<std::size_t>(input.Byte()) << 8);
    fixture.Dir.Write("FILES.BBS", input.Text(listLength));

    FileListWindow& window = *harness.Window;
    if (!lists::LoadList(StoreOf(window), window.ListPath(), window.FileDirectory()).Usable())
        return 0;
    window.View().UpdateRanges();
    window.SetModified(false);
    Press(window, ui::kbHome);
    // The list is drawn once, after the steps, with what they left: the
    // drawing of every step would take most of the run's time.
    Steps steps(harness, window, input);
    ++fixture.Context.DrawSuspension;
    for (std::size_t n = 0; n < MaxSteps && !input.AtEnd(); ++n)
        steps.One();
    --fixture.Context.DrawSuspension;
    window.DrawView();
    fixture.App.Flush();
    const std::string broken = karvotest::SaveAndReload(StoreOf(window), harness.SavedPath, window.FileDirectory(),
                                                        harness.Reloaded, karvotest::Representable::AsTheyGo);
    Check(broken.empty(), broken + " (steps: " + steps.Taken() + ")");
    // What the input left in the run's objects goes with it: memory kept
    // past an input looks like a leak to the fuzzer, which then looks for one.
    harness.Reloaded.Clear();
    fixture.App.Histories().Clear();
    fixture.Clipboard = lists::StringQueue(fixture.Clipboard.BlockSize());
    StoreOf(window).Clear();
    return 0;
}
