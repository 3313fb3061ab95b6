#include <gtest/gtest.h>

#include <string>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "filelist/DeleteMarkedCommand.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;

struct Fixture {
    Fixture()
    {
        Area = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        Ops.WriteList(Area, "FOO.ZIP foo\r\n+more foo\r\nGONE.ZIP gone\r\nBAR.ZIP bar\r\n\r\n");
        Ops.Root.Write("c/FILES/FOO.ZIP", "x");
        Ops.Root.Write("c/FILES/BAR.ZIP", "x");
    }
    filelist::FileListWindow& OpenMarked()
    {
        filelist::FileListWindow& window = Ops.Open(Area);
        MarkLines(window.View().Store(), {0, 1, 2});
        return window;
    }
    ListOps Ops;
    int Area = 0;
};

TEST(DeleteMarkedCommand, YesErasesTheFilesAndListsThoseThatStayedInStrangeFiles)
{
    Fixture f;
    filelist::FileListWindow& window = f.OpenMarked();

    f.Ops.Answer(ui::kbEnter);  // Yes, the default
    f.Ops.Answer(ui::kbEnter);  // the Strange files dialog
    ui::Message(&window, ui::EventKind::Broadcast, commands::cmDeleteMarked, nullptr);

    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:BAR.ZIP", "C:"}));
    // The list on disk names no erased file: it is saved with the erase.
    EXPECT_FALSE(window.IsModified());
    EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA0.BBS"), "BAR.ZIP      [00] bar\r\n\r\n");
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
    EXPECT_TRUE(f.Ops.Root.Exists("c/FILES/BAR.ZIP"));
    ASSERT_EQ(f.Ops.App.Shots.size(), 2u);
    EXPECT_TRUE(f.Ops.App.Saw("Delete the selected files also from disk?"));

    // The dialog is centred on the desktop (rows 1 to 23); its list starts
    // at 3,2 and shows each name behind two blanks, with the row's padding.
    const std::vector<std::string>& strange = f.Ops.App.Shots[1];
    EXPECT_NE(strange[4].find("Strange files"), std::string::npos);
    EXPECT_EQ(strange[6].substr(20, 16), "  GONE.ZIP      ");
    EXPECT_NE(strange[17].find("OK"), std::string::npos);
    EXPECT_NE(strange[17].find("Cancel"), std::string::npos);
}

TEST(DeleteMarkedCommand, NoDeletesOnlyLinesAndCancelNothing)
{
    struct Case {
        std::uint16_t Key;
        Lines After;
        bool Modified;
    };
    const Case cases[] = {
        {ui::kbEsc, {"E*:FOO.ZIP", "+*:more foo", "E*:GONE.ZIP", "E:BAR.ZIP", "C:"}, false},
        {ui::kbAltN, {"E:BAR.ZIP", "C:"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        Fixture f;
        filelist::FileListWindow& window = f.OpenMarked();
        f.Ops.Answer(c.Key);
        filelist::RunDeleteMarked(window, true);
        EXPECT_EQ(Summary(window.View().Store()), c.After);
        EXPECT_EQ(window.IsModified(), c.Modified);
        EXPECT_TRUE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
        EXPECT_EQ(f.Ops.App.Shots.size(), 1u);  // no Strange files dialog
    }
}

TEST(DeleteMarkedCommand, EveryLineMarkedLeavesOneUnmarkedEmptyLine)
{
    Fixture f;
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    MarkLines(window.View().Store(), {0, 1, 2, 3, 4});
    f.Ops.Answer(ui::kbAltN);
    filelist::RunDeleteMarked(window, true);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"C:"}));
    EXPECT_TRUE(window.View().Store().Text(0).empty());
}

}  // namespace
