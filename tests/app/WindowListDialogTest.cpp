#include "app/WindowListDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "filelist/WindowQuery.h"
#include "lists/StringQueue.h"
#include "tests/support/SnapshotProgram.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

// Stands for a list window: answers cmFindWindow for its number, as list
// windows do, without clearing the question.
class AnsweringView : public ui::View {
public:
    AnsweringView(int number, std::string title)
        : ui::View(ui::Rect(0, 0, 1, 1)), Number(number), Title(std::move(title))
    {
        AcceptEvents(ui::EventKind::Broadcast);
    }
    void Draw() override {}
    void HandleEvent(ui::Event& event) override
    {
        if (event.What != ui::EventKind::Broadcast || event.Command != commands::cmFindWindow)
            return;
        auto& query = *static_cast<filelist::WindowQuery*>(event.Info);
        ++Questions;
        if (query.Number == Number)
            query.Title = Title;
    }
    int Number;
    std::string Title;
    int Questions = 0;
};

using SnapshotProgram = karvo::test::FirstSnapshotProgram;

struct Desk {
    ui::MemoryScreen Screen{80, 25};
    SnapshotProgram Program{Screen};
    filelist::WindowNumberSet Numbers;

    AnsweringView& Open(int number, std::string title)
    {
        while (!Numbers.Contains(number))
            Numbers.Take();
        return Program.Insert(std::make_unique<AnsweringView>(number, std::move(title)));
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
    text.resize(40, ' ');
    return text;
}

TEST(WindowList, CollectsAnsweringWindowsInNumberOrder)
{
    Desk d;
    d.Open(4, "FOURTH AREA");
    d.Open(1, "FIRST AREA");
    d.Open(2, "SECOND AREA");
    d.Numbers.Take();  // 3: taken, but no window answers
    const std::vector<app::WindowListItem> items = app::CollectWindowList(d.Program, d.Numbers);
    const std::vector<app::WindowListItem> expected{{"FIRST AREA", 1}, {"SECOND AREA", 2}, {"FOURTH AREA", 4}};
    EXPECT_EQ(items, expected);
}

TEST(WindowList, ShowsTheTitlesBehindTwoBlanks)
{
    Desk d;
    d.Open(1, "UPLOADS");
    d.Open(2, "UPLOADS");
    d.Open(3, std::string(50, 'L'));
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
        d.Open(1, "ONE");
        d.Open(2, "TWO");
        d.Open(4, "FOUR");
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
        EXPECT_EQ(app::RunWindowListDialog(d.Program, d.Numbers), std::nullopt);
        EXPECT_EQ(d.Screen.ScriptLeft(), 1u);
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
        filelist::ListContext context{numbers, areaList, clipboard, archivers};
        std::vector<filelist::FileListWindow*> windows;
        for (int area = 0; area < 4; ++area)
            windows.push_back(
                &desk.Insert(std::make_unique<filelist::FileListWindow>(context, desk.GetExtent(), area)));
        desk.Remove(*windows[2]);  // closing window 3 leaves 1, 2 and 4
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
