#include <gtest/gtest.h>

#include <string>

#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ProgressLine.h"

namespace {

struct ProgressFixture {
    ProgressFixture() : Screen(30, 4), Program(Screen)
    {
        Program.MilliClock = [this] { return Now; };
    }
    ui::MemoryScreen Screen;
    ui::Program Program;
    std::uint64_t Now = 1000;
};

TEST(ProgressLine, ShowsOnlyAfterTheDelayAndEscapeStopsTheWork)
{
    ProgressFixture f;
    ui::ProgressLine progress(f.Program, 500);
    f.Screen.PushKey(ui::kbF2);
    // Escape is queued behind F2, so Step has to read past F2 to find it and must keep F2 for
    // later.
    f.Screen.PushKey(ui::kbEsc);
    // Before the line shows, input is left alone.
    EXPECT_TRUE(progress.Step("one"));
    f.Now += 400;
    EXPECT_TRUE(progress.Step("two"));
    EXPECT_FALSE(progress.Shown());
    EXPECT_EQ(f.Screen.ScriptLeft(), 2u);
    EXPECT_EQ(f.Screen.RowText(3, 0, 6), "      ");

    // 400 + 200 = 600 is past the delay of 500, so this step draws and reads the keys.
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

// A step for every name of a large directory makes its text only for the
// few steps that show it.
TEST(ProgressLine, TextIsMadeOnlyWhenShown)
{
    ProgressFixture f;
    ui::ProgressLine progress(f.Program, 500);
    int made = 0;
    const auto step = [&](int n) {
        return progress.Step([&made, n] {
            ++made;
            return "files " + std::to_string(n);
        });
    };
    for (int n = 1; n <= 1000; ++n) {
        // Only step 500 finds the delay over. The clock then stands still, so the later steps make
        // no new text.
        if (n == 500)
            f.Now += 600;
        EXPECT_TRUE(step(n));
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(f.Screen.RowText(3, 0, 11), " files 500 ");
}

TEST(ProgressLine, QuickWorkShowsNothing)
{
    ProgressFixture f;
    {
        // The inner block destroys the line before the screen is checked.
        ui::ProgressLine progress(f.Program);
        for (int i = 0; i < 100; ++i)
            EXPECT_TRUE(progress.Step("step"));
    }
    EXPECT_EQ(f.Screen.RowText(3, 0, 6), "      ");
}

// A termination signal, or the end of the terminal's input, stops the work
// at the next step, before the line shows and without reading input: the
// program ends next, within a second.
TEST(ProgressLine, TheProgramsEndStopsTheWorkAtOnce)
{
    for (const bool signal : {true, false}) {
        SCOPED_TRACE(signal ? "signal" : "input ended");
        ProgressFixture f;
        int pending = 0;
        f.Program.PendingSignal = [&] { return pending; };
        ui::ProgressLine progress(f.Program, 500);
        f.Screen.PushKey(ui::kbF2);
        EXPECT_TRUE(progress.Step("one"));
        if (signal)
            pending = 1;
        else
            f.Screen.HungUp = true;
        EXPECT_FALSE(progress.Step("two"));
        EXPECT_TRUE(progress.Cancelled());
        EXPECT_TRUE(progress.Ending());
        f.Now += 1000;
        EXPECT_FALSE(progress.Step("three"));
        EXPECT_FALSE(progress.Shown());
        EXPECT_EQ(f.Screen.ScriptLeft(), 1u);
    }
}

}  // namespace
