#include <gtest/gtest.h>

#include <string>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "filelist/FindNewCommand.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::ListOps;
using listops::Summary;
using Lines = std::vector<std::string>;

TEST(FindNewCommand, AppendsUnlistedFilesOnceAndNamesThoseItLeftOut)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "foo.zip Listed in lower case\r\n");
    ops.Root.Write("c/FILES/FOO.ZIP", "x");
    ops.Root.Write("c/FILES/NEW.ZIP", std::string(1024, 'n'));
    ops.Root.Write("c/FILES/TWO WORDS.TXT", "y");
    filelist::FileListWindow& window = ops.Open(area);

    ops.Answer(ui::kbEnter);
    ui::Message(&window, ui::EventKind::Broadcast, commands::cmFindNew, nullptr);

    EXPECT_EQ(Summary(window.View->Store), (Lines{"E:foo.zip", "E:NEW.ZIP", "C:"}));
    const std::string& row = window.View->Store.Text(1);
    EXPECT_EQ(row.substr(21), "   2k [00] No description available");
    EXPECT_EQ(row.size(), 56u);
    EXPECT_TRUE(window.Modified);
    EXPECT_TRUE(ops.App.Saw("1 file was not added: their names cannot stand in a list line."));

    window.Modified = false;
    ops.App.Shots.clear();
    filelist::RunFindNew(window);
    EXPECT_EQ(window.View->Store.Count(), 3u);
    EXPECT_FALSE(window.Modified);
}

TEST(FindNewCommand, FillsTheListToItsCapacityAndTellsHowManyFilesDidNotFit)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    std::string list;
    for (std::size_t i = 0; i + 3 < lists::LineStore::MaxLines; ++i)
        list += " comment\r\n";
    ops.WriteList(area, list);  // two lines short of full with the closing empty one
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "D.ZIP", "E.ZIP"})
        ops.Root.Write(std::string("c/FILES/") + name, "x");
    filelist::FileListWindow& window = ops.Open(area);

    ops.Answer(ui::kbEnter);
    filelist::RunFindNew(window);

    EXPECT_EQ(window.View->Store.Count(), lists::LineStore::MaxLines);
    EXPECT_TRUE(window.Modified);
    EXPECT_TRUE(ops.App.Saw("3 files were not added: the list is full (200,000 lines)."));
}

TEST(FindNewCommand, MarkNonExistingMarksMissingEntriesWithTheirLinesOnly)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area,
                  "HERE.ZIP here\r\n+more\r\nGONE.ZIP gone\r\n+its line\r\n\r\n Header\r\nALSO.ZIP also here\r\n");
    ops.Root.Write("c/FILES/HERE.ZIP", "x");
    ops.Root.Write("c/FILES/ALSO.ZIP", "x");
    filelist::FileListWindow& window = ops.Open(area);

    ui::Message(&window, ui::EventKind::Broadcast, commands::cmMarkMissing, nullptr);

    EXPECT_EQ(Summary(window.View->Store),
              (Lines{"E:HERE.ZIP", "+:more", "E*:GONE.ZIP", "+*:its line", "C:", "C:Header", "E:ALSO.ZIP", "C:"}));
    EXPECT_FALSE(window.Modified);
}

TEST(FindNewCommand, EscapeWhileALongListIsReadOpensNoWindowAndChangesNothing)
{
    ListOps ops;
    const int area = ops.AddArea("Big", "C:\\FILES\\", "c/FILES");
    std::string list;
    for (std::size_t i = 0; i < 4 * lists::LoadProgressLines; ++i)
        list += "FILE" + std::to_string(i) + ".ZIP a file\r\n";
    ops.WriteList(area, list);
    // A slow disk: every look at the clock finds a second gone.
    std::uint64_t now = 0;
    ops.App.MilliClock = [&now] { return now += 1000; };
    ops.Screen.PushKey(ui::kbEsc);
    // A key typed meanwhile waits for after the reading; a box would take it.
    ops.Screen.PushKey(ui::kbF2);

    EXPECT_EQ(filelist::OpenListWindow(ops.App, ops.Context, ops.App.GetDesktop().GetExtent(), area), nullptr);
    ui::Event next;
    ops.App.GetEvent(next);
    EXPECT_EQ(next.What, ui::EventKind::KeyDown);
    EXPECT_EQ(next.Key.KeyCode, ui::kbF2);
    EXPECT_TRUE(ops.App.Shots.empty());
    EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), list);
    EXPECT_FALSE(ops.Root.Exists("c/LISTS/AREA0.bak"));
}

}  // namespace
