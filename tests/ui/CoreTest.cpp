#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Palette.h"
#include "ui/Program.h"

namespace {

using namespace ui;

// A view that fills itself with one character and records what reaches it.
class Probe : public View {
public:
    Probe(const Rect& r, char fill, bool selectable = true) : View(r), Fill(fill)
    {
        if (selectable)
            SetOptions(Options() | option::Selectable);
        AcceptEvents(EventKind::Broadcast);
    }
    void Draw() override
    {
        for (int y = 0; y < Size().Y; ++y)
            WriteChar(0, y, static_cast<std::uint8_t>(Fill), 0x1F, Size().X);
    }
    void HandleEvent(Event& e) override
    {
        View::HandleEvent(e);
        if (e.What == EventKind::Nothing)
            return;
        Seen.push_back(e);
        if (ClearBroadcasts && e.What == EventKind::Broadcast)
            ClearEvent(e);
    }
    char Fill;
    bool ClearBroadcasts = false;
    std::vector<Event> Seen;
};

class Modal : public Group {
public:
    explicit Modal(const Rect& r) : Group(r) {}
    void HandleEvent(Event& e) override
    {
        // An idle tick arrives as an event of kind Nothing. It is counted before the base class
        // runs, since an event used up there would look the same afterwards.
        if (e.What == EventKind::Nothing)
            ++IdleTicks;
        Group::HandleEvent(e);
        if (e.What == EventKind::Command && (e.Command == cmOK || e.Command == cmCancel)) {
            // EndModal sets the command that the modal loop returns; clearing the event marks the
            // command as handled.
            EndModal(e.Command);
            ClearEvent(e);
        }
    }
    int IdleTicks = 0;
};

class CountingProgram : public Program {
public:
    using Program::Program;
    void Idle() override { ++Idles; }
    int Idles = 0;
};

TEST(ViewTree, FrontViewCoversTheOneBehind)
{
    MemoryScreen screen(10, 3);
    Program program(screen);
    program.Insert(std::make_unique<Probe>(Rect(0, 0, 6, 3), 'a'));
    // Overlaps the first view in columns 3 to 5 of row 1 and reaches two columns past it, hence
    // three a's and five b's in that row.
    program.Insert(std::make_unique<Probe>(Rect(3, 1, 8, 2), 'b'));
    program.RedrawAll();
    program.Flush();
    EXPECT_EQ(screen.RowText(0, 0, 6), "aaaaaa");
    EXPECT_EQ(screen.RowText(1, 0, 8), "aaabbbbb");
    // Redrawing the view behind must not paint over the one in front.
    program.Subviews()[0]->DrawView();
    program.Flush();
    EXPECT_EQ(screen.RowText(1, 0, 8), "aaabbbbb");
}

TEST(ViewTree, WritesAreClippedToTheOwner)
{
    MemoryScreen screen(10, 2);
    Program program(screen);
    auto& group = program.Insert(std::make_unique<Group>(Rect(2, 0, 5, 2)));
    // Sticks out of its three-column owner on both sides. The owner starts at screen column 2, so
    // only columns 2 to 4 may show an x.
    group.Insert(std::make_unique<Probe>(Rect(-1, 0, 6, 1), 'x'));
    program.RedrawAll();
    program.Flush();
    // Cells that nothing has drawn on read as zero bytes. The length has to be given, because the
    // literal would otherwise end at its first zero.
    EXPECT_EQ(screen.RowText(0), std::string("\0\0xxx\0\0\0\0\0", 10));
}

// The region a view may draw on is worked out once per draw (one walk of the
// owners for a DrawView, none at all for the children of a group's draw),
// however many rows and views write; the screen comes out as before.
TEST(ViewTree, ClippingIsWorkedOutOncePerDrawNotPerWrite)
{
    MemoryScreen screen(40, 20);
    Program program(screen);
    auto& group = program.Insert(std::make_unique<Group>(Rect(1, 1, 39, 19)));
    group.Insert(std::make_unique<Probe>(Rect(0, 0, 20, 18), 'a'));
    group.Insert(std::make_unique<Probe>(Rect(10, 2, 30, 16), 'b'));
    auto& front = group.Insert(std::make_unique<Probe>(Rect(15, 4, 38, 12), 'c'));
    front.SetState(state::Shadow, true);

    std::uint64_t before = View::RegionWalks();
    program.RedrawAll();
    EXPECT_EQ(View::RegionWalks() - before, 1u);  // the program's own, the root of the draw
    program.Flush();
    const std::string middle = screen.RowText(6, 1, 38);
    EXPECT_EQ(middle, std::string(10, 'a') + std::string(5, 'b') + std::string(23, 'c'));
    // The shadow of the front view falls on the rows below it.
    EXPECT_EQ(screen.AttrAt(18, 13), palette::ShadowAttr);
    EXPECT_EQ(screen.AttrAt(17, 13), 0x1F);

    before = View::RegionWalks();
    group.Subviews()[1]->DrawView();  // 14 rows, one walk
    EXPECT_EQ(View::RegionWalks() - before, 1u);
    group.DrawView();  // three children, one walk
    EXPECT_EQ(View::RegionWalks() - before, 2u);
    program.Flush();
    EXPECT_EQ(screen.RowText(6, 1, 38), middle);

    // A write outside a draw works out a region for itself.
    before = View::RegionWalks();
    front.WriteChar(0, 0, 'x', 0x1F, 1);
    EXPECT_EQ(View::RegionWalks() - before, 1u);
}

TEST(ViewTree, PaletteMapsThroughOwners)
{
    class Blue : public Group {
    public:
        using Group::Group;
        std::string_view GetPalette() const override { return "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"; }
    };
    class Scroll : public View {
    public:
        using View::View;
        std::string_view GetPalette() const override { return "\x06\x07"; }
    };
    MemoryScreen screen(10, 2);
    Program program(screen);
    auto& window = program.Insert(std::make_unique<Blue>(Rect(0, 0, 5, 2)));
    auto& scroller = window.Insert(std::make_unique<Scroll>(Rect(0, 0, 2, 1)));
    // Indices count from 1 and pass through each owner's palette in turn. Entry 1 of the scroller
    // is 6, entry 6 of the window is 0x0D, and entry 0x0D of the program gives the attribute 0x1E.
    EXPECT_EQ(scroller.GetColor(1), 0x1E);
    EXPECT_EQ(scroller.GetColor(2), 0x71);
    // The scroller's palette has two entries, so index 3 cannot be mapped and yields this fixed
    // attribute instead.
    EXPECT_EQ(scroller.GetColor(3), 0xCF);  // beyond the palette
    EXPECT_EQ(program.GetColor(2), 0x70);
}

TEST(ViewTree, InsertSelectsAndTabFollowsInsertionOrder)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    auto& group = program.Insert(std::make_unique<Group>(Rect(0, 0, 20, 5)));
    auto& a = group.Insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), 'a'));
    group.Insert(std::make_unique<Probe>(Rect(1, 0, 2, 1), '-', false));
    auto& b = group.Insert(std::make_unique<Probe>(Rect(2, 0, 3, 1), 'b'));
    auto& c = group.Insert(std::make_unique<Probe>(Rect(3, 0, 4, 1), 'c'));
    EXPECT_EQ(group.Current, &c);  // the last selectable view inserted
    EXPECT_TRUE(c.Focused());
    group.FocusNext(true);
    EXPECT_EQ(group.Current, &a);  // wraps to the first
    group.FocusNext(true);
    EXPECT_EQ(group.Current, &b);  // skips the unselectable one
    // Going backwards from b skips the unselectable view as well and lands on a.
    group.FocusNext(false);
    EXPECT_EQ(group.Current, &a);
    EXPECT_TRUE(a.Focused());
    EXPECT_FALSE(b.Focused());
}

