#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"
#include "ui/ScrollBar.h"
#include "ui/Scroller.h"

namespace {

using namespace ui;
using namespace windowtest;

// A view inside the window that records the scroll bar broadcasts and
// swallows the keys it is told to.
class Listener : public View {
public:
    explicit Listener(const Rect& r) : View(r)
    {
        SetOptions(Options() | option::Selectable);
        AcceptEvents(EventKind::Broadcast);
    }
    void HandleEvent(Event& event) override
    {
        View::HandleEvent(event);
        if (event.What == EventKind::Broadcast &&
            (event.Command == cmScrollBarChanged || event.Command == cmScrollBarClicked))
            Heard.push_back({event.Command, event.Subject});
        if (event.What == EventKind::KeyDown && event.Key.KeyCode == Swallow)
            ClearEvent(event);
    }
    struct Note {
        std::uint16_t Command;
        View* Subject;
    };
    std::vector<Note> Heard;
    std::uint16_t Swallow = 0;
};

// A window 20 by 9 at the desktop's top left (screen row 1) with its two
// standard bars: the vertical one in screen column 19, rows 2 to 8.
struct BarWindow {
    BarWindow() : App(Screen)
    {
        Host = &App.GetDesktop().Insert(std::make_unique<Window>(Rect(0, 0, 20, 9), "Bars", 1));
        V = Host->StandardScrollBar(true);
        H = Host->StandardScrollBar(false);
        Receiver = &Host->Insert(std::make_unique<Listener>(Rect(1, 1, 19, 8)));
    }
    std::string Column()
    {
        App.Flush();
        std::string s;
        for (int y = 2; y <= 8; ++y)
            s.push_back(static_cast<char>(Screen.CharAt(19, y)));
        return s;
    }
    MemoryScreen Screen{40, 12};
    TestApp App;
    Window* Host = nullptr;
    ScrollBar* V = nullptr;
    ScrollBar* H = nullptr;
    Listener* Receiver = nullptr;
};

TEST(ScrollBar, DrawsArrowsPageAreaAndIndicatorAtTheValue)
{
    BarWindow w;
    const struct {
        int Value;
        std::string Column;
    } cases[] = {
        {0, "\x1E\xFE\xB1\xB1\xB1\xB1\x1F"},
        {5, "\x1E\xB1\xB1\xFE\xB1\xB1\x1F"},
        {10, "\x1E\xB1\xB1\xB1\xB1\xFE\x1F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        w.V->SetParams(c.Value, 0, 10, 3, 1);
        EXPECT_EQ(w.Column(), c.Column);
    }
    w.H->SetParams(0, 0, 4, 1, 1);
    w.App.Flush();
    EXPECT_EQ(w.Screen.RowText(9, 2, 16), "\x11\xFE\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\x10");
    EXPECT_EQ(w.Screen.AttrAt(19, 4), 0x31);
}

// The bar is written in one pass: a window in front of part of it keeps
// those cells, and the rest of the column is the bar.
TEST(ScrollBar, DrawnInOnePassIsClippedByTheViewsInFront)
{
    BarWindow w;
    w.App.GetDesktop().Insert(std::make_unique<Window>(Rect(15, 4, 30, 7), "Front", 2));
    w.V->SetParams(0, 0, 10, 3, 1);
    w.V->DrawView();
    const std::string column = w.Column();
    EXPECT_EQ(column.substr(0, 3), "\x1E\xFE\xB1");
    EXPECT_EQ(column.back(), '\x1F');
    // Screen rows 5 to 7 lie under the front window's frame and inside.
    for (int y = 5; y <= 7; ++y)
        EXPECT_NE(w.Screen.CharAt(19, y), 0xB1) << y;
}

TEST(ScrollBar, ClicksStepTheValueAndTellTheOwner)
{
    const struct {
        const char* Name;
        int Start;
        Point At;
        int Expected;
    } cases[] = {
        {"up arrow", 5, {19, 2}, 4},
        {"down arrow", 5, {19, 8}, 6},
        {"page above the indicator", 5, {19, 3}, 2},
        {"page below the indicator", 5, {19, 7}, 8},
        {"up arrow at the top stays", 0, {19, 2}, 0},
        {"page below near the end stops at the end", 9, {19, 3}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BarWindow w;
        w.V->SetParams(c.Start, 0, 10, 3, 1);
        w.Receiver->Heard.clear();
        w.Screen.PushClick(c.At);
        w.App.RunScript();
        EXPECT_EQ(w.V->Value, c.Expected);
        ASSERT_FALSE(w.Receiver->Heard.empty());
        EXPECT_EQ(w.Receiver->Heard[0].Command, cmScrollBarClicked);
        const std::size_t changes = c.Start == c.Expected ? 0u : 1u;
        ASSERT_EQ(w.Receiver->Heard.size(), 1 + changes);
        if (changes != 0) {
            EXPECT_EQ(w.Receiver->Heard[1].Command, cmScrollBarChanged);
            EXPECT_EQ(w.Receiver->Heard[1].Subject, w.V);
        }
    }
}

TEST(ScrollBar, HeldButtonRepeatsAndTheIndicatorDrags)
{
    BarWindow w;
    w.V->SetParams(0, 0, 10, 3, 1);
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {19, 8}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseAuto, {19, 8}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseAuto, {19, 8}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseAuto, {25, 8}));  // off the arrow: no step
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {19, 8}, 0));
    w.App.RunScript();
    EXPECT_EQ(w.V->Value, 3);

    // The indicator (now at row 4) dragged to the last row of the track.
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {19, 4}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseMove, {19, 7}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {19, 7}, 0));
    w.App.RunScript();
    EXPECT_EQ(w.V->Value, 10);
    EXPECT_EQ(w.Column(), "\x1E\xB1\xB1\xB1\xB1\xFE\x1F");
}

