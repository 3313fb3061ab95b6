#include "app/AboutDialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "tests/support/SnapshotProgram.h"
#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

// Gives the scripted seconds one read at a time, then keeps the last one.
class FakeClock : public platform::Clock {
public:
    // Const as the interface asks, though each read uses up a scripted second; hence the mutable
    // fields. With Seconds {10, 11} the reads give 10, 11, 11 and so on.
    platform::TimeOfDay Now() const override
    {
        if (!Seconds.empty()) {
            Current = Seconds.front();
            Seconds.pop_front();
        }
        platform::TimeOfDay t;
        t.Hour = 12;
        t.Second = Current;
        return t;
    }
    mutable std::deque<int> Seconds;
    mutable int Current = 0;
};

// Replaces the first page line with one of 36 characters, 5 more than the credit area's 31 cells.
class LongFirstLine : public app::AboutDialog {
public:
    using app::AboutDialog::AboutDialog;
    std::string_view PageLine(int index) const override
    {
        return index == 0 ? "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" : app::AboutDialog::PageLine(index);
    }
};

// A box inserted into a screen of its own size, driven by direct events.
struct AboutBoxOnScreen {
    // The same size as the box, so screen and box coordinates agree.
    ui::MemoryScreen Screen{33, 19};
    ui::Program Program{Screen};
    FakeClock Clock;
    app::AboutDialog* Box = nullptr;

    template <class T = app::AboutDialog>
    void Open()
    {
        // Box only points at the dialog; the program takes the ownership.
        Box = &Program.Insert(std::make_unique<T>(ui::Rect(0, 0, 33, 19), "About", ui::kbNoKey, Clock));
        Program.Flush();
    }
    void Send(ui::Event event)
    {
        Box->HandleEvent(event);
        Program.Flush();
    }
    void Tick(int second)
    {
        // Queued before the event, so that a clock read made while handling it sees this second.
        Clock.Seconds.push_back(second);
        Send(ui::Event{});
    }
    // The 31 cells of the credit area's row (0 to 13).
    std::string CreditRow(int row) const { return Screen.RowText(row + 1, 1, 31); }
    // Cut and padded to 31 cells, the way a row of the credit area reads back from the screen.
    static std::string Shown(std::string_view line)
    {
        std::string text(line.substr(0, 31));
        text.resize(31, ' ');
        return text;
    }
    void ExpectRoll(int offset)
    {
        for (int row = 0; row < 14; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(CreditRow(row), Shown(Box->RollLine((row + offset) % 33)));
        }
    }
};

TEST(AboutDialog, PageStaysStillWithoutTheTriggerKey)
{
    AboutBoxOnScreen s;
    s.Open();
    EXPECT_NE(s.CreditRow(1).find("karvo"), std::string::npos);
    for (int second = 1; second < 40; ++second)
        s.Tick(second);
    // An ordinary key must not start the roll either.
    s.Send(ui::Event::KeyPress('a'));
    EXPECT_FALSE(s.Box->Rolling);
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.CreditRow(row), s.Shown(s.Box->PageLine(row)));
    }
}

TEST(AboutDialog, RollMovesOneLinePerChangedSecondAndLoops)
{
    AboutBoxOnScreen s;
    s.Open();
    // The key press uses up both seconds: LastSecond ends at 11 while the roll still stands at its
    // first line.
    s.Clock.Seconds = {10, 11};
    s.Send(ui::Event::KeyPress(ui::kbNoKey));
    ASSERT_TRUE(s.Box->Rolling);
    EXPECT_EQ(s.Box->LastSecond, 11);
    s.ExpectRoll(0);

    s.Tick(11);  // the same second again: nothing moves
    s.Tick(11);
    s.ExpectRoll(0);
    s.Tick(12);
    s.ExpectRoll(1);
    s.Tick(40);  // a jump of seconds is still one line
    s.ExpectRoll(2);

    // 28 moves take the offset from 2 to 30. The seconds run from 41 over 59 to 8, so the wrap of
    // the minute is covered too.
    int second = 40;
    for (int moves = 2; moves < 30; ++moves)
        s.Tick(++second % 60);
    // Rows below the roll's last line go on with its first lines.
    s.ExpectRoll(30);
    // Three more moves reach 33, which is offset 0 again.
    for (int moves = 30; moves < 33; ++moves)
        s.Tick(++second % 60);
    s.ExpectRoll(0);
}

