/*
 * Drives a list box with keys, wheel, mouse and its scroll bar, and checks the focus, the first
 * item shown and the cells drawn. Each test builds its own Fixture, whose box holds a recorder,
 * the bar and the list. Keys and mouse events go straight to the box's HandleEvent, so no event
 * loop runs. The recorder keeps what it sees in a list, where Selections counts the choices made.
 * Drawn text is read only after Flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/DialogTestSupport.h"
#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/ListBox.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace {

using namespace ui;
using uitest::ControlBox;

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back("item" + std::to_string(i));
    return items;
}

// A one-column list of five rows with its scroll bar, in a grey box.
struct Fixture {
    // Screen must stay above App: members are built in the order they are declared, and App is
    // built on Screen.
    MemoryScreen Screen{30, 8};
    Program App{Screen};
    // These pointers own nothing. Insert takes each view over, so they hold only as long as App
    // keeps its views.
    ControlBox* Box = nullptr;
    ScrollBar* Bar = nullptr;
    ListBox* List = nullptr;
    uitest::Recorder* Seen = nullptr;

    explicit Fixture(int count, int numCols = 1)
    {
        Box = &App.Insert(std::make_unique<ControlBox>(Rect(0, 0, 30, 8)));
        Seen = &Box->Insert(std::make_unique<uitest::Recorder>(Rect(29, 7, 30, 8)));
        Bar = &Box->Insert(std::make_unique<ScrollBar>(Rect(20, 0, 21, 5)));
        // The list is given the bar's pointer, so the bar has to be inserted first.
        List = &Box->Insert(std::make_unique<ListBox>(Rect(0, 0, 20, 5), numCols, Bar));
        List->NewList(Numbered(count));
        // Forget whatever was recorded during set-up, so that a test counts only what it causes
        // itself.
        Seen->Seen.clear();
    }
    long Selections() const { return std::count(Seen->Seen.begin(), Seen->Seen.end(), cmListItemSelected); }
    void Key(std::uint16_t code)
    {
        // HandleEvent takes a reference it may change, so the event needs a name.
        Event e = Event::KeyPress(code);
        Box->HandleEvent(e);
    }
};

TEST(ListViewer, TheWheelUnderThePointerMovesTheFocus)
{
    Fixture f(20);
    // Through the owner, as the event loop delivers it: to the view under the pointer.
    Event down = Event::MouseAt(EventKind::MouseWheel, Point{5, 2}, button::WheelDown);
    f.Box->HandleEvent(down);
    EXPECT_EQ(f.List->Focused, 3);
    Event up = Event::MouseAt(EventKind::MouseWheel, Point{5, 2}, button::WheelUp);
    f.Box->HandleEvent(up);
    // The second step up finds the focus already at 0 and must leave it there: 3, 0, 0.
    f.Box->HandleEvent(up);
    EXPECT_EQ(f.List->Focused, 0);
}

TEST(ListViewer, KeysMoveTheFocusWithinTheList)
{
    struct Case {
        std::vector<std::uint16_t> keys;
        int focused;
        int top;
    };
    // Five rows show, so an item below them becomes the last row: PgDn goes from 0 to 5, and the
    // top to 5 - 4 = 1. Going up, the item becomes the first row: from 19, PgUp gives 14 with the
    // top at 14 too. Five times PgDn would reach 25 and stops at 19.
    const Case cases[] = {
        {{kbDown, kbDown}, 2, 0},
        {{kbUp}, 0, 0},
        {{kbPgDn}, 5, 1},
        {{kbPgDn, kbPgDn, kbPgDn, kbPgDn, kbPgDn}, 19, 15},
        // Home and End go to the first and last item, not just the first and
        // last row shown.
        {{kbEnd}, 19, 15},
        {{kbCtrlPgDn}, 19, 15},
        {{kbCtrlPgDn, kbHome}, 0, 0},
        {{kbCtrlPgDn, kbPgUp}, 14, 14},
        {{kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {{kbDown, kbDown, kbDown, kbDown, kbDown, kbDown}, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        Fixture f(20);
        for (std::uint16_t k : c.keys)
            f.Key(k);
        EXPECT_EQ(f.List->Focused, c.focused);
        EXPECT_EQ(f.List->TopItem, c.top);
        EXPECT_EQ(f.Bar->Value, c.focused);
    }
}

TEST(ListViewer, FollowsItsScrollBar)
{
    Fixture f(20);
    // Item 12 comes in as the last of five rows, so the top is 12 - 4 = 8. The bar's range ends at
    // the last index, 20 - 1 = 19.
    f.Bar->SetValue(12);
    EXPECT_EQ(f.List->Focused, 12);
    EXPECT_EQ(f.List->TopItem, 8);
    EXPECT_EQ(f.Bar->MaxVal, 19);
}

TEST(ListViewer, SpaceAndDoubleClickSelectTheFocusedItem)
{
    Fixture f(20);
    f.Key(kbDown);
    f.Key(kbSpace);
    EXPECT_EQ(f.Selections(), 1);
    EXPECT_EQ(f.List->Focused, 1);

    f.Seen->Seen.clear();
    // The release is queued before the press is handled, so that it is there if the list follows
    // the mouse until the button is up.
    f.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {2, 3}, 0));
    Event click = Event::MouseAt(EventKind::MouseDown, {2, 3});
    f.Box->HandleEvent(click);
    EXPECT_EQ(f.List->Focused, 3);
    EXPECT_EQ(f.Selections(), 0);

    f.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {2, 4}, 0));
    // The last argument marks a double click. Only this one selects; the single click above just
    // moved the focus to row 3.
    Event twice = Event::MouseAt(EventKind::MouseDown, {2, 4}, button::Left, true);
    f.Box->HandleEvent(twice);
    EXPECT_EQ(f.List->Focused, 4);
    EXPECT_EQ(f.Selections(), 1);
}

TEST(ListViewer, DrawsTheFocusedItemAndCutsLongTexts)
{
    Fixture f(0);
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 20), " <empty>            ");
    f.List->NewList({"short", "a text far longer than the list is wide"});
    // With the focus on item 1, row 0 shows the plain colour and row 1 the focused one.
    f.List->FocusItem(1);
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 20), "short               ");
    EXPECT_EQ(f.Screen.RowText(1, 0, 20), "a text far longer th");
    EXPECT_EQ(f.Screen.AttrAt(0, 0), 0x30);
    EXPECT_EQ(f.Screen.AttrAt(0, 1), 0x2F);  // focused
}

TEST(ListViewer, TwoColumnsAreDividedAndMoveSideways)
{
    Fixture f(12, 2);
    f.App.Flush();
    // Twenty columns make two of ten. In the first, nine hold text and the tenth, at x = 9, is the
    // divider; the last column has none.
    EXPECT_EQ(f.Screen.RowText(0, 0, 20), "item0    \xB3item5     ");
    EXPECT_EQ(f.Screen.AttrAt(9, 0), 0x31);
    f.Key(kbRight);
    EXPECT_EQ(f.List->Focused, 5);
    // Sideways moves go by a column of five items: 0, 5, 10. Item 10 is in the third column, so
    // the top moves on by one column to 5. Going back to 5 needs no scrolling.
    f.Key(kbRight);
    EXPECT_EQ(f.List->Focused, 10);
    EXPECT_EQ(f.List->TopItem, 5);
    f.Key(kbLeft);
    EXPECT_EQ(f.List->Focused, 5);
}

TEST(ListBox, ValueIsTheFocusedIndex)
{
    Fixture f(20);
    f.List->SetValue(7);
    EXPECT_EQ(f.List->Focused, 7);
    f.Key(kbDown);
    EXPECT_EQ(f.List->Value(), 8);
    // An index past the end is cut to the last item, 20 - 1 = 19.
    f.List->SetValue(500);
    EXPECT_EQ(f.List->Focused, 19);
}

}  // namespace
