#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListOpsHarness.h"
#include "NightlyAddNew.h"
#include "commands/Commands.h"
#include "lists/ListCheck.h"
#include "lists/ListWriter.h"
#include "lists/NewEntries.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::AddNewFiles;
using listops::ListOps;
using listops::Summary;
using Lines = std::vector<std::string>;

struct Area {
    ListOps Ops;
    int Index = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    Area()
    {
        Ops.WriteList(Index, "OLD.ZIP An old file\r\n\r\n");
        for (const char* name : {"OLD.ZIP", "NEW1.ZIP", "NEW2.ZIP", "NEW3.ZIP"})
            Ops.Root.Write(std::string("c/FILES/") + name, "x");
    }
    std::string OnDisk() { return Ops.Root.Read("c/LISTS/AREA0.BBS"); }
    // F2's command, delivered as the application does.
    void PressF2(filelist::FileListWindow& window)
    {
        ui::Message(&window, ui::EventKind::Broadcast, commands::cmSaveList, nullptr);
        Ops.App.Flush();
    }
    // The sysop's own change in the window.
    void EditFirstLine(filelist::FileListWindow& window)
    {
        window.ChangeLines(filelist::ListChange::Lines, [](lists::LineStore& store) {
            store.SetText(0, lists::MissingPrefix("OLD.ZIP") + "[00] An old file, edited");
            return true;
        });
    }
};

const char* const Question =
    "3 entries were added to C:\\LISTS\\AREA0.BBS on disk since it was opened "
    "(NEW1.ZIP, NEW2.ZIP and 1 more).";

// The window edited, --add-new run meanwhile, then F2: the question names
// the entries added, and each answer does what it says.
TEST(DiskAdditionsQuestion, F2AfterEntriesWereAddedOnDiskOffersToTakeThemIn)
{
    const struct {
        const char* What;
        std::uint16_t Key;
        bool Saved;
        Lines Window;  // the window's lines afterwards
        bool DiskHasEdit;
        bool DiskHasNew;
    } cases[] = {
        {"take them in", ui::AltKeyFor('t'), true,
         Lines{"E:OLD.ZIP", "E:NEW1.ZIP", "+:and its second line", "E:NEW2.ZIP", "+:and its second line", "E:NEW3.ZIP",
               "+:and its second line", "C:"},
         true, true},
        {"take them in, by Enter on the first button", ui::kbEnter, true,
         Lines{"E:OLD.ZIP", "E:NEW1.ZIP", "+:and its second line", "E:NEW2.ZIP", "+:and its second line", "E:NEW3.ZIP",
               "+:and its second line", "C:"},
         true, true},
        {"overwrite", ui::AltKeyFor('o'), true, Lines{"E:OLD.ZIP", "C:"}, true, false},
        {"cancel", ui::kbEsc, false, Lines{"E:OLD.ZIP", "C:"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Area area;
        filelist::FileListWindow& window = area.Ops.Open(area.Index);
        area.EditFirstLine(window);
        AddNewFiles(area.Ops, area.Index);
        const std::string added = area.OnDisk();

        area.Ops.Answer(c.Key);
        area.PressF2(window);
        EXPECT_TRUE(area.Ops.App.Saw(Question));
        EXPECT_EQ(window.IsModified(), !c.Saved);
        EXPECT_EQ(Summary(window.View().Store()), c.Window);
        const std::string disk = area.OnDisk();
        if (!c.Saved) {
            EXPECT_EQ(disk, added);
        }
        EXPECT_EQ(disk.find("An old file, edited") != std::string::npos, c.DiskHasEdit) << disk;
        EXPECT_EQ(disk.find("NEW3.ZIP     [00] About NEW3.ZIP") != std::string::npos, c.DiskHasNew) << disk;
        if (c.DiskHasNew) {
            EXPECT_NE(disk.find("and its second line"), std::string::npos);
        }
    }
}

// The taken-in entries are the window's: the next F2 asks nothing, and
// entries added after that are named since the last save. An entry the
// sysop added by hand meanwhile is not doubled.
TEST(DiskAdditionsQuestion, EntriesTakenInAreNotAskedAboutAgainNorDoubled)
{
    Area area;
    filelist::FileListWindow& window = area.Ops.Open(area.Index);
    window.ChangeLines(filelist::ListChange::Lines, [](lists::LineStore& store) {
        return store.InsertLineAt(store.AppendPosition(), lists::MissingPrefix("new2.zip") + "[00] mine, by hand",
                                  lists::LineKind::FileEntry);
    });
    AddNewFiles(area.Ops, area.Index);
    area.Ops.Answer(ui::AltKeyFor('t'));
    area.PressF2(window);
    EXPECT_TRUE(area.Ops.App.Saw("1 of them is listed here already and not taken twice."));
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:OLD.ZIP", "E:new2.zip", "E:NEW1.ZIP", "+:and its second line",
                                                     "E:NEW3.ZIP", "+:and its second line", "C:"}));
    const std::string disk = area.OnDisk();
    EXPECT_EQ(disk.find("NEW2.ZIP"), std::string::npos) << disk;
    EXPECT_NE(disk.find("mine, by hand"), std::string::npos) << disk;

    const std::size_t boxes = area.Ops.App.BoxTexts.size();
    area.EditFirstLine(window);
    area.PressF2(window);
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(area.Ops.App.BoxTexts.size(), boxes);

    area.Ops.Root.Write("c/FILES/NEW4.ZIP", "x");
    AddNewFiles(area.Ops, area.Index);
    area.EditFirstLine(window);
    area.Ops.Answer(ui::kbEsc);
    area.PressF2(window);
    EXPECT_TRUE(
        area.Ops.App.Saw("1 entry was added to C:\\LISTS\\AREA0.BBS on disk since it was last saved (NEW4.ZIP)."));
}

// A list changed on disk in any other way is asked about as before:
// overwrite or keep, nothing to take in.
TEST(DiskAdditionsQuestion, AListChangedOtherwiseOnDiskOffersOnlyToOverwrite)
{
    Area area;
    filelist::FileListWindow& window = area.Ops.Open(area.Index);
    area.EditFirstLine(window);
    area.Ops.WriteList(area.Index, "OLD.ZIP Described anew by someone else\r\nNEW1.ZIP new\r\n\r\n");
    area.Ops.Answer(ui::kbAltN);
    area.PressF2(window);
    EXPECT_TRUE(area.Ops.App.Saw("C:\\LISTS\\AREA0.BBS has been changed on disk since it was read. Overwrite it?"));
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(area.OnDisk(), "OLD.ZIP Described anew by someone else\r\nNEW1.ZIP new\r\n\r\n");
    area.Ops.Answer(ui::kbAltY);
    area.PressF2(window);
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(area.OnDisk().find("NEW1.ZIP"), std::string::npos);
}

}  // namespace