TEST(ScrollBar, StandardBarsAnswerTheKeysTheViewLeavesAlone)
{
    const struct {
        std::uint16_t Key;
        std::uint16_t Swallowed;
        int Vertical;
        int Horizontal;
    } cases[] = {
        {kbDown, 0, 6, 5},  {kbUp, 0, 4, 5},       {kbPgDn, 0, 8, 5}, {kbCtrlPgUp, 0, 0, 5},
        {kbRight, 0, 5, 6}, {kbCtrlLeft, 0, 5, 2}, {kbEnd, 0, 5, 10}, {kbDown, kbDown, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        BarWindow w;
        w.V->SetParams(5, 0, 10, 3, 1);
        w.H->SetParams(5, 0, 10, 3, 1);
        w.Receiver->Swallow = c.Swallowed;
        w.Screen.PushKey(c.Key);
        w.App.RunScript();
        EXPECT_EQ(w.V->Value, c.Vertical);
        EXPECT_EQ(w.H->Value, c.Horizontal);
    }
}

// A scroller that counts its draws.
class CountingScroller : public Scroller {
public:
    using Scroller::Scroller;
    void Draw() override
    {
        ++Draws;
        Scroller::Draw();
    }
    int Draws = 0;
};

TEST(Scroller, FollowsItsBarsAndSetsTheirRanges)
{
    MemoryScreen screen(40, 12);
    TestApp app(screen);
    auto& window = app.GetDesktop().Insert(std::make_unique<Window>(Rect(0, 0, 20, 9), "Text", 1));
    ScrollBar* h = window.StandardScrollBar(false);
    ScrollBar* v = window.StandardScrollBar(true);
    auto& scroller = window.Insert(std::make_unique<CountingScroller>(Rect(1, 1, 19, 8), h, v));
    scroller.SetLimit(50, 100);
    EXPECT_EQ(v->MaxVal, 93);
    EXPECT_EQ(v->PgStep, 6);
    EXPECT_EQ(h->MaxVal, 32);
    EXPECT_EQ(h->PgStep, 17);

    scroller.SetCursor(0, 4);
    v->SetValue(3);
    EXPECT_EQ(scroller.Delta, (Point{0, 3}));
    EXPECT_EQ(scroller.Cursor(), (Point{0, 1}));  // the cursor stays on its line of text

    scroller.Draws = 0;
    scroller.ScrollTo(7, 20);
    EXPECT_EQ(scroller.Delta, (Point{7, 20}));
    EXPECT_EQ(h->Value, 7);
    EXPECT_EQ(scroller.Draws, 1);  // both bars moved, one draw

    // The bars show only while the scroller is the window's active view.
    EXPECT_TRUE(v->GetState(state::Visible));
    window.Insert(std::make_unique<Listener>(Rect(1, 1, 3, 3)));
    EXPECT_FALSE(v->GetState(state::Visible));
    scroller.Select();
    EXPECT_TRUE(v->GetState(state::Visible));

    // It grows with its window, and the ranges follow.
    window.GrowTo(30, 10);
    EXPECT_EQ(scroller.Size(), (Point{28, 8}));
    EXPECT_EQ(v->MaxVal, 92);
    EXPECT_EQ(h->MaxVal, 22);
    EXPECT_EQ(v->GetBounds(), Rect(29, 1, 30, 9));
}

}  // namespace
