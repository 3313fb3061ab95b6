#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace {

using filelist::FileListView;
using lists::LineKind;

// A vertical bar that counts its drawings.
struct CountingBar : ui::ScrollBar {
    using ui::ScrollBar::ScrollBar;
    void Draw() override
    {
        ++Draws;
        ui::ScrollBar::Draw();
    }
    int Draws = 0;
};

// A blue window holding a list view, as a list window does, on a small
// screen.
struct ViewFixture {
    explicit ViewFixture(int width = 60, int height = 8) : Screen(width, height), Program(Screen)
    {
        auto& window = Program.Insert(std::make_unique<ui::Window>(ui::Rect(0, 0, width, height), "T", 1));
        ui::Rect inside = window.GetExtent();
        inside.Grow(-1, -1);
        ui::ScrollBar* h = window.StandardScrollBar(false);
        auto bar = std::make_unique<CountingBar>(ui::Rect(width - 1, 1, width, height - 1));
        VBar = bar.get();
        window.Insert(std::move(bar));
        View = &window.Insert(std::make_unique<FileListView>(inside, h, VBar, DrawSuspension));
        View->OnDrawn = [this] { ++ViewDraws; };
    }
    void Fill(int lines)
    {
        std::vector<lists::LineStore::NewLine> added;
        for (int i = 0; i < lines; ++i)
            added.push_back({" line " + std::to_string(i), lists::LineKind::Comment});
        View->Store().InsertLinesAt(View->Store().Count(), std::move(added));
    }
    void Press(std::uint16_t key)
    {
        ui::Event e = ui::Event::KeyPress(key);
        View->HandleEvent(e);
    }
    void Show()
    {
        View->DrawView();
        Program.Flush();
    }

    ui::MemoryScreen Screen;
    ui::Program Program;
    int DrawSuspension = 0;
    FileListView* View = nullptr;
    CountingBar* VBar = nullptr;
    int ViewDraws = 0;
};

TEST(FileListView, ColoursFollowTheColumnsOfEachKind)
{
    ViewFixture f;
    const std::string found = "FOO.ZIP      05/03/94   12k [05] Great game";
    f.View->Store().AppendLine(found, lists::LineKind::FileEntry);
    f.View->Store().AppendLine(std::string(32, ' ') + "more", lists::LineKind::Continuation);
    f.View->Store().AppendLine(" A comment", lists::LineKind::Comment);
    f.View->Store().AppendLine("BAR.ZIP         <MISSING>  [00] gone", lists::LineKind::FileEntry);
    f.View->Store().SetMark(2, true);
    f.View->Store().AppendLine(" focused", lists::LineKind::Comment);
    f.View->SetCursorRow(4);
    f.Show();

    // Rows start at column 1 of the screen (inside the frame).
    EXPECT_EQ(f.Screen.RowText(1, 1, static_cast<int>(found.size())), found);
    const struct {
        int Column;
        std::uint8_t Attr;
    } entry[] = {{0, 0x0B},  {12, 0x0B}, {13, 0x0C}, {20, 0x0C}, {21, 0x0A},
                 {26, 0x0A}, {27, 0x0F}, {30, 0x0F}, {31, 0x0B}, {40, 0x0B}};
    for (const auto& c : entry) {
        SCOPED_TRACE(c.Column);
        EXPECT_EQ(f.Screen.AttrAt(1 + c.Column, 1), c.Attr);
    }
    EXPECT_EQ(f.Screen.AttrAt(1 + 35, 2), 0x0B);  // continuation
    EXPECT_EQ(f.Screen.AttrAt(1 + 3, 3), 0x71);   // marked comment, whole row
    EXPECT_EQ(f.Screen.AttrAt(1 + 50, 3), 0x71);
    EXPECT_EQ(f.Screen.AttrAt(1 + 17, 4), 0x0C);  // "<MISSING>" partly in the date colour
    EXPECT_EQ(f.Screen.AttrAt(1 + 22, 4), 0x0A);  // and partly in the size colour
    EXPECT_EQ(f.Screen.AttrAt(1 + 2, 5), 0x30);   // the focused line, across the row
    EXPECT_EQ(f.Screen.AttrAt(1 + 50, 5), 0x30);
    EXPECT_EQ(f.Screen.AttrAt(1 + 5, 6), 0x0F);  // below the end of the list
    f.View->Store().SetMark(4, true);
    f.View->Refresh();
    f.Show();
    EXPECT_EQ(f.Screen.AttrAt(1 + 2, 5), 0x74);  // focused and marked
}

TEST(FileListView, CursorStaysInsideTheList)
{
    ViewFixture f;  // six rows inside the frame
    f.Fill(3);
    f.Press(ui::kbUp);
    EXPECT_EQ(f.View->CurrentLine(), 0);
    f.Press(ui::kbEnd);  // shorter than the view: no scrolling
    EXPECT_EQ(f.View->TopLine(), 0);
    EXPECT_EQ(f.View->CursorRow(), 2);
    f.Press(ui::kbDown);  // on the last line: nothing happens
    EXPECT_EQ(f.View->CurrentLine(), 2);
    f.View->Store().RemoveLineAt(2);
    f.View->Store().RemoveLineAt(1);
    f.View->Refresh();
    EXPECT_EQ(f.View->CursorRow(), 0);
}

