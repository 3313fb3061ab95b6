#include <gtest/gtest.h>

#include <filesystem>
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

    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:foo.zip", "E:NEW.ZIP", "C:"}));
    const std::string& row = window.View().Store().Text(1);
    EXPECT_EQ(row.substr(21), "   2k [00] No description available");
    EXPECT_EQ(row.size(), 56u);
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(ops.App.Saw("1 file was not added, its name cannot stand in a list line: TWO WORDS.TXT."));

    window.SetModified(false);
    ops.App.Shots.clear();
    filelist::RunFindNew(window);
    EXPECT_EQ(window.View().Store().Count(), 3u);
    EXPECT_FALSE(window.IsModified());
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

    EXPECT_EQ(window.View().Store().Count(), lists::LineStore::MaxLines);
    EXPECT_TRUE(window.IsModified());
    EXPECT_TRUE(ops.App.Saw("3 files were not added, the list is full (200,000 lines): C.ZIP, D.ZIP and E.ZIP."));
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

    EXPECT_EQ(Summary(window.View().Store()),
              (Lines{"E:HERE.ZIP", "+:more", "E*:GONE.ZIP", "+*:its line", "C:", "C:Header", "E:ALSO.ZIP", "C:"}));
    EXPECT_FALSE(window.IsModified());
}

// When every entry would be marked (the directory is missing, or holds
// none of the listed files: an unmounted disk, a retired area) the sysop is
// asked first; Yes marks them, No changes nothing.
TEST(FindNewCommand, MarkNonExistingAsksBeforeItMarksEveryEntry)
{
    const struct {
        const char* Name;
        bool DirectoryThere;
        const char* File;  // a file in the directory, or none
        std::uint16_t Answer;
        const char* Question;  // empty: none is asked
        Lines Marked;
    } cases[] = {
        {"missing, Yes", false, nullptr, ui::kbEnter,
         "None of the 2 listed files is in C:\\CD1\\ (the directory does not exist). Mark them all?",
         Lines{"E*:ONE.ZIP", "+*:more", "C:", "C:Header", "E*:TWO.ZIP", "C:"}},
        {"missing, No", false, nullptr, ui::kbEsc, "None of the 2 listed files is in C:\\CD1\\",
         Lines{"E:ONE.ZIP", "+:more", "C:", "C:Header", "E:TWO.ZIP", "C:"}},
        {"empty, Yes", true, nullptr, ui::kbEnter, "None of the 2 listed files is in C:\\CD1\\. Mark them all?",
         Lines{"E*:ONE.ZIP", "+*:more", "C:", "C:Header", "E*:TWO.ZIP", "C:"}},
        {"none listed, No", true, "OTHER.ZIP", ui::kbEsc, "None of the 2 listed files is in C:\\CD1\\.",
         Lines{"E:ONE.ZIP", "+:more", "C:", "C:Header", "E:TWO.ZIP", "C:"}},
        {"one there", true, "TWO.ZIP", ui::kbEnter, "",
         Lines{"E*:ONE.ZIP", "+*:more", "C:", "C:Header", "E:TWO.ZIP", "C:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListOps ops;
        const int area = ops.AddArea("CD", "C:\\CD1\\", "c/CD1");
        ops.WriteList(area, "ONE.ZIP first\r\n+more\r\n\r\n Header\r\nTWO.ZIP second\r\n");
        if (c.File != nullptr)
            ops.Root.Write(std::string("c/CD1/") + c.File, "x");
        if (!c.DirectoryThere)
            std::filesystem::remove_all(ops.Root / "c/CD1");
        filelist::FileListWindow& window = ops.Open(area);
        ops.App.Shots.clear();
        ops.App.BoxTexts.clear();
        ops.Answer(c.Answer);
        filelist::RunMarkNonExisting(window);
        EXPECT_EQ(Summary(window.View().Store()), c.Marked);
        if (*c.Question != '\0') {
            EXPECT_TRUE(ops.App.Saw(c.Question));
        } else {
            EXPECT_TRUE(ops.App.Shots.empty());
        }
        EXPECT_FALSE(window.IsModified());
    }
}

TEST(FindNewCommand, AMissingDirectoryHasNothingToFindAndAnUnmappedDriveIsRefused)
{
    ListOps ops;
    const int gone = ops.AddArea("Gone", "C:\\GONE\\", "c/GONE");
    ops.WriteList(gone, "ONE.ZIP first\r\n");
    std::filesystem::remove_all(ops.Root / "c/GONE");
    filelist::FileListWindow& window = ops.Open(gone);
    ops.Answer(ui::kbEnter);
    filelist::RunFindNew(window);
    EXPECT_TRUE(ops.App.Saw("The file directory C:\\GONE\\ does not exist: there is nothing to find."));
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:ONE.ZIP", "C:"}));
    EXPECT_FALSE(window.IsModified());

    const int unmapped = ops.AddArea("Unmapped", "E:\\FILES\\", "e/FILES");
    ops.WriteList(unmapped, "ONE.ZIP first\r\n");
    filelist::FileListWindow& other = ops.Open(unmapped);
    for (const bool mark : {true, false}) {
        SCOPED_TRACE(mark ? "Mark non-existing" : "Find new");
        ops.App.BoxTexts.clear();
        ops.Answer(ui::kbEnter);
        if (mark)
            filelist::RunMarkNonExisting(other);
        else
            filelist::RunFindNew(other);
        EXPECT_TRUE(
            ops.App.Saw("the file directory E:\\FILES\\ cannot be read (Invalid drive E: (KARVO_DRIVE_E is "
                        "not set))."));
        EXPECT_EQ(Summary(other.View().Store()), (Lines{"E:ONE.ZIP", "C:"}));
    }
}

// A termination signal stops both commands as Escape would: nothing is
// added, nothing marked, and the program ends next.
TEST(FindNewCommand, ATerminationSignalStopsFindNewAndMarkNonExisting)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "GONE.ZIP gone\r\nHERE.ZIP here\r\n");
    ops.Root.Write("c/FILES/HERE.ZIP", "x");
    ops.Root.Write("c/FILES/NEW.ZIP", "x");
    filelist::FileListWindow& window = ops.Open(area);
    ops.App.PendingSignal = [] { return 15; };
    filelist::RunFindNew(window);
    filelist::RunMarkNonExisting(window);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:GONE.ZIP", "E:HERE.ZIP", "C:"}));
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(ops.App.Shots.empty());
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
