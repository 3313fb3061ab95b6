#include <gtest/gtest.h>

#include <string>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "filelist/ClipboardCommands.h"
#include "tests/lists/StoreBuilder.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;
namespace t = lists::test;

const std::string Indent(32, ' ');

// Two areas whose directories each hold just their own archive, so an entry carried from one to
// the other is missing there. The first list opens as five lines: the entry, its description line,
// a blank, the comment and a last empty line.
struct TwoAreas {
    TwoAreas()
    {
        First = Ops.AddArea("First", "C:\\ONE\\", "c/ONE");
        Second = Ops.AddArea("Second", "C:\\TWO\\", "c/TWO");
        Ops.WriteList(First, "FOO.ZIP [05] Great game\r\n+ by someone\r\n\r\n Games section\r\n");
        Ops.Root.Write("c/ONE/FOO.ZIP", "x");
        Ops.WriteList(Second, "BAR.ZIP bar\r\n");
        Ops.Root.Write("c/TWO/BAR.ZIP", "x");
    }
    ListOps Ops;
    int First = 0;
    int Second = 0;
};

// A window whose list is exactly the given lines.
filelist::FileListWindow& WindowWith(ListOps& ops, int area, const std::vector<t::Line>& lines)
{
    filelist::FileListWindow& window = ops.Open(area);
    window.View().Store().Clear();
    t::Fill(window.View().Store(), lines);
    window.View().UpdateRanges();
    return window;
}

TEST(ClipboardCommands, CopyInOneWindowPastesRebuiltRowsIntoAnother)
{
    TwoAreas f;
    filelist::FileListWindow& from = f.Ops.Open(f.First);
    MarkLines(from.View().Store(), {0, 1, 3});
    ui::Message(&from, ui::EventKind::Broadcast, commands::cmCopyLines, nullptr);
    EXPECT_FALSE(from.IsModified());
    EXPECT_EQ(from.View().Store().Count(), 5u);

    filelist::FileListWindow& to = f.Ops.Open(f.Second);
    ui::Message(&to, ui::EventKind::Broadcast, commands::cmPasteLines, nullptr);
    // The entry is looked up in this window's directory, where it is missing;
    // the comment follows an entry's line, so the reader takes it as one more
    // description line.
    const lists::LineStore& store = to.View().Store();
    EXPECT_EQ(Summary(store), (Lines{"E:FOO.ZIP", "+:by someone", "+:Games section", "E:BAR.ZIP", "C:"}));
    EXPECT_EQ(store.Text(0), "FOO.ZIP         <MISSING>  [05] Great game");
    EXPECT_EQ(store.Text(1), Indent + "by someone");
    EXPECT_TRUE(to.IsModified());
    EXPECT_EQ(to.View().CurrentLine(), 0);

    filelist::PasteLines(to);  // the first Paste emptied the clipboard
    EXPECT_EQ(store.Count(), 5u);
}

TEST(ClipboardCommands, PastedLinesFollowTheReaderRules)
{
    ListOps ops;
    const int area = ops.AddArea("First", "C:\\ONE\\", "c/ONE");
    ops.Root.Write("c/ONE/FOO.ZIP", std::string(2048, 'x'));
    filelist::FileListWindow& window = WindowWith(ops, area,
                                                  {{Indent + "orphan line", t::Cont, true},
                                                   {"=== Games of the month, twelve of them ===", t::Comment, true},
                                                   {"FOO.ZIP         <MISSING>  [07] now here", t::Entry, true},
                                                   {"", t::Comment, true},
                                                   {"END", t::Comment}});
    filelist::CopyLines(window);
    window.View().SetCursorRow(4);
    filelist::PasteLines(window);

    const lists::LineStore& store = window.View().Store();
    EXPECT_EQ(store.Text(4), Indent + "orphan line");
    EXPECT_EQ(store.Kind(4), lists::LineKind::Comment);
    // A line without a date and size block keeps all of its text.
    EXPECT_EQ(lists::WrittenLine(store.Text(5), store.Kind(5)),
              "===          [00] Games of the month, twelve of them ===");
    EXPECT_EQ(store.Text(6).substr(0, 13), "FOO.ZIP      ");
    EXPECT_EQ(store.Text(6).substr(21), "   3k [07] now here");
    EXPECT_EQ(store.Kind(7), lists::LineKind::Comment);
    EXPECT_EQ(store.Text(8), "END");
}