TEST(FileListView, PageDownMovesByOneLessThanTheHeight)
{
    ViewFixture f(60, 22);  // a view of 20 rows
    f.Fill(100);
    f.Press(ui::kbPgDn);
    EXPECT_EQ(f.View->CurrentLine(), 19);
    f.Press(ui::kbPgDn);
    EXPECT_EQ(f.View->CurrentLine(), 38);
    EXPECT_EQ(f.View->CursorRow(), 19);
    f.Press(ui::kbPgUp);
    EXPECT_EQ(f.View->CurrentLine(), 19);
    f.Press(ui::kbEnd);
    EXPECT_EQ(f.View->TopLine(), 80);
    EXPECT_EQ(f.View->CurrentLine(), 99);
    f.Press(ui::kbHome);
    EXPECT_EQ(f.View->TopLine(), 0);
    EXPECT_EQ(f.View->CurrentLine(), 0);
}

TEST(FileListView, EveryMoveDrawsTheRowsAndTheBarOnceWhateverTheLength)
{
    const struct {
        std::uint16_t Key;
        const char* Name;
        bool Scrolls;
    } keys[] = {
        {ui::kbPgDn, "PgDn", true},
        {ui::kbDown, "Down at the bottom row", true},
        {ui::kbEnd, "End", true},
        {ui::kbPgUp, "PgUp from the bottom row", false},
        {ui::kbUp, "Up at the top row", true},
        {ui::kbHome, "Home", true},
        {ui::kbDown, "Down inside the page", false},
    };
    for (const int lines : {2000, 100000}) {
        ViewFixture f(60, 22);
        f.Fill(lines);
        f.Show();
        f.Press(ui::kbPgDn);  // to the bottom row
        for (const auto& key : keys) {
            SCOPED_TRACE(std::to_string(lines) + " lines, " + key.Name);
            f.ViewDraws = f.VBar->Draws = 0;
            f.Press(key.Key);
            EXPECT_EQ(f.ViewDraws, 1);
            EXPECT_EQ(f.VBar->Draws, key.Scrolls ? 1 : 0);
        }
    }
}

TEST(FileListView, DownAtTheBottomRowScrollsOneLine)
{
    ViewFixture f;  // six rows
    f.Fill(10);
    for (int i = 0; i < 6; ++i)
        f.Press(ui::kbDown);
    EXPECT_EQ(f.View->TopLine(), 1);
    EXPECT_EQ(f.View->CursorRow(), 5);
    EXPECT_EQ(f.View->CurrentLine(), 6);
    f.Show();
    EXPECT_EQ(f.Screen.RowText(1, 1, 7), " line 1");
}

TEST(FileListView, AClickOnALineFocusesItAndOneBelowTheListDoesNot)
{
    ViewFixture f;  // six rows inside the frame, from screen row 1
    f.Fill(4);
    f.Show();
    ui::Event click = ui::Event::MouseAt(ui::EventKind::MouseDown, ui::Point{10, 3});
    f.View->HandleEvent(click);
    // Screen row 3 less the frame's row is view row 2. The handled click is turned into Nothing so
    // that no other view acts on it.
    EXPECT_EQ(f.View->CurrentLine(), 2);
    EXPECT_EQ(click.What, ui::EventKind::Nothing);
    ui::Event below = ui::Event::MouseAt(ui::EventKind::MouseDown, ui::Point{10, 6});
    f.View->HandleEvent(below);
    EXPECT_EQ(f.View->CurrentLine(), 2);
    f.Show();
    EXPECT_EQ(f.Screen.AttrAt(5, 3), 0x30);
    EXPECT_EQ(f.Screen.AttrAt(5, 1), 0x0F);
}

TEST(FileListView, TheWheelScrollsThreeLinesWithinTheList)
{
    ViewFixture f;  // six rows
    f.Fill(10);
    const auto wheel = [&](std::uint8_t direction) {
        ui::Event e = ui::Event::MouseAt(ui::EventKind::MouseWheel, ui::Point{10, 3}, direction);
        f.View->HandleEvent(e);
        EXPECT_EQ(e.What, ui::EventKind::Nothing);
    };
    wheel(ui::button::WheelDown);
    // The highest top line is 10 - 6 = 4: 0 goes to 3, then 6 is cut to 4; upwards 4 goes to 1,
    // then -2 is cut to 0.
    EXPECT_EQ(f.View->TopLine(), 3);
    wheel(ui::button::WheelDown);
    EXPECT_EQ(f.View->TopLine(), 4);  // the last six lines fill the view
    wheel(ui::button::WheelUp);
    EXPECT_EQ(f.View->TopLine(), 1);
    wheel(ui::button::WheelUp);
    EXPECT_EQ(f.View->TopLine(), 0);
}

}  // namespace
