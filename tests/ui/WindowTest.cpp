#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"
#include "ui/Background.h"
#include "ui/Frame.h"

namespace {

using namespace ui;
using namespace windowtest;

constexpr int Width = 40;
constexpr int Height = 12;  // the desktop is rows 1 to 10

// A frame line: the ends and the fill between them.
std::string Line(int width, int left, int fill, int right)
{
    // The width must be at least 1, because the two ends overwrite existing characters. Codes
    // above 0x7F are cast to char so that they compare byte for byte with a row read from the
    // screen.
    std::string s(static_cast<std::size_t>(width), static_cast<char>(fill));
    s.front() = static_cast<char>(left);
    s.back() = static_cast<char>(right);
    return s;
}

void Put(std::string& line, int at, const std::string& text)
{
    // As many characters go as come in, so the line keeps its width as long as the text ends
    // within it. Text running past the end would lengthen the line and the comparison would fail.
    line.replace(static_cast<std::size_t>(at), text.size(), text);
}

struct TwoWindows {
    TwoWindows() : App(Screen)
    {
        // Insertion order matters: Beta goes in last, so it lies on top and is the active window
        // when a test begins.
        Alpha = &App.GetDesktop().Insert(std::make_unique<ProbeWindow>(Rect(0, 0, 30, 6), "Alpha", 1, &AlphaGone));
        Beta = &App.GetDesktop().Insert(std::make_unique<ProbeWindow>(Rect(5, 3, 35, 9), "Beta", 2, &BetaGone));
    }
    // Screen has to stay declared before App, which is constructed from it and keeps a reference
    // to it.
    MemoryScreen Screen{Width, Height};
    TestApp App;
    // Set by the window's destructor. After a close, read this flag and not the raw pointer, which
    // no longer points to a live window.
    bool AlphaGone = false;
    bool BetaGone = false;
    ProbeWindow* Alpha = nullptr;
    ProbeWindow* Beta = nullptr;
};

TEST(WindowFrame, ShowsStateTitleNumberAndIcons)
{
    TwoWindows w;
    w.App.Flush();
    // The active window: double line, close and zoom icons, resize grip.
    std::string top = Line(30, 0xC9, 0xCD, 0xBB);
    Put(top, 2, "[\xFE]");
    Put(top, 10, " Beta ");
    Put(top, 23, "2");
    Put(top, 25, "[\x18]");
    EXPECT_EQ(w.Screen.RowText(4, 5, 30), top);
    EXPECT_EQ(w.Screen.RowText(5, 5, 30), Line(30, 0xBA, ' ', 0xBA));
    std::string bottom = Line(30, 0xC8, 0xCD, 0xBC);
    Put(bottom, 28, "\xC4\xD9");
    EXPECT_EQ(w.Screen.RowText(9, 5, 30), bottom);
    EXPECT_EQ(w.Screen.AttrAt(5, 4), 0x1F);   // active frame
    EXPECT_EQ(w.Screen.AttrAt(16, 4), 0x1F);  // active title
    EXPECT_EQ(w.Screen.AttrAt(8, 4), 0x1A);   // icon
    EXPECT_EQ(w.Screen.AttrAt(34, 9), 0x1A);  // grip
    // The window behind: single line, no icons.
    std::string passive = Line(30, 0xDA, 0xC4, 0xBF);
    Put(passive, 10, " Alpha ");
    Put(passive, 23, "1");
    EXPECT_EQ(w.Screen.RowText(1, 0, 30), passive);
    EXPECT_EQ(w.Screen.AttrAt(0, 1), 0x17);
    EXPECT_EQ(w.Screen.AttrAt(13, 1), 0x17);
    EXPECT_TRUE(w.Beta->GetState(state::Active));
    EXPECT_FALSE(w.Alpha->GetState(state::Active));
}

TEST(WindowFrame, LongTitleIsCutAndTenthWindowShowsNoNumber)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    // Number 10 is the first with two digits. A one-digit number would stand at offset 13 here,
    // seven cells from the right edge as in the 30-wide frame.
    app.GetDesktop().Insert(std::make_unique<Window>(Rect(0, 0, 20, 5), "A very long title indeed", 10));
    app.Flush();
    std::string top = Line(20, 0xC9, 0xCD, 0xBB);
    Put(top, 2, "[\xFE]");
    // Only nine cells remain between the icons' places, offsets 5 to 13. With a blank at each end,
    // seven characters of the title fit, and the seventh is itself a space.
    Put(top, 5, " A very  ");
    Put(top, 15, "[\x18]");
    EXPECT_EQ(screen.RowText(1, 0, 20), top);
}