TEST(AboutDialog, TriggerKeyAgainRestartsTheRoll)
{
    AboutBoxOnScreen s;
    s.Open();
    s.Clock.Seconds = {5, 6};
    s.Send(ui::Event::KeyPress(ui::kbNoKey));
    s.Tick(7);
    s.Tick(8);
    s.ExpectRoll(2);
    // The second changes from 8 to 9 within the key press, yet the restarted roll must stand at 0.
    s.Clock.Seconds = {8, 9};
    s.Send(ui::Event::KeyPress(ui::kbNoKey));
    s.ExpectRoll(0);
}

// A line's text takes its colour; the blanks after it keep the box's.
TEST(AboutDialog, BandLinesKeepTheirAttributes)
{
    AboutBoxOnScreen s;
    s.Open();
    const std::uint8_t plain = s.Box->GetColor(1);
    const std::uint8_t pageRows[14] = {plain, plain, plain, plain, plain, plain, plain,
                                       plain, 0x40,  0x70,  0x10,  plain, plain, plain};
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(s.Screen.AttrAt(1, row + 1), pageRows[row]);
        // Text starts in column 1, so a line needs 30 characters to reach column 30; a shorter one
        // leaves the plain attribute there.
        EXPECT_EQ(s.Screen.AttrAt(30, row + 1), s.Box->PageLine(row).size() > 29 ? pageRows[row] : plain);
    }

    s.Clock.Seconds = {0, 1};
    s.Send(ui::Event::KeyPress(ui::kbNoKey));
    // Second 1 was used by the key press, so the 31 seconds from 2 to 32 each move the roll by one
    // line.
    for (int second = 2; second < 2 + 31; ++second)
        s.Tick(second);
    ASSERT_EQ(s.Box->RollOffset, 31);
    // Roll lines 4, 5, 6 now stand in rows 6, 7, 8 (after lines 31, 32, 0 .. 3).
    for (int row = 0; row < 14; ++row) {
        SCOPED_TRACE(row);
        const std::uint8_t expected = row == 6 ? 0x40 : row == 7 ? 0x70 : row == 8 ? 0x10 : plain;
        EXPECT_EQ(s.Screen.AttrAt(1, row + 1), expected);
    }
}