TEST(ClipboardCommands, CopyThatOverflowsTellsHowManyLinesWentAndPasteStopsThere)
{
    ListOps ops;
    const int area = ops.AddArea("First", "C:\\ONE\\", "c/ONE");
    std::vector<t::Line> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back({" " + std::string(248, 'a') + std::to_string(i % 10), t::Comment, true});
    filelist::FileListWindow& window = WindowWith(ops, area, lines);

    ops.Answer(ui::kbEnter);
    filelist::CopyLines(window);
    EXPECT_TRUE(ops.App.Saw(
        "The clipboard is full: only 127 of 200 marked lines were copied."));  // 32000 bytes hold 127 lines of 251

    filelist::PasteLines(window);
    EXPECT_EQ(window.View().Store().Count(), 327u);
    // A later Copy starts afresh despite the overflow.
    window.View().Store().Clear();
    t::Fill(window.View().Store(), {{" one", t::Comment, true}});
    filelist::CopyLines(window);
    filelist::PasteLines(window);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"C:one", "C*:one"}));
}

TEST(ClipboardCommands, PasteThatWouldPassTheCapacityChangesNothing)
{
    ListOps ops;
    const int area = ops.AddArea("First", "C:\\ONE\\", "c/ONE");
    std::vector<t::Line> lines(lists::LineStore::MaxLines - 1, t::Line{" x", t::Comment});
    lines[0].Marked = lines[1].Marked = true;
    filelist::FileListWindow& window = WindowWith(ops, area, lines);
    filelist::CopyLines(window);

    ops.Answer(ui::kbEnter);
    filelist::PasteLines(window);
    EXPECT_TRUE(ops.App.Saw("Nothing was pasted."));
    EXPECT_EQ(window.View().Store().Count(), lists::LineStore::MaxLines - 1);
    EXPECT_FALSE(window.IsModified());

    // The clipboard kept its lines for a list with room.
    window.View().Store().RemoveLineAt(5);
    filelist::PasteLines(window);
    EXPECT_EQ(window.View().Store().Count(), lists::LineStore::MaxLines);
}

TEST(ClipboardCommands, MoveMarkedPutsTheBlockWhereTheCurrentLineStandsAfterTheDeletion)
{
    struct Case {
        const char* Name;
        std::vector<int> Marked;
        int Cursor;
        Lines After;
        int Current;
    };
    const Case cases[] = {
        {"cursor on a marked line", {1, 2}, 2, {"C*:B", "C*:C", "C:A", "C:D", "C:E"}, 0},
        {"cursor below the block", {1, 2}, 4, {"C:A", "C:D", "C*:B", "C*:C", "C:E"}, 2},
        {"cursor above the block", {3, 4}, 1, {"C:A", "C*:D", "C*:E", "C:B", "C:C"}, 1},
        {"every line marked", {0, 1, 2, 3, 4}, 4, {"C*:A", "C*:B", "C*:C", "C*:D", "C*:E", "C:"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ListOps ops;
        const int area = ops.AddArea("First", "C:\\ONE\\", "c/ONE");
        filelist::FileListWindow& window = WindowWith(
            ops, area,
            {{" A", t::Comment}, {" B", t::Comment}, {" C", t::Comment}, {" D", t::Comment}, {" E", t::Comment}});
        for (int line : c.Marked)
            window.View().Store().SetMark(static_cast<std::size_t>(line), true);
        window.View().SetCursorRow(c.Cursor);
        ui::Message(&window, ui::EventKind::Broadcast, commands::cmMoveMarked, nullptr);
        // Pasted lines come back unmarked; the summary shows the block by its texts.
        Lines after = Summary(window.View().Store());
        for (std::string& line : after)
            line.erase(std::remove(line.begin(), line.end(), '*'), line.end());
        Lines expected = c.After;
        for (std::string& line : expected)
            line.erase(std::remove(line.begin(), line.end(), '*'), line.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(window.View().CurrentLine(), c.Current);
        EXPECT_TRUE(window.IsModified());
    }
}

TEST(ClipboardCommands, MoveMarkedKeepsTheLandingLineInView)
{
    ListOps ops;
    const int area = ops.AddArea("First", "C:\\ONE\\", "c/ONE");
    std::vector<t::Line> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back({" line " + std::to_string(i), t::Comment, i >= 10 && i < 60});
    filelist::FileListWindow& window = WindowWith(ops, area, lines);
    window.View().ScrollToLine(70);
    window.View().SetCursorRow(5);  // line 75; 50 marked lines above it
    filelist::MoveMarkedLines(window);

    const filelist::FileListView& view = window.View();
    EXPECT_EQ(view.CurrentLine(), 25);
    EXPECT_EQ(view.Store().Text(25), " line 10");
    EXPECT_EQ(view.Store().Text(75), " line 75");
    EXPECT_LE(view.TopLine(), 25);
    EXPECT_GT(view.TopLine() + view.Size().Y, 25);
}

}  // namespace
