#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/ui/DialogTestSupport.h"
#include "ui/Button.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;
using uitest::ControlBox;

// A box with the buttons Yes (0,0), No (12,0) and OK (24,0, default), and an
// input line at row 3 when asked for; the No button has the focus.
std::unique_ptr<ControlBox> MakeBox(bool withInputLine = false)
{
    auto box = std::make_unique<ControlBox>(Rect(0, 0, 40, 5));
    // The input line goes in first, which makes it index 0 in insertion order and moves the
    // buttons up by one; callers that look views up by index depend on this.
    if (withInputLine)
        box->Insert(std::make_unique<InputLine>(Rect(0, 3, 20, 4), 10));
    box->Insert(std::make_unique<Button>(Rect(0, 0, 10, 2), "~Y~es", cmYes, bfNormal));
    auto& no = box->Insert(std::make_unique<Button>(Rect(12, 0, 22, 2), "~N~o", cmNo, bfNormal));
    box->Insert(std::make_unique<Button>(Rect(24, 0, 34, 2), "O~K~", cmOK, bfDefault));
    // Inserting a selectable view gives it the focus, so without this call the OK button would
    // have it, being the last one in.
    no.Select();
    return box;
}

TEST(Button, DrawsFaceTitleAndShadow)
{
    MemoryScreen screen(12, 3);
    Program program(screen);
    auto& box = program.Insert(std::make_unique<ControlBox>(Rect(0, 0, 12, 3)));
    box.Insert(std::make_unique<Button>(Rect(0, 0, 10, 2), "O~K~", cmOK, bfDefault));
    // Inserted after OK so that OK is not the last view in, which would hold the focus and show
    // other colours. Hiding it keeps it off the screen.
    auto& other = box.Insert(std::make_unique<Button>(Rect(0, 2, 10, 3), "x", cmNo, bfNormal));
    other.Hide();
    program.Flush();
    // The face takes columns 1 to 8 and the shadow column 9. The two letters of the title are
    // centred on the face: (8 - 2) / 2 = 3 blanks, so they start at column 4.
    EXPECT_EQ(screen.RowText(0, 0, 10), "    OK   \xDC");
    // The lower shadow is as wide as the face but one column further right, from 2 to 9.
    EXPECT_EQ(screen.RowText(1, 0, 10), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
    // Default and not focused: the default colour with the hot letter in the shortcut colour.
    EXPECT_EQ(screen.AttrAt(0, 0), 0x70);
    EXPECT_EQ(screen.AttrAt(1, 0), 0x2B);
    EXPECT_EQ(screen.AttrAt(4, 0), 0x2B);
    // Column 5 holds the K, the letter marked by the tildes.
    EXPECT_EQ(screen.AttrAt(5, 0), 0x2E);
    EXPECT_EQ(screen.AttrAt(9, 0), 0x70);
}

TEST(Button, IsPressedInEveryClassicWay)
{
    struct Case {
        const char* Name;
        bool WithInputLine;
        std::function<void(MemoryScreen&)> Script;
        std::uint16_t Expected;
    };
    const Case cases[] = {
        {"space on the focused button", false, [](MemoryScreen& s) { s.PushKey(kbSpace); }, cmNo},
        {"alt and the hot letter", false, [](MemoryScreen& s) { s.PushKey(kbAltY); }, cmYes},
        {"alt and the hot letter from an input line", true,
         [](MemoryScreen& s) {
             s.PushKey(kbTab);
             s.PushKey(kbAltY);
         },
         cmYes},
        {"the plain hot letter", false, [](MemoryScreen& s) { s.PushText("y"); }, cmYes},
        {"the default button takes cmDefault", false,
         [](MemoryScreen& s) { s.PushEvent(Event::BroadcastEvent(cmDefault)); }, cmNo},
        {"a click on the face", false,
         [](MemoryScreen& s) {
             s.PushClick({3, 0});
         },
         cmYes},
        {"a click released elsewhere does nothing", false,
         [](MemoryScreen& s) {
             s.PushEvent(Event::MouseAt(EventKind::MouseDown, {3, 0}));
             s.PushEvent(Event::MouseAt(EventKind::MouseMove, {3, 4}));
             s.PushEvent(Event::MouseAt(EventKind::MouseUp, {3, 4}, 0));
             s.PushKey(kbAltN);
         },
         cmNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(40, 6);
        Program program(screen);
        c.Script(screen);
        EXPECT_EQ(program.ExecuteDialog(MakeBox(c.WithInputLine)), c.Expected);
    }
}

TEST(Button, PlainLetterGoesIntoAFocusedInputLine)
{
    MemoryScreen screen(40, 6);
    Program program(screen);
    auto& box = program.Insert(MakeBox(true));
    auto* line = dynamic_cast<InputLine*>(box.InInsertionOrder()[0]);
    ASSERT_NE(line, nullptr);
    line->Select();
    // A key code carries the scan code in its high byte and the character in its low byte.
    Event key = Event::KeyPress(static_cast<std::uint16_t>((ScanCodeFor('y') << 8) | 'y'));
    box.HandleEvent(key);
    EXPECT_EQ(line->Data, "y");
    Event pending;
    // The key went straight to the box, without an event loop, so a pressed Yes button would have
    // left its command waiting in the program. Fetching the next event shows that none is there.
    program.GetEvent(pending);
    EXPECT_NE(pending.What, EventKind::Command);
}

TEST(Button, FocusedButtonTakesTheDefaultRoleWhileFocused)
{
    MemoryScreen screen(40, 6);
    Program program(screen);
    auto& box = program.Insert(MakeBox());
    // There is no input line in this box, so indices 0, 1 and 2 are Yes, No and OK.
    auto order = box.InInsertionOrder();
    auto& yes = dynamic_cast<Button&>(*order[0]);
    auto& no = dynamic_cast<Button&>(*order[1]);
    auto& ok = dynamic_cast<Button&>(*order[2]);
    EXPECT_TRUE(no.IsDefault());
    // OK gives up the default role while another button has the focus, so only one button answers
    // cmDefault at a time.
    EXPECT_FALSE(ok.IsDefault());
    yes.Select();
    EXPECT_TRUE(yes.IsDefault());
    EXPECT_FALSE(no.IsDefault());
    ok.Select();
    EXPECT_TRUE(ok.IsDefault());
    EXPECT_FALSE(yes.IsDefault());
    program.Flush();
    // Column 25 is the first face column of OK, which starts at 24; column 1 is that of Yes.
    EXPECT_EQ(screen.AttrAt(25, 0), 0x2F);  // focused
    EXPECT_EQ(screen.AttrAt(1, 0), 0x20);   // normal
}

TEST(Button, DisabledCommandDisablesTheButton)
{
    MemoryScreen screen(40, 6);
    Program program(screen);
    // Disabled before the box exists, so the button has to pick the state up by itself. Alt-Y must
    // then do nothing and leave Alt-N to end the box; otherwise the result would be cmYes.
    program.SetCommandEnabled(cmYes, false);
    screen.PushKey(kbAltY);
    screen.PushKey(kbAltN);
    EXPECT_EQ(program.ExecuteDialog(MakeBox()), cmNo);

    auto& shown = program.Insert(MakeBox());
    program.Flush();
    EXPECT_TRUE(shown.InInsertionOrder()[0]->GetState(state::Disabled));
    EXPECT_EQ(screen.AttrAt(1, 0), 0x78);
    // No loop is running for this box, so the test fetches the resulting broadcast and hands it to
    // the program itself; that is how the button learns that its command is back.
    program.SetCommandEnabled(cmYes, true);
    Event e;
    program.GetEvent(e);  // the command-set broadcast
    program.HandleEvent(e);
    EXPECT_FALSE(shown.InInsertionOrder()[0]->GetState(state::Disabled));
}

TEST(Button, BroadcastButtonNotifiesTheOwner)
{
    MemoryScreen screen(40, 6);
    Program program(screen);
    auto& box = program.Insert(std::make_unique<ControlBox>(Rect(0, 0, 40, 5)));
    auto& recorder = box.Insert(std::make_unique<uitest::Recorder>(Rect(0, 4, 1, 5)));
    auto& button = box.Insert(std::make_unique<Button>(Rect(0, 0, 10, 2), "~G~o", 900, bfBroadcast));
    // Drops whatever the recorder saw while the box was being filled.
    recorder.Seen.clear();
    button.Press();
    // The whole list is compared, so the order counts: cmRecordHistory goes out first, then the
    // button's own command.
    EXPECT_EQ(recorder.Seen, (std::vector<std::uint16_t>{cmRecordHistory, 900}));
}

}  // namespace
