#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"

namespace {

using namespace ui;
using namespace windowtest;

constexpr int Width = 40;
constexpr int Height = 10;

std::string Pad(std::string s, int width = Width)
{
    // A string longer than the width would be cut here, not only a shorter one filled up.
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// Column 2 holds the system menu's character, " File " takes columns 4 to 9 and " Window " starts
// at 10. The colour checks and mouse positions below count on these places.
const std::string BarRow = Pad("  \xF0  File  Window ");

TEST(MenuBar, DrawsTitlesWithHotLettersInTheMenuColours)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    app.Flush();
    EXPECT_EQ(screen.RowText(0), BarRow);
    EXPECT_EQ(screen.AttrAt(0, 0), 0x70);
    EXPECT_EQ(screen.AttrAt(2, 0), 0x74);  // the system menu's hot character
    EXPECT_EQ(screen.AttrAt(5, 0), 0x74);  // F of File
    EXPECT_EQ(screen.AttrAt(6, 0), 0x70);
    EXPECT_EQ(screen.AttrAt(39, 0), 0x70);
}

TEST(MenuBar, OpenMenuShowsItsBoxAndTheSelectedTitle)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    screen.PushKey(kbAltF);
    screen.PushIdle();
    app.RunScript();
    ASSERT_EQ(app.Snapshots.size(), 1u);
    const TestApp::Snapshot& shot = app.Snapshots[0];
    EXPECT_EQ(shot.Text[0], BarRow);
    EXPECT_EQ(shot.Attr[0][4], 0x20);  // " File " selected
    EXPECT_EQ(shot.Attr[0][5], 0x24);  // its hot letter
    EXPECT_EQ(shot.Attr[0][9], 0x20);
    EXPECT_EQ(shot.Text[1].substr(4, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(shot.Text[2].substr(4, 12), "\xB3 Open  F3 \xB3");
    EXPECT_EQ(shot.Text[3].substr(4, 12), "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4");
    EXPECT_EQ(shot.Text[4].substr(4, 12), "\xB3 Save  F2 \xB3");
    EXPECT_EQ(shot.Text[5].substr(4, 12), "\xB3 More   \x10 \xB3");
    EXPECT_EQ(shot.Text[6].substr(4, 12), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(shot.Attr[2][5], 0x20);  // the first item is selected
    EXPECT_EQ(shot.Attr[2][6], 0x24);
    EXPECT_EQ(shot.Attr[4][6], 0x74);  // hot letter of an item not selected
    EXPECT_EQ(shot.Attr[4][7], 0x70);
    EXPECT_EQ(shot.Attr[2][16], 0x08);  // the box's shadow, over the desktop pattern
    EXPECT_EQ(shot.Text[2][16], '\xB0');
    EXPECT_EQ(shot.Attr[7][6], 0x08);
    // Once the menu is closed, the box is gone and the title is plain again.
    app.Flush();
    EXPECT_EQ(screen.AttrAt(4, 0), 0x70);
    EXPECT_EQ(screen.CharAt(4, 1), 0xB0);
}

TEST(MenuBar, KeyboardChoosesCommands)
{
    struct Case {
        const char* Name;
        std::vector<std::uint16_t> Keys;
        std::vector<std::uint16_t> Expected;
    };
    // Opening a box selects its first item, so Enter straight after Alt-F gives Open, and one Down
    // skips the separator to Save. Left from File goes to the system menu, and a second Left wraps
    // round to Window, whose first item gives cmFirst.
    const std::vector<Case> cases = {
        {"Alt letter, Down past the separator, Enter", {kbAltF, kbDown, kbEnter}, {cmSave}},
        {"Alt letter, hot letter", {kbAltF, 's'}, {cmSave}},
        {"F10 enters the bar, Right, Down opens, Enter", {kbF10, kbRight, kbDown, kbEnter}, {cmOpen}},
        {"F10 then a plain hot letter", {kbF10, 'w', kbEnter}, {cmFirst}},
        {"Right in a box moves to the next menu", {kbAltF, kbRight, kbDown, kbEnter}, {cmSecond}},
        {"Left wraps round to the last menu", {kbAltF, kbLeft, kbLeft, kbEnter}, {cmFirst}},
        {"Alt-Space opens the system menu", {kbAltSpace, kbEnter}, {cmAbout}},
        {"a submenu opens with its hot letter", {kbAltF, 'm', 'x'}, {cmExtra}},
        {"Left closes a submenu", {kbAltF, 'm', kbLeft, 'o'}, {cmOpen}},
        {"Escape in a submenu goes back to its box", {kbAltF, 'm', kbEsc, 'o'}, {cmOpen}},
        {"Escape twice leaves too", {kbAltF, kbEsc, kbEsc, kbDown}, {}},
        {"Escape from a pulled-down box leaves the bar", {kbAltF, kbEsc, kbDown, kbEnter}, {}},
        {"End goes to the last item", {kbAltW, kbEnd, kbEnter}, {cmSecond}},
        {"an item key works without the menu", {kbF2, kbAltA}, {cmSave, cmFirst}},
        {"an item key works inside an open menu", {kbAltF, kbF3}, {cmOpen}},
        {"Alt letter in a box opens that menu", {kbAltF, kbAltW, kbEnter}, {cmFirst}},
        {"a menu's own key opens it", {kbF12, kbDown, kbEnter}, {cmSecond}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(Width, Height);
        TestApp app(screen);
        for (std::uint16_t key : c.Keys) {
            // Codes below 0x100 are plain characters, such as 's' (0x73), and are typed as text;
            // the others are pushed as key codes.
            if (key < 0x100)
                screen.PushText(std::string(1, static_cast<char>(key)));
            else
                screen.PushKey(key);
        }
        app.RunScript();
        EXPECT_EQ(app.Commands, c.Expected);
        // The titles must read the same after the menu has closed.
        EXPECT_EQ(screen.RowText(0), BarRow);
        // Column 10 of row 2 lies inside File's box while that is open, so the desktop pattern
        // there shows that it has gone.
        EXPECT_EQ(screen.CharAt(10, 2), 0xB0);  // no box left open
    }
}

TEST(MenuBar, DisabledItemsAreGreyAndGiveNothing)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    app.SetCommandEnabled(cmSave, false);
    screen.PushKey(kbF2);
    screen.PushKey(kbAltF);
    screen.PushIdle();
    screen.PushText("s");     // the grey item's hot letter only moves onto it
    screen.PushKey(kbEnter);  // and Enter on it does nothing
    screen.PushText("mx");
    app.RunScript();
    EXPECT_EQ(app.Commands, std::vector<std::uint16_t>{cmExtra});
    ASSERT_FALSE(app.Snapshots.empty());
    EXPECT_EQ(app.Snapshots[0].Attr[4][6], 0x78);  // "Save", hot letter and all
    EXPECT_EQ(app.Snapshots[0].Attr[4][13], 0x78);
}

TEST(MenuBar, MouseOpensMenusAndChoosesItems)
{
    struct Case {
        const char* Name;
        std::vector<Event> Events;
        std::vector<std::uint16_t> Expected;
    };
    const auto down = [](int x, int y) { return Event::MouseAt(EventKind::MouseDown, {x, y}); };
    const auto move = [](int x, int y) { return Event::MouseAt(EventKind::MouseMove, {x, y}); };
    const auto up = [](int x, int y) { return Event::MouseAt(EventKind::MouseUp, {x, y}, 0); };
    const std::vector<Case> cases = {
        {"click the title, then click an item", {down(6, 0), up(6, 0), down(7, 4), up(7, 4)}, {cmSave}},
        {"press on the title and drag to an item", {down(6, 0), move(6, 2), move(7, 4), up(7, 4)}, {cmSave}},
        {"drag along the bar to another menu", {down(6, 0), move(12, 0), move(12, 3), up(12, 3)}, {cmSecond}},
        {"a click outside closes the menu", {down(6, 0), up(6, 0), down(30, 6), up(30, 6)}, {}},
        {"a click on the open title closes it", {down(6, 0), up(6, 0), down(6, 0), up(6, 0)}, {}},
        {"a click on a separator does nothing",
         {down(6, 0), up(6, 0), down(7, 3), up(7, 3), down(7, 2), up(7, 2)},
         {cmOpen}},
        {"a click on a submenu item opens it",
         {down(6, 0), up(6, 0), down(7, 5), up(7, 5), Event::KeyPress(kbEnter)},
         {cmExtra}},
        {"a click in the submenu chooses",
         {down(6, 0), up(6, 0), down(7, 5), up(7, 5), down(16, 6), up(16, 6)},
         {cmExtra}},
        {"a click on a disabled item does nothing",
         {down(6, 0), up(6, 0), down(7, 4), up(7, 4), Event::KeyPress(kbEsc)},
         {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(Width, Height);
        TestApp app(screen);
        if (i + 1 == cases.size())
            app.SetCommandEnabled(cmSave, false);
        for (const Event& e : c.Events)
            screen.PushEvent(e);
        app.RunScript();
        EXPECT_EQ(app.Commands, c.Expected);
        EXPECT_EQ(screen.CharAt(10, 2), 0xB0);
    }
}

}  // namespace
