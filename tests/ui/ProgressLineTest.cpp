#include <gtest/gtest.h>

#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace {

struct ProgressFixture {
    ProgressFixture() : Screen(30, 4), Program(Screen) { Program.MilliClock = [this] { return Now; }; }
    ui::MemoryScreen Screen;
    ui::Program Program;
    std::uint64_t Now = 1000;
};

TEST(ProgressLine, ShowsOnlyAfterTheDelayAndEscapeStopsTheWork)
{
    ProgressFixture f;
    ui::ProgressLine progress(f.Program, 500);
    f.Screen.PushKey(ui::kbF2);
    f.Screen.PushKey(ui::kbEsc);
    // Before the line shows, input is left alone.
    EXPECT_TRUE(progress.Step("one"));
    f.Now += 400;
    EXPECT_TRUE(progress.Step("two"));
    EXPECT_FALSE(progress.Shown());
    EXPECT_EQ(f.Screen.ScriptLeft(), 2u);
    EXPECT_EQ(f.Screen.RowText(3, 0, 6), "      ");

    f.Now += 200;
    EXPECT_FALSE(progress.Step("three"));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(f.Screen.RowText(3, 0, 7), " three ");
    EXPECT_EQ(f.Screen.AttrAt(20, 3), 0x70);
    // Other keys wait for after the work.
    ui::Event next;
    f.Program.GetEvent(next);
    EXPECT_EQ(next.What, ui::EventKind::KeyDown);
    EXPECT_EQ(next.Key.KeyCode, ui::kbF2);
}

TEST(ProgressLine, QuickWorkShowsNothing)
{
    ProgressFixture f;
    {
        ui::ProgressLine progress(f.Program);
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE(progress.Step("step"));
    }
    EXPECT_EQ(f.Screen.RowText(3, 0, 6), "      ");
}

}  // namespace