TEST(Events, KeysGoToTheFocusedViewAndMouseToTheOneUnderIt)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    auto& left = program.Insert(std::make_unique<Probe>(Rect(0, 0, 5, 5), 'l'));
    auto& right = program.Insert(std::make_unique<Probe>(Rect(5, 0, 10, 5), 'r'));
    left.Seen.clear();
    right.Seen.clear();
    left.SetEventMask(EventKind::MouseDown | EventKind::KeyDown);
    right.SetEventMask(EventKind::MouseDown | EventKind::KeyDown);
    Event key = Event::KeyPress(kbF2);
    program.HandleEvent(key);
    ASSERT_EQ(right.Seen.size(), 1u);
    EXPECT_TRUE(left.Seen.empty());

    Event click = Event::MouseAt(EventKind::MouseDown, {1, 1});
    program.HandleEvent(click);
    // The first click only selects the view (it has no first-click option).
    EXPECT_EQ(program.Current, &left);
    EXPECT_TRUE(left.Seen.empty());
    Event second = Event::MouseAt(EventKind::MouseDown, {2, 1});
    program.HandleEvent(second);
    ASSERT_EQ(left.Seen.size(), 1u);
    EXPECT_EQ(left.Seen[0].Mouse.Where, (Point{2, 1}));
}

