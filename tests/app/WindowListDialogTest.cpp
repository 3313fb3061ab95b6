#include "app/WindowListDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "tests/archiveview/RecordingRunner.h"
#include "tests/support/SnapshotProgram.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using SnapshotProgram = karvo::test::FirstSnapshotProgram;

// List windows in a program without a desktop, over lists that do not
// exist (each window shows an empty list).
struct Desk {
    ui::MemoryScreen Screen{80, 25};
    SnapshotProgram Program{Screen};
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{1000};
    archive::ArchiverList Archivers;
    archivetest::RecordingRunner Runner;
    filelist::ListContext Context{{Numbers, Areas, Clipboard, Archivers}, Runner};

    // The next window, titled `title`: it takes the lowest free number.
    filelist::FileListWindow& Open(std::string title)
    {
        Areas.Add({std::move(title), ".\\", "KARVO-NO-SUCH-DIR\\FILES.BBS"});
        const int area = static_cast<int>(Areas.Count()) - 1;
        return Program.Insert(
            std::make_unique<filelist::FileListWindow>(Program, Context, ui::Rect(0, 0, 20, 5), area));
    }
    // The dialog is 46 by 16, centred on 80 by 25: columns 17 to 62, rows 4
    // to 19; its list covers columns 3 to 42 and rows 2 to 11 inside it.
    std::string ListRow(int row) const
    {
        return Program.Rows.at(static_cast<std::size_t>(4 + 2 + row)).substr(17 + 3, 40);
    }
};

std::string Padded(std::string text)
{
    // resize also cuts a longer text, so the result is exactly as wide as a list row.
    text.resize(40, ' ');
    return text;
}

TEST(WindowList, CollectsTheOpenWindowsInNumberOrder)
{
    Desk d;
    d.Open("FIRST AREA");
    d.Open("SECOND AREA");
    filelist::FileListWindow& third = d.Open("THIRD AREA");
    d.Open("FOURTH AREA");
    third.Close();  // 3 is free again
    const std::vector<app::WindowListItem> items = app::CollectWindowList(d.Numbers);
    const std::vector<app::WindowListItem> expected{{"FIRST AREA", 1}, {"SECOND AREA", 2}, {"FOURTH AREA", 4}};
    EXPECT_EQ(items, expected);
}

TEST(WindowList, ShowsTheTitlesBehindTwoBlanks)
{
    Desk d;
    d.Open("UPLOADS");
    d.Open("UPLOADS");
    d.Open(std::string(50, 'L'));
    d.Screen.PushIdle();
    EXPECT_EQ(app::RunWindowListDialog(d.Program, d.Numbers), std::nullopt);
    ASSERT_FALSE(d.Program.Rows.empty());
    EXPECT_NE(d.Program.Rows[4].substr(17, 46).find("Window List"), std::string::npos) << d.Program.Rows[4];
    EXPECT_EQ(d.ListRow(0), Padded("  UPLOADS"));
    EXPECT_EQ(d.ListRow(1), Padded("  UPLOADS"));
    EXPECT_EQ(d.ListRow(2), "  " + std::string(38, 'L'));
    EXPECT_EQ(d.ListRow(3), Padded(""));
    const std::string buttons = d.Program.Rows[4 + 13];
    EXPECT_NE(buttons.substr(17 + 6, 10).find("OK"), std::string::npos) << buttons;
    EXPECT_NE(buttons.substr(17 + 29, 10).find("Cancel"), std::string::npos) << buttons;
}

TEST(WindowList, OkGivesTheFocusedWindow)
{
    const struct {
        const char* Name;
        std::vector<std::uint16_t> Keys;
        std::optional<std::uint8_t> Chosen;
    } cases[] = {
        {"first row", {ui::kbEnter}, 1},
        {"third row", {ui::kbDown, ui::kbDown, ui::kbEnter}, 4},
        {"past the end", {ui::kbDown, ui::kbDown, ui::kbDown, ui::kbEnter}, 4},
        {"Escape", {ui::kbDown, ui::kbEsc}, std::nullopt},
        {"Enter on Cancel after two Tabs", {ui::kbDown, ui::kbTab, ui::kbTab, ui::kbEnter}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Desk d;
        d.Open("ONE");
        d.Open("TWO");
        filelist::FileListWindow& three = d.Open("THREE");
        d.Open("FOUR");
        three.Close();
        for (std::uint16_t key : c.Keys)
            d.Screen.PushKey(key);
        d.Screen.PushKey('x');  // left over: the dialog ended on the keys above
        EXPECT_EQ(app::RunWindowListDialog(d.Program, d.Numbers), c.Chosen);
        EXPECT_EQ(d.Screen.ScriptLeft(), 1u);
    }
}

TEST(WindowList, EmptyListClosesOnOkAndCancel)
{
    for (std::uint16_t key : {ui::kbEnter, ui::kbEsc}) {
        SCOPED_TRACE(key);
        Desk d;
        d.Screen.PushKey(key);
        d.Screen.PushKey('x');
        // With no row to focus, OK has no window to return and gives the same empty result as
        // Escape.
        EXPECT_EQ(app::RunWindowListDialog(d.Program, d.Numbers), std::nullopt);
        EXPECT_EQ(d.Screen.ScriptLeft(), 1u);
        // The dialog must have taken itself out of the program again.
        EXPECT_TRUE(d.Program.Subviews().empty());
    }
}

TEST(WindowList, OkBringsTheChosenListWindowToTheFront)
{
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        ui::MemoryScreen screen(80, 25);
        ui::Program program(screen);
        auto& desk = program.Insert(std::make_unique<ui::Desktop>(program.GetExtent()));
        program.DeskTop = &desk;
        filelist::WindowNumberSet numbers;
        areas::AreaList areaList;
        for (const char* name : {"ONE", "TWO", "THREE", "FOUR"})
            areaList.Add({name, ".\\", "KARVO-NO-SUCH-DIR\\FILES.BBS"});
        lists::StringQueue clipboard(1000);
        archive::ArchiverList archivers;
        archivetest::RecordingRunner runner;
        filelist::ListContext context{{numbers, areaList, clipboard, archivers}, runner};
        std::vector<filelist::FileListWindow*> windows;
        for (int area = 0; area < 4; ++area)
            windows.push_back(
                &desk.Insert(std::make_unique<filelist::FileListWindow>(program, context, desk.GetExtent(), area)));
        windows[2]->Close();  // closing window 3 leaves 1, 2 and 4
        windows.erase(windows.begin() + 2);

        for (int down = 0; down < row; ++down)
            screen.PushKey(ui::kbDown);
        screen.PushKey(ui::kbEnter);
        EXPECT_EQ(app::RunWindowListDialog(program, numbers), windows[static_cast<std::size_t>(row)]->Number);
        EXPECT_EQ(desk.Current, windows[static_cast<std::size_t>(row)]);
        EXPECT_EQ(desk.Subviews().back().get(), windows[static_cast<std::size_t>(row)]);
        EXPECT_TRUE(windows[static_cast<std::size_t>(row)]->GetState(ui::state::Active));
    }
}

}  // namespace
