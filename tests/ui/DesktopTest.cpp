#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"
#include "ui/Tiling.h"

namespace {

using namespace ui;
using namespace windowtest;

// Inserts n numbered windows; the last one ends up in front.
std::vector<Window*> OpenWindows(Desktop& desktop, int n)
{
    std::vector<Window*> windows;
    for (int i = 1; i <= n; ++i)
        windows.push_back(
            &desktop.Insert(std::make_unique<Window>(Rect(i, i, 30 + i, 10 + i), "W" + std::to_string(i), i)));
    return windows;
}

TEST(Desktop, ShowsThePatternInTheBackgroundColour)
{
    MemoryScreen screen(20, 5);
    TestApp app(screen);
    app.Flush();
    EXPECT_EQ(screen.RowText(1), std::string(20, '\xB0'));
    EXPECT_EQ(screen.RowText(3), std::string(20, '\xB0'));
    EXPECT_EQ(screen.AttrAt(7, 2), 0x71);
}

TEST(Desktop, TilesMostRecentWindowFirstInAsSquareAGridAsPossible)
{
    struct Case {
        int Count;
        std::vector<Rect> FrontFirst;
    };
    // The desktop has 23 of the 25 screen rows. Three windows share one column with edges at 23/3
    // = 7 and 46/3 = 15, giving heights 7, 8 and 8; four make a 2 by 2 grid split at row 11,
    // filled down each column first.
    const std::vector<Case> cases = {
        {1, {Rect(0, 0, 80, 23)}},
        {2, {Rect(0, 0, 80, 11), Rect(0, 11, 80, 23)}},
        {3, {Rect(0, 0, 80, 7), Rect(0, 7, 80, 15), Rect(0, 15, 80, 23)}},
        {4, {Rect(0, 0, 40, 11), Rect(0, 11, 40, 23), Rect(40, 0, 80, 11), Rect(40, 11, 80, 23)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        MemoryScreen screen(80, 25);
        TestApp app(screen);
        std::vector<Window*> windows = OpenWindows(app.GetDesktop(), c.Count);
        screen.PushCommand(cmTile);
        app.RunScript();
        // With three windows, i = 0 picks index 2, which is W3, the one in front.
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(windows[static_cast<std::size_t>(c.Count - 1 - i)]->GetBounds(),
                      c.FrontFirst[static_cast<std::size_t>(i)]);
    }
}

TEST(Desktop, CascadesWithTheFrontWindowFurthestIn)
{
    struct Case {
        int Count;
        std::vector<Rect> FrontFirst;
    };
    // Each window starts one column and one row further in than the one behind it, while all keep
    // the lower right corner at (80, 23).
    const std::vector<Case> cases = {
        {1, {Rect(0, 0, 80, 23)}},
        {2, {Rect(1, 1, 80, 23), Rect(0, 0, 80, 23)}},
        {3, {Rect(2, 2, 80, 23), Rect(1, 1, 80, 23), Rect(0, 0, 80, 23)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Count);
        MemoryScreen screen(80, 25);
        TestApp app(screen);
        std::vector<Window*> windows = OpenWindows(app.GetDesktop(), c.Count);
        screen.PushCommand(cmCascade);
        app.RunScript();
        for (int i = 0; i < c.Count; ++i)
            EXPECT_EQ(windows[static_cast<std::size_t>(c.Count - 1 - i)]->GetBounds(),
                      c.FrontFirst[static_cast<std::size_t>(i)]);
    }
}

TEST(Desktop, TilingLeavesOutWindowsThatDoNotTileAndRefusesTooSmallCells)
{
    MemoryScreen screen(80, 25);
    TestApp app(screen);
    std::vector<Window*> windows = OpenWindows(app.GetDesktop(), 2);
    windows[0]->SetOptions(windows[0]->Options() & static_cast<std::uint16_t>(~option::Tileable));
    app.GetDesktop().Tile(app.GetDesktop().GetExtent());
    EXPECT_EQ(windows[0]->GetBounds(), Rect(1, 1, 31, 11));
    EXPECT_EQ(windows[1]->GetBounds(), Rect(0, 0, 80, 23));

    // Eight windows of at least six rows do not fit in four rows each.
    EXPECT_TRUE(TileRects(8, Rect(0, 0, 80, 23), {16, 6}).empty());
    EXPECT_TRUE(CascadeRects(3, Rect(0, 0, 17, 20), {16, 6}).empty());
}

TEST(Tiling, LeftOverWindowsGoIntoTheLastColumns)
{
    // Five windows make two columns: two windows of 24/2 = 12 rows in the first, three of 24/3 = 8
    // rows in the last.
    const std::vector<Rect> rects = TileRects(5, Rect(0, 0, 80, 24), {1, 1});
    const std::vector<Rect> expected = {Rect(0, 0, 40, 12), Rect(0, 12, 40, 24), Rect(40, 0, 80, 8),
                                        Rect(40, 8, 80, 16), Rect(40, 16, 80, 24)};
    EXPECT_EQ(rects, expected);
}

TEST(Desktop, NextAndPreviousCycleThroughTheWindows)
{
    MemoryScreen screen(80, 25);
    TestApp app(screen);
    std::vector<Window*> w = OpenWindows(app.GetDesktop(), 3);
    struct Step {
        std::uint16_t Command;
        int Front;  // number of the window in front afterwards
    };
    const std::vector<Step> steps = {{cmNext, 1}, {cmNext, 2}, {cmNext, 3}, {cmPrev, 2}, {cmPrev, 1}, {cmPrev, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Command == cmNext ? "next" : "previous");
        screen.PushCommand(s.Command);
        app.RunScript();
        auto* front = dynamic_cast<Window*>(app.GetDesktop().Subviews().back().get());
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->Number, s.Front);
        EXPECT_EQ(app.GetDesktop().Current, front);
        EXPECT_TRUE(front->GetState(state::Active));
    }
    int active = 0;
    for (Window* window : w)
        active += window->GetState(state::Active) ? 1 : 0;
    EXPECT_EQ(active, 1);
}

}  // namespace
