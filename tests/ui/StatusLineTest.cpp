#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/WindowTestSupport.h"

namespace {

using namespace ui;
using namespace windowtest;

constexpr int Width = 40;
constexpr int Height = 8;

TEST(StatusLine, DrawsItemsWithTheKeyInTheShortcutColour)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    app.Flush();
    std::string expected = " Alt-X Exit  F9 Make ";
    expected.resize(Width, ' ');
    EXPECT_EQ(screen.RowText(Height - 1), expected);
    // One digit stands for one column: "Alt-X" takes 1 to 5 and "F9" takes 13 and 14. The row's
    // text and this string must be changed together.
    const std::string attrs = "0333330000000330000000";  // 0 normal, 3 shortcut
    for (std::size_t x = 0; x < attrs.size(); ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(screen.AttrAt(static_cast<int>(x), Height - 1), attrs[x] == '3' ? 0x74 : 0x70);
    }
}

TEST(StatusLine, KeysAndClicksGiveTheItemsCommands)
{
    struct Case {
        const char* Name;
        std::vector<Event> Events;
        std::vector<std::uint16_t> Expected;
    };
    const int row = Height - 1;
    const auto down = [](int x, int y) { return Event::MouseAt(EventKind::MouseDown, {x, y}); };
    const auto up = [](int x, int y) { return Event::MouseAt(EventKind::MouseUp, {x, y}, 0); };
    // The first item covers columns 0 to 11 and the second 12 to 20, so 3 and 14 hit them and 30
    // is past both. Where the button is released decides: pressed on Exit but let go over Make
    // gives Make's command.
    const std::vector<Case> cases = {
        {"its key", {Event::KeyPress(kbAltX)}, {cmExit}},
        {"the second item's key", {Event::KeyPress(kbF9)}, {cmFirst}},
        {"a click on the item", {down(3, row), up(3, row)}, {cmExit}},
        {"a click on the second item", {down(14, row), up(14, row)}, {cmFirst}},
        {"released away from every item", {down(3, row), up(30, row)}, {}},
        {"released over another item", {down(3, row), up(14, row)}, {cmFirst}},
        {"a click past the items", {down(30, row), up(30, row)}, {}},
        {"another key", {Event::KeyPress(kbF8)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(Width, Height);
        TestApp app(screen);
        for (const Event& e : c.Events)
            screen.PushEvent(e);
        app.RunScript();
        EXPECT_EQ(app.Commands, c.Expected);
    }
}

TEST(StatusLine, DisabledItemIsGreyAndIgnored)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    app.SetCommandEnabled(cmExit, false);
    screen.PushKey(kbAltX);
    screen.PushClick({3, Height - 1});
    app.RunScript();
    EXPECT_TRUE(app.Commands.empty());
    // Column 1 is in the key and column 7 in the text: a disabled item loses its shortcut colour
    // too.
    EXPECT_EQ(screen.AttrAt(1, Height - 1), 0x78);
    EXPECT_EQ(screen.AttrAt(7, Height - 1), 0x78);
}

TEST(StatusLine, ShowsTheItemsForTheFocusedViewsHelpContext)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    auto& line = static_cast<StatusLine&>(*app.StatusLine);
    line.Defs.insert(line.Defs.begin(), StatusDef{5, 9, {StatusItem{"~F1~ Help", kbF1, cmSecond}}});
    auto& window = app.GetDesktop().Insert(std::make_unique<Window>(Rect(0, 0, 20, 5), "W", 1));
    window.SetHelpContext(7);
    screen.PushIdle();
    screen.PushKey(kbF1);
    screen.PushKey(kbAltX);  // not an item of this context
    app.RunScript();
    EXPECT_EQ(screen.RowText(Height - 1).substr(0, 10), " F1 Help  ");
    EXPECT_EQ(app.Commands, std::vector<std::uint16_t>{cmSecond});

    window.SetHelpContext(0);
    screen.PushIdle();
    screen.PushKey(kbAltX);
    app.RunScript();
    EXPECT_EQ(screen.RowText(Height - 1).substr(0, 12), " Alt-X Exit ");
    EXPECT_EQ(app.Commands, (std::vector<std::uint16_t>{cmSecond, cmExit}));
}

// A modal view that ends with the first command of the program's own range.
class CommandCatcher : public Group {
public:
    using Group::Group;
    // The group's own views see the event first. The command is handed to EndModal before
    // ClearEvent uses the event up, and clearing it keeps it from being handled again further on.
    void HandleEvent(Event& event) override
    {
        Group::HandleEvent(event);
        if (event.What == EventKind::Command && event.Command >= 1000) {
            EndModal(event.Command);
            ClearEvent(event);
        }
    }
};

TEST(StatusLine, KeysWorkWhileADialogRuns)
{
    MemoryScreen screen(Width, Height);
    TestApp app(screen);
    screen.PushKey(kbF2);  // a menu key: the bar does not see it now
    screen.PushKey(kbAltX);
    EXPECT_EQ(app.ExecuteDialog(std::make_unique<CommandCatcher>(Rect(5, 2, 20, 5))), cmExit);
    EXPECT_TRUE(app.Commands.empty());
}

}  // namespace