TEST(Events, BroadcastReachesEveryViewUntilCleared)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    auto& a = program.Insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), 'a'));
    auto& b = program.Insert(std::make_unique<Probe>(Rect(1, 0, 2, 1), 'b'));
    auto& c = program.Insert(std::make_unique<Probe>(Rect(2, 0, 3, 1), 'c'));
    a.Seen.clear();
    b.Seen.clear();
    c.Seen.clear();
    Message(&program, EventKind::Broadcast, 2000, nullptr);
    EXPECT_EQ(a.Seen.size(), 1u);
    EXPECT_EQ(b.Seen.size(), 1u);
    EXPECT_EQ(c.Seen.size(), 1u);
    b.ClearBroadcasts = true;
    EXPECT_EQ(Message(&program, EventKind::Broadcast, 2000, nullptr), &b);
    EXPECT_EQ(a.Seen.size(), 2u);
    EXPECT_EQ(c.Seen.size(), 1u);
}

// Commands carry their values in fields of their types: a queued paste
// holds its own text, a command about a view names the view itself, and a
// number arrives as a number.
TEST(Events, CarryTheirValuesTyped)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    auto& a = program.Insert(std::make_unique<Probe>(Rect(0, 0, 1, 1), 'a'));
    std::string text = "pasted";
    program.PutEvent(Event::TextCommand(cmPasteText, text));
    text = "changed";
    program.PutEvent(Event::CommandEvent(cmListItemSelected, &a));
    Event event;
    program.GetEvent(event);
    EXPECT_EQ(event.Command, cmPasteText);
    EXPECT_EQ(event.Text, "pasted");
    program.GetEvent(event);
    EXPECT_EQ(event.Subject, &a);
    a.Seen.clear();
    Event select = Event::BroadcastEvent(cmSelectWindowNum);
    select.Number = 3;
    Message(&program, select);
    ASSERT_EQ(a.Seen.size(), 1u);
    EXPECT_EQ(a.Seen[0].Number, 3);
}

TEST(ModalLoop, EndsWithTheCommandAndGivesIdleTicks)
{
    MemoryScreen screen(20, 5);
    CountingProgram program(screen);
    screen.PushIdle(2);
    screen.PushCommand(cmOK);
    auto dialog = std::make_unique<Modal>(Rect(0, 0, 10, 3));
    // The owner takes over the dialog below, so a plain pointer is kept for running it and for
    // reading its counter.
    Modal* raw = dialog.get();
    auto& owner = program.DialogOwner();
    owner.Insert(std::move(dialog));
    // ExecuteView runs a view that is already inserted, whereas ExecuteDialog takes the dialog
    // itself.
    EXPECT_EQ(program.ExecuteView(*raw), cmOK);
    // One idle tick reaches both the modal view and the program's Idle, so both counts match the
    // two ticks queued.
    EXPECT_EQ(raw->IdleTicks, 2);
    EXPECT_EQ(program.Idles, 2);
}