TEST(Window, AltNumberSelectsThatWindow)
{
    TwoWindows w;
    auto& gamma = w.App.GetDesktop().Insert(std::make_unique<ProbeWindow>(Rect(10, 1, 30, 8), "Gamma", 3));
    w.Screen.PushKey(kbAlt1);
    w.App.RunScript();
    EXPECT_EQ(w.App.GetDesktop().Current, w.Alpha);
    EXPECT_EQ(w.App.GetDesktop().Subviews().back().get(), w.Alpha);
    EXPECT_TRUE(w.Alpha->GetState(state::Active));
    EXPECT_FALSE(gamma.GetState(state::Active));
    w.Screen.PushKey(kbAlt3);
    w.Screen.PushKey(kbAlt5);  // no such window: nothing changes
    w.App.RunScript();
    EXPECT_EQ(w.App.GetDesktop().Current, &gamma);
}

TEST(Window, CloseIconClosesTheWindowUnlessItRefuses)
{
    TwoWindows w;
    w.Beta->MayClose = false;
    w.Screen.PushClick({8, 4});
    w.App.RunScript();
    EXPECT_FALSE(w.BetaGone);
    EXPECT_EQ(w.App.GetDesktop().Current, w.Beta);

    w.Beta->MayClose = true;
    w.Screen.PushClick({8, 4});
    w.App.RunScript();
    EXPECT_TRUE(w.BetaGone);
    EXPECT_EQ(w.App.GetDesktop().Current, w.Alpha);
    EXPECT_TRUE(w.Alpha->GetState(state::Active));
    EXPECT_EQ(w.Screen.CharAt(5, 8), 0xB0);  // the desktop shows where it was
}

TEST(Window, ClosingAModalWindowEndsItsRunAsCancel)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    bool gone = false;
    screen.PushCommand(cmClose);
    screen.PushKey(kbF8);  // left over: the run ended before the script ran dry
    EXPECT_EQ(app.ExecuteDialog(std::make_unique<ProbeWindow>(Rect(2, 1, 22, 8), "Modal", 0, &gone)), cmCancel);
    EXPECT_EQ(screen.ScriptLeft(), 1u);
    EXPECT_TRUE(gone);  // removed by the runner, once
}

