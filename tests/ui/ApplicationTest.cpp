#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/ui/WindowTestSupport.h"
#include "ui/Button.h"
#include "ui/Dialog.h"
#include "ui/InputLine.h"

namespace {

using namespace ui;
using namespace windowtest;

std::string Pad(std::string s, int width)
{
    // RowText gives the full width of the screen, so expected text needs its trailing blanks. A
    // string longer than the width would be cut here.
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

TEST(Application, LaysOutMenuBarDesktopAndStatusLine)
{
    MemoryScreen screen(40, 8);
    TestApp app(screen);
    app.Flush();
    EXPECT_EQ(app.MenuBar->GetBounds(), Rect(0, 0, 40, 1));
    // The right and bottom edges are exclusive: the desktop fills rows 1 to 6, between the menu
    // bar in row 0 and the status line in row 7.
    EXPECT_EQ(app.DeskTop->GetBounds(), Rect(0, 1, 40, 7));
    EXPECT_EQ(app.StatusLine->GetBounds(), Rect(0, 7, 40, 8));
    EXPECT_EQ(screen.RowText(0), Pad("  \xF0  File  Window ", 40));
    for (int y = 1; y < 7; ++y)
        EXPECT_EQ(screen.RowText(y), std::string(40, '\xB0'));
    EXPECT_EQ(screen.RowText(7), Pad(" Alt-X Exit  F9 Make ", 40));
    EXPECT_EQ(app.Current, app.DeskTop);
}

TEST(Application, ScreenResizeLaysEverythingOutAgain)
{
    MemoryScreen screen(40, 8);
    TestApp app(screen);
    auto& full = app.GetDesktop().Insert(std::make_unique<Window>(app.GetDesktop().GetExtent(), "Full", 1));
    auto& small = app.GetDesktop().Insert(std::make_unique<Window>(Rect(20, 2, 40, 6), "Small", 2));
    screen.ResizeTo(60, 12);
    app.RunScript();
    EXPECT_EQ(app.MenuBar->GetBounds(), Rect(0, 0, 60, 1));
    EXPECT_EQ(app.DeskTop->GetBounds(), Rect(0, 1, 60, 11));
    EXPECT_EQ(app.StatusLine->GetBounds(), Rect(0, 11, 60, 12));
    EXPECT_EQ(full.GetBounds(), Rect(0, 0, 60, 10));  // a window over the desktop still covers it
    EXPECT_EQ(small.GetBounds(), Rect(30, 3, 60, 10));
    EXPECT_EQ(screen.RowText(0), Pad("  \xF0  File  Window ", 60));
    EXPECT_EQ(screen.RowText(11), Pad(" Alt-X Exit  F9 Make ", 60));
    EXPECT_EQ(screen.CharAt(59, 10), 0xD9);  // the front window's corner

    screen.ResizeTo(30, 8);
    app.RunScript();
    EXPECT_EQ(app.DeskTop->GetBounds(), Rect(0, 1, 30, 7));
    EXPECT_EQ(full.GetBounds(), Rect(0, 0, 30, 6));
    EXPECT_EQ(screen.RowText(7), Pad(" Alt-X Exit  F9 Make ", 30));
    EXPECT_EQ(small.GetBounds(), Rect(14, 0, 30, 6));  // moved back in, at its least size
    EXPECT_EQ(screen.RowText(1, 14, 16),
              "\xC9\xCD[\xFE] S \xCD"
              "2\xCD[\x18]\xCD\xBB");  // the title is cut
}

TEST(Application, AWindowOpenedOnATinyScreenCoversTheDesktopAfterAResize)
{
    // A terminal of 1x1 or 2x2 at start leaves the desktop no room; a window
    // opened over it then covers the desktop once there is room, and the
    // whole screen is drawn again.
    for (const int side : {1, 2}) {
        SCOPED_TRACE(side);
        MemoryScreen screen(side, side);
        TestApp app(screen);
        auto& full = app.GetDesktop().Insert(std::make_unique<Window>(app.GetDesktop().GetExtent(), "Full", 1));
        screen.ResizeTo(60, 20);
        app.RunScript();
        EXPECT_EQ(full.GetBounds(), Rect(0, 0, 60, 18));
        EXPECT_EQ(screen.RowText(1, 0, 60), "\xC9\xCD[\xFE]" + std::string(20, '\xCD') + " Full " +
                                                std::string(22, '\xCD') + "1\xCD[\x12]\xCD\xBB");
        EXPECT_EQ(screen.RowText(19), Pad(" Alt-X Exit  F9 Make ", 60));
    }
}

TEST(Application, AResizeCentresADialogAgainAtItsOwnSize)
{
    MemoryScreen screen(60, 20);
    TestApp app(screen);
    auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 10), "Centred");
    dialog->SetOptions(dialog->Options() | option::Centered);
    auto& line = dialog->Insert(std::make_unique<InputLine>(Rect(3, 2, 37, 3), 40));
    line.SetGrowMode(grow::HiX);  // shrinks with the dialog, as the description editor does
    auto& button = dialog->Insert(std::make_unique<Button>(Rect(15, 6, 25, 8), "O~K~", cmOK, bfDefault));
    Dialog& shown = app.GetDesktop().Insert(std::move(dialog));
    EXPECT_EQ(shown.GetBounds(), Rect(10, 4, 50, 14));

    struct Step {
        int Width;
        int Height;
        Rect Dialog;
    };
    const Step steps[] = {
        {20, 8, Rect(0, 0, 20, 6)},     // smaller than the dialog: kept inside the desktop
        {80, 25, Rect(20, 6, 60, 16)},  // room again: its own size, centred
        {50, 11, Rect(5, 0, 45, 9)},    // one row short
        {60, 20, Rect(10, 4, 50, 14)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.Width) + "x" + std::to_string(step.Height));
        screen.ResizeTo(step.Width, step.Height);
        app.RunScript();
        EXPECT_EQ(shown.GetBounds(), step.Dialog);
        if (shown.Size() == Point{40, 10}) {
            EXPECT_EQ(line.GetBounds(), Rect(3, 2, 37, 3));
            EXPECT_EQ(button.GetBounds(), Rect(15, 6, 25, 8));
        }
    }
}

TEST(Application, QuitEndsTheEventLoop)
{
    MemoryScreen screen(40, 8);
    TestApp app(screen);
    screen.PushCommand(cmQuit);
    // Queued behind the quit command, this key must stay unread; it is the one script entry left
    // after Run returns.
    screen.PushKey(kbF2);
    EXPECT_EQ(app.Run(), cmQuit);
    EXPECT_EQ(screen.ScriptLeft(), 1u);
    EXPECT_TRUE(app.Commands.empty());
}

}  // namespace
