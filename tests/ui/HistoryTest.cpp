#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/SnapshotProgram.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/History.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;
using Texts = std::vector<std::string>;

constexpr std::uint16_t NameHistory = 7;

TEST(HistoryStore, KeepsRecentTextsFirstWithoutDuplicatesAndBounded)
{
    // With a limit of 3 the list goes a, then b a. Adding "a" again moves it to the front instead
    // of doubling it, giving a b, and the empty text is ignored.
    HistoryStore store(3);
    store.Add(1, "a");
    store.Add(1, "b");
    store.Add(1, "a");
    store.Add(1, "");
    EXPECT_EQ(store.Entries(1), (Texts{"a", "b"}));
    // c gives c a b; d then pushes out b, the oldest, and leaves d c a.
    store.Add(1, "c");
    store.Add(1, "d");
    EXPECT_EQ(store.Entries(1), (Texts{"d", "c", "a"}));
    // Each id has a list of its own, and an id that was never used yields an empty one.
    store.Add(2, "other");
    EXPECT_EQ(store.Entries(2), (Texts{"other"}));
    EXPECT_TRUE(store.Entries(3).empty());
    EXPECT_EQ(store.Entries(1).size(), 3u);
}

using karvo::test::SnapshotProgram;

// A name line with its history icon, OK (default) and Cancel. The line's
// text is copied out when the dialog ends, whatever the button.
std::unique_ptr<Dialog> MakeDialog(std::string& finalText)
{
    class Box : public Dialog {
    public:
        Box(std::string& out) : Dialog(Rect(0, 0, 40, 14), "Name"), Out(out) {}
        // The body of this destructor runs before the Dialog base is destroyed, so Line can still
        // be read here.
        ~Box() override { Out = Line->Data; }
        InputLine* Line = nullptr;
        std::string& Out;
    };
    auto box = std::make_unique<Box>(finalText);
    box->Line = &box->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 20));
    // The icon takes a pointer to the line, so the line must be inserted first. NameHistory
    // selects which list of the program's store it uses.
    box->Insert(std::make_unique<History>(Rect(20, 2, 23, 3), box->Line, NameHistory));
    box->Insert(std::make_unique<Button>(Rect(26, 2, 36, 4), "O~K~", cmOK, bfDefault));
    box->Insert(std::make_unique<Button>(Rect(26, 5, 36, 7), "Cancel", cmCancel, bfNormal));
    box->Line->Select();
    return box;
}

TEST(History, RecordsTheLineWhenTheDialogEndsWithOkOnly)
{
    MemoryScreen screen(50, 16);
    Program program(screen);
    std::string text;
    screen.PushText("kept");
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(MakeDialog(text)), cmOK);
    screen.PushText("dropped");
    screen.PushKey(kbEsc);
    EXPECT_EQ(program.ExecuteDialog(MakeDialog(text)), cmCancel);
    screen.PushText("dropped too");
    // Shift+Tab wraps from the line to Cancel, the last control. This covers cancelling through
    // the button as well as through Escape.
    screen.PushKey(kbShiftTab);
    screen.PushKey(kbSpace);  // Cancel pressed
    EXPECT_EQ(program.ExecuteDialog(MakeDialog(text)), cmCancel);
    EXPECT_EQ(program.Histories().Entries(NameHistory), (Texts{"kept"}));
}

TEST(History, DownOpensTheListAndChoosingFillsTheLine)
{
    MemoryScreen screen(50, 16);
    SnapshotProgram program(screen);
    // Added last, "newer" stands at the top of the list, so the first Down opens the list on it
    // and the second one moves to "older".
    program.Histories().Add(NameHistory, "older");
    program.Histories().Add(NameHistory, "newer");
    std::string text;
    screen.PushKey(kbDown);
    screen.PushIdle();
    screen.PushKey(kbDown);
    screen.PushKey(kbEnter);  // chooses "older" in the list
    screen.PushIdle();
    screen.PushKey(kbEnter);  // OK in the dialog
    EXPECT_EQ(program.ExecuteDialog(MakeDialog(text)), cmOK);
    EXPECT_EQ(text, "older");
    // Ending with OK records "older" again, which moves it in front of "newer".
    EXPECT_EQ(program.Histories().Entries(NameHistory), (Texts{"older", "newer"}));
}

TEST(History, ListShowsTheEntriesBelowTheLineAndEscapeKeepsTheText)
{
    MemoryScreen screen(50, 16);
    SnapshotProgram program(screen);
    program.Histories().Add(NameHistory, "older");
    program.Histories().Add(NameHistory, "newer");
    std::string text;
    screen.PushText("typed");
    screen.PushEvent(Event::MouseAt(EventKind::MouseDown, {21, 2}));
    screen.PushEvent(Event::MouseAt(EventKind::MouseUp, {21, 2}, 0));
    screen.PushIdle();
    screen.PushKey(kbEsc);  // closes the list only
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(MakeDialog(text)), cmOK);
    EXPECT_EQ(text, "typed");
    ASSERT_EQ(program.Rows.size(), 16u);
    // The list window hangs from the line's row, one column wider each side.
    EXPECT_NE(program.Rows[2].substr(2, 10).find(" newer"), std::string::npos) << program.Rows[2];
    EXPECT_NE(program.Rows[3].substr(2, 10).find(" older"), std::string::npos) << program.Rows[3];
}

TEST(History, IconIsDrawnBesideTheLine)
{
    MemoryScreen screen(50, 16);
    Program program(screen);
    std::string text;
    auto& d = program.Insert(MakeDialog(text));
    (void)d;
    program.Flush();
    EXPECT_EQ(screen.RowText(2, 20, 3), "\xDE\x19\xDD");
    // The outer cells and the middle one carry different attributes, so both are checked.
    EXPECT_EQ(screen.AttrAt(20, 2), 0x72);
    EXPECT_EQ(screen.AttrAt(21, 2), 0x20);
}

}  // namespace