TEST(Window, ZoomTogglesBetweenTheDesktopAndTheFormerBounds)
{
    struct Case {
        const char* Name;
        std::vector<Event> Events;
    };
    const std::vector<Case> cases = {
        {"the zoom command", {Event::CommandEvent(cmZoom)}},
        {"the zoom icon",
         {Event::MouseAt(EventKind::MouseDown, {31, 4}), Event::MouseAt(EventKind::MouseUp, {31, 4}, 0)}},
        {"a double click on the top line",
         {Event::MouseAt(EventKind::MouseDown, {20, 4}, button::Left, true),
          Event::MouseAt(EventKind::MouseUp, {20, 4}, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoWindows w;
        for (const Event& e : c.Events)
            w.Screen.PushEvent(e);
        w.App.RunScript();
        EXPECT_EQ(w.Beta->GetBounds(), Rect(0, 0, 40, 10));
        EXPECT_EQ(w.Screen.CharAt(36, 1), 0x12);
        w.Beta->Zoom();
        w.App.Flush();
        EXPECT_EQ(w.Beta->GetBounds(), Rect(5, 3, 35, 9));
        EXPECT_EQ(w.Screen.CharAt(31, 4), 0x18);
    }
}

TEST(Window, KeyboardMovesAndResizes)
{
    struct Case {
        const char* Name;
        std::vector<Event> Keys;
        Rect Expected;
    };
    const auto key = [](std::uint16_t k) { return Event::KeyPress(k); };
    const auto shifted = [](std::uint16_t k) { return Event::KeyPress(k, shift::LeftShift); };
    const std::vector<Case> cases = {
        {"arrows move", {key(kbRight), key(kbRight), key(kbDown), key(kbEnter)}, Rect(7, 4, 37, 10)},
        {"shift arrows resize", {shifted(kbRight), shifted(kbDown), key(kbEnter)}, Rect(5, 3, 36, 10)},
        {"Escape puts it back", {key(kbLeft), shifted(kbDown), key(kbEsc)}, Rect(5, 3, 35, 9)},
        {"no higher than the desktop's top",
         {key(kbUp), key(kbUp), key(kbUp), key(kbUp), key(kbEnter)},
         Rect(5, 0, 35, 6)},
        {"not smaller than the least size",
         {shifted(kbUp), shifted(kbUp), shifted(kbUp), key(kbEnter)},
         Rect(5, 3, 35, 9)},
        {"Home and PgUp go to the edges", {key(kbHome), key(kbPgUp), key(kbEnter)}, Rect(0, 0, 30, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TwoWindows w;
        w.Screen.PushCommand(cmResize);
        for (const Event& e : c.Keys)
            w.Screen.PushEvent(e);
        w.App.RunScript();
        EXPECT_EQ(w.Beta->GetBounds(), c.Expected);
        EXPECT_FALSE(w.Beta->GetState(state::Dragging));
    }
}

TEST(Window, MouseDragsTheTopLineAndTheCorner)
{
    TwoWindows w;
    // The press at column 15 misses both icons and takes hold of the line. Moving to (20, 5) is
    // five right and one down, and the whole window follows by that much.
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {15, 4}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseMove, {20, 5}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {20, 5}, 0));
    w.App.RunScript();
    EXPECT_EQ(w.Beta->GetBounds(), Rect(10, 4, 40, 10));

    // After the move the grip is at screen column 39, row 10. Going three left and one up narrows
    // the window from 30 to 27 columns, but its height stays at the minimum.
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {39, 10}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseMove, {36, 9}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {36, 9}, 0));
    w.App.RunScript();
    EXPECT_EQ(w.Beta->GetBounds(), Rect(10, 4, 37, 10));  // no lower than six rows
}

TEST(Window, ShadowDarkensWhatLiesBehindWithoutHidingIt)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    app.GetDesktop().Insert(std::make_unique<Window>(Rect(2, 1, 12, 7), "S", 0));
    app.Flush();
    // The window covers screen columns 2-11, rows 2-7; the shadow is columns
    // 12-13 from row 3 and row 8 from column 4.
    const struct {
        Point At;
        bool Shaded;
    } cells[] = {
        {{12, 2}, false}, {{12, 3}, true}, {{13, 7}, true},  {{14, 5}, false}, {{13, 8}, true},
        {{4, 8}, true},   {{3, 8}, false}, {{12, 9}, false}, {{11, 8}, true},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.At.X * 100 + c.At.Y);
        EXPECT_EQ(screen.CharAt(c.At.X, c.At.Y), 0xB0);
        EXPECT_EQ(screen.AttrAt(c.At.X, c.At.Y), c.Shaded ? 0x08 : 0x71);
    }
    // Redrawing the desktop behind keeps the shadow; the status line and
    // rows below the desktop get none.
    app.GetDesktop().Pattern->DrawView();
    app.Flush();
    EXPECT_EQ(screen.AttrAt(12, 3), 0x08);
    app.GetDesktop().Subviews().back()->MoveTo(2, 3);
    app.Flush();
    EXPECT_EQ(screen.AttrAt(12, 3), 0x71);  // the old shadow is gone
    EXPECT_EQ(screen.AttrAt(12, 10), 0x08);
    EXPECT_EQ(screen.AttrAt(12, 11), 0x70);
}

TEST(Window, CloseIconPressTakenBackByMovingAway)
{
    TwoWindows w;
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {8, 4}));
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseMove, {12, 6}));
    // The release happens away from the icon, which cancels the close. The unchanged bounds show
    // that a press on the icon does not start a drag either.
    w.Screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {12, 6}, 0));
    w.App.RunScript();
    EXPECT_FALSE(w.BetaGone);
    EXPECT_EQ(w.Beta->GetBounds(), Rect(5, 3, 35, 9));
}

TEST(Window, FirstClickOnAWindowBehindOnlySelectsIt)
{
    TwoWindows w;
    w.Screen.PushClick({2, 1});  // where the close icon of the passive window would be
    w.App.RunScript();
    EXPECT_FALSE(w.AlphaGone);
    EXPECT_EQ(w.App.GetDesktop().Current, w.Alpha);
    EXPECT_EQ(w.Screen.CharAt(3, 1), 0xFE);
}

}  // namespace