TEST(AboutDialog, LongLineIsCutAtTheInnerEdge)
{
    AboutBoxOnScreen s;
    s.Open<LongFirstLine>();
    // 26 letters and the digits 0 to 4 fill the 31 cells; the '5' would fall on the frame in
    // column 32.
    EXPECT_EQ(s.CreditRow(0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
    EXPECT_NE(s.Screen.CharAt(32, 1), '5');
    EXPECT_EQ(s.Screen.CharAt(32, 1), s.Screen.CharAt(32, 2));  // the frame, as on every row
}

TEST(AboutDialog, LinesOfTheBoxFitTheCreditArea)
{
    AboutBoxOnScreen s;
    s.Open();
    for (int i = 0; i < s.Box->PageLength(); ++i)
        EXPECT_LE(s.Box->PageLine(i).size(), 31u) << i;
    for (int i = 0; i < s.Box->RollLength(); ++i)
        EXPECT_LE(s.Box->RollLine(i).size(), 31u) << i;
    // An index just past the last line gives an empty line.
    EXPECT_EQ(s.Box->PageLine(14), "");
    EXPECT_EQ(s.Box->RollLine(33), "");
}

using SnapshotProgram = karvo::test::FirstSnapshotProgram;

TEST(AboutBox, CentredWithTitleAndButton)
{
    ui::MemoryScreen screen(41, 23);
    SnapshotProgram program(screen);
    FakeClock clock;
    screen.PushIdle();
    screen.PushKey(ui::kbEsc);
    app::ShowAboutBox(program, clock);
    ASSERT_EQ(program.Rows.size(), 23u);
    // 33 by 19 centred on 41 by 23: columns 4 to 36, rows 2 to 20.
    EXPECT_NE(program.Rows[2].substr(4, 33).find("About"), std::string::npos) << program.Rows[2];
    // Box row 2 is credit row 1, below the frame and the first credit line.
    EXPECT_NE(program.Rows[2 + 2].find("karvo"), std::string::npos);
    // The credit area ends at box row 14, so the button's row 16 lies clear of it. The search
    // starts 2 columns inside the box.
    EXPECT_NE(program.Rows[2 + 16].substr(4 + 2, 28).find("O K"), std::string::npos) << program.Rows[18];
}

TEST(AboutBox, SaysWhichControlFileAndSettingsFileWereRead)
{
    ui::MemoryScreen screen(41, 23);
    SnapshotProgram program(screen);
    FakeClock clock;
    screen.PushIdle();
    screen.PushKey(ui::kbEsc);
    const std::string line =
        app::AboutControlFileLine({"/home/sysop/.config/karvo/", archive::ControlFilePlace::UserConfig}, "/home/sysop");
    app::ShowAboutBox(program, clock, line, "  Settings: ~/.config/karvo/kar");
    ASSERT_EQ(program.Rows.size(), 23u);
    // The box's first text row is row 3 of the screen; column 5 is its first.
    EXPECT_EQ(program.Rows[3 + 4].substr(5, 31), "  KARVO.CTL: ~/.config/karvo/  ");
    EXPECT_EQ(program.Rows[3 + 11].substr(5, 31), "  Settings: ~/.config/karvo/kar");
}

// The line names the file read by its path, as far as the box's row holds it.
TEST(AboutBox, ControlFileLineShowsThePathRead)
{
    using archive::ControlFilePlace;
    struct Case {
        archive::ControlFileLocation Location;
        const char* Home;
        const char* Expected;
    };
    const Case cases[] = {
        {{"/home/sysop/bbs/", ControlFilePlace::BesideProgram}, "/home/sysop/", "  KARVO.CTL: ~/bbs/"},
        {{"/srv/k/bin/../share/karvo/", ControlFilePlace::InstalledDefault}, "", "  KARVO.CTL: .../k/share/karvo/"},
        {{"/srv/k/", ControlFilePlace::InstalledDefault}, "/", "  KARVO.CTL: /srv/k/"},
        {{"/srv/", ControlFilePlace::Named, "night.ctl"}, "/home/sysop", "  KARVO.CTL: /srv/night.ctl"},
        {{"/srv/bbs/", ControlFilePlace::Named, "nightly.ctl"}, "", "  KARVO.CTL: ...bbs/nightly.ctl"},
        // The home directory is a whole component, not a prefix of one.
        {{"/home/sysop2/", ControlFilePlace::UserConfig}, "/home/sysop", "  KARVO.CTL: /home/sysop2/"},
        {{"/srv/k/bin/", ControlFilePlace::NotFound}, "", "  KARVO.CTL: none found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        const std::string line = app::AboutControlFileLine(c.Location, c.Home);
        EXPECT_EQ(line, c.Expected);
        EXPECT_LE(line.size(), 31u);
    }
}

TEST(AboutBox, EndedByOkEscapeOrClick)
{
    const struct {
        const char* Name;
        std::function<void(ui::MemoryScreen&)> Close;
    } cases[] = {
        {"Enter", [](ui::MemoryScreen& s) { s.PushKey(ui::kbEnter); }},
        {"Escape", [](ui::MemoryScreen& s) { s.PushKey(ui::kbEsc); }},
        {"click on O K",
         [](ui::MemoryScreen& s) {
             s.PushClick({10, 16});
         }},
        {"close icon",
         [](ui::MemoryScreen& s) {
             s.PushClick({3, 0});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::MemoryScreen screen(33, 19);
        ui::Program program(screen);
        FakeClock clock;
        c.Close(screen);
        screen.PushKey('x');  // left over: the box ended before the script ran dry
        app::ShowAboutBox(program, clock);
        EXPECT_GE(screen.ScriptLeft(), 1u);
        EXPECT_TRUE(program.Subviews().empty());
    }
}

}  // namespace
