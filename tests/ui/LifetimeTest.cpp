#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tests/ui/WindowTestSupport.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;
using windowtest::TestApp;

constexpr int Width = 40, Height = 12;

// A window that runs a step of the test for every key it is given, and
// tells when it is destroyed.
class KeyWindow : public Window {
public:
    KeyWindow(const Rect& r, int number, bool& destroyed, std::function<void(KeyWindow&)> onKey)
        : Window(r, "W" + std::to_string(number), number), Destroyed(destroyed), OnKey(std::move(onKey))
    {
    }
    ~KeyWindow() override { Destroyed = true; }
    void HandleEvent(Event& event) override
    {
        // The base class goes first, so a key that Window uses itself is no longer a KeyDown here
        // and does not trigger the step.
        Window::HandleEvent(event);
        if (event.What != EventKind::KeyDown)
            return;
        OnKey(*this);
        // Runs even if OnKey has closed this window, which works because destruction is put off
        // until the handler has returned.
        ClearEvent(event);
    }
    bool& Destroyed;
    std::function<void(KeyWindow&)> OnKey;
};

TEST(Lifetime, AWindowClosedInItsOwnHandlerGoesBeforeTheNextEvent)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    bool firstGone = false, secondGone = false;
    bool aliveAfterClose = false, goneAtNextEvent = false;
    app.GetDesktop().Insert(std::make_unique<KeyWindow>(Rect(0, 0, 20, 8), 2, secondGone,
                                                        [&](KeyWindow&) { goneAtNextEvent = firstGone; }));
    app.GetDesktop().Insert(std::make_unique<KeyWindow>(Rect(5, 1, 30, 9), 1, firstGone, [&](KeyWindow& self) {
        self.Close();
        // The window is out of the tree but still whole here.
        aliveAfterClose = !firstGone && self.Title == "W1" && self.Owner() == nullptr;
    }));
    screen.PushKey(kbF8);  // the front window closes itself
    screen.PushKey(kbF7);  // reaches the window behind it
    app.RunScript();
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_TRUE(goneAtNextEvent);
    EXPECT_FALSE(secondGone);
}

TEST(Lifetime, QueuedEventsNamingARemovedWindowAreDropped)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    bool firstGone = false, secondGone = false;
    auto& kept =
        app.GetDesktop().Insert(std::make_unique<windowtest::ProbeWindow>(Rect(0, 0, 20, 8), "Kept", 2, &secondGone));
    auto& closed =
        app.GetDesktop().Insert(std::make_unique<windowtest::ProbeWindow>(Rect(5, 1, 30, 9), "Closed", 1, &firstGone));
    app.PutEvent(Event::CommandEvent(windowtest::cmExtra, &closed));
    app.PutEvent(Event::CommandEvent(windowtest::cmSave, &kept));
    closed.Close();
    app.RunScript();
    EXPECT_TRUE(firstGone);
    ASSERT_EQ(app.Commands.size(), 1u);  // only the event for the window still open
    EXPECT_EQ(app.Commands[0], windowtest::cmSave);
}

// A view that removes another subview of its owner when a broadcast comes.
class Remover : public View {
public:
    Remover(const Rect& r, View*& victim) : View(r), Victim(victim) { AcceptEvents(EventKind::Broadcast); }
    void HandleEvent(Event& event) override
    {
        View::HandleEvent(event);
        if (event.What == EventKind::Broadcast && Victim != nullptr) {
            View* victim = std::exchange(Victim, nullptr);
            Owner()->Remove(*victim);  // dropped: destroyed at once
        }
    }
    View*& Victim;
};

class Listener : public View {
public:
    Listener(const Rect& r, int& heard) : View(r), Heard(heard) { AcceptEvents(EventKind::Broadcast); }
    void HandleEvent(Event& event) override
    {
        View::HandleEvent(event);
        if (event.What == EventKind::Broadcast)
            ++Heard;
    }
    int& Heard;
};

TEST(Lifetime, ABroadcastSkipsAChildThatAnEarlierOneRemoved)
{
    MemoryScreen screen(Width, Height);
    Program program(screen);
    int removedHeard = 0, keptHeard = 0;
    View* victim = nullptr;
    // Inserted first so that the broadcast reaches it before the view it removes. The pointer is
    // still null at this point and is set by the next insertion.
    program.Insert(std::make_unique<Remover>(Rect(0, 0, 5, 1), victim));
    victim = &program.Insert(std::make_unique<Listener>(Rect(0, 1, 5, 2), removedHeard));
    program.Insert(std::make_unique<Listener>(Rect(0, 2, 5, 3), keptHeard));
    Message(&program, EventKind::Broadcast, 0x7000, nullptr);
    // The victim was a child when the broadcast began, so a count of 0 shows that the walk over
    // the children copes with one disappearing, and the count of 1 below shows that it carries on
    // to the next.
    EXPECT_EQ(removedHeard, 0);
    EXPECT_EQ(keptHeard, 1);
    // Three views went in and only the victim was taken out.
    EXPECT_EQ(program.Subviews().size(), 2u);
}

}  // namespace