// After input the first idle moment comes soon; after it the program waits
// until its idle work is due (and for ever when none is), and a held
// button repeats at its own pace.
TEST(ModalLoop, AnIdleProgramSleepsUntilItsIdleWorkIsDue)
{
    struct TimedProgram : Program {
        using Program::Program;
        int IdleWorkDueMs() override { return DueMs; }
        int DueMs = 730;
    };
    MemoryScreen screen(20, 5);
    TimedProgram program(screen);
    screen.PushKey(kbF2);
    screen.PushIdle(3);
    screen.PushKey(kbF2);
    screen.PushIdle(2);
    screen.PushKey(kbF2);
    screen.PushIdle(2);
    screen.PushKey(kbF2);
    screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {1, 1}));
    screen.PushIdle(2);
    screen.PushKey(kbF2);
    Event e;
    for (int i = 0; i < 8; ++i)
        program.GetEvent(e);
    program.DueMs = -1;
    for (int i = 0; i < 7; ++i)
        program.GetEvent(e);
    EXPECT_EQ(screen.Waits, (std::vector<int>{50, 50, 730, 730, 730, 50, 730, 730, 50, -1, -1, 50, 50, 80, 80}));
}

TEST(ModalLoop, ARunDryScriptCancelsEveryLoop)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    screen.PushKey(kbF2);
    EXPECT_EQ(program.ExecuteDialog(std::make_unique<Modal>(Rect(0, 0, 10, 3))), cmCancel);
    // ExecuteDialog also takes the dialog out of the program once its loop has ended.
    EXPECT_TRUE(program.Subviews().empty());
}

TEST(ModalLoop, DisabledCommandsAreNotDelivered)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    program.SetCommandEnabled(cmOK, false);
    // Put into the program's own queue rather than the script. If it were delivered, the loop
    // would end with cmOK.
    program.PutEvent(Event::CommandEvent(cmOK));
    screen.PushCommand(cmCancel);
    EXPECT_EQ(program.ExecuteDialog(std::make_unique<Modal>(Rect(0, 0, 10, 3))), cmCancel);
}

TEST(Mouse, SecondPressInTimeIsADoubleClick)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    std::uint64_t now = 1000;
    // The clock reads the local variable by reference, so the test decides how much time passes
    // between events.
    program.MilliClock = [&] { return now; };
    screen.PushClick({3, 3});
    screen.PushClick({3, 3});
    screen.PushClick({3, 3});
    std::vector<bool> doubles;
    // Three clicks make six events, a press and a release each. With 100 ms added after every
    // event, the presses fall at 1000, 1200 and 1400.
    for (int i = 0; i < 6; ++i) {
        Event e;
        program.GetEvent(e);
        if (e.What == EventKind::MouseDown)
            doubles.push_back(e.Mouse.Double);
        now += 100;
    }
    // A double click uses up its pair: the third press is as close to the second as that was to
    // the first, yet it starts afresh.
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false}));
}

TEST(Mouse, HeldButtonRepeats)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    std::uint64_t now = 0;
    program.MilliClock = [&] { return now; };
    screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {1, 1}));
    screen.PushIdle(3);
    screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {1, 1}, 0));
    Event e;
    program.GetEvent(e);
    ASSERT_EQ(e.What, EventKind::MouseDown);
    // Half a second after the press, with the button still down, the queued idle tick turns into a
    // repeat event.
    now = 500;
    program.GetEvent(e);
    EXPECT_EQ(e.What, EventKind::MouseAuto);
    now = 520;  // within the repeat interval: an idle tick instead
    program.GetEvent(e);
    EXPECT_EQ(e.What, EventKind::Nothing);
}

TEST(Screen, ResizeLaysOutAgain)
{
    MemoryScreen screen(20, 5);
    Program program(screen);
    auto& v = program.Insert(std::make_unique<Probe>(Rect(0, 0, 20, 5), 'z'));
    v.SetGrowMode(grow::HiX | grow::HiY);
    screen.ResizeTo(30, 8);
    Event e;
    program.GetEvent(e);
    program.Flush();
    EXPECT_EQ(program.ScreenSize(), (Point{30, 8}));
    EXPECT_EQ(v.Size(), (Point{30, 8}));
    EXPECT_EQ(screen.RowText(7), std::string(30, 'z'));
}

}  // namespace
