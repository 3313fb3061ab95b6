#include "widgets/DescriptionEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Palette.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "widgets/EditorCommands.h"

namespace widgets {
namespace {

// Stands in for the dialog: the grey dialog palette, and a second selectable
// view so that focus can be elsewhere.
class Host : public ui::Group {
public:
    explicit Host(const ui::Rect& r) : ui::Group(r) { SetOptions(Options() | ui::option::Selectable); }
    std::string_view GetPalette() const override { return ui::palette::GrayDialog; }
};

class Other : public ui::View {
public:
    explicit Other(const ui::Rect& r) : ui::View(r) { SetOptions(Options() | ui::option::Selectable); }
    void Draw() override { WriteChar(0, 0, '#', 0x07, Size().X); }
};

// A 30 x 4 screen with the editor at columns 2 to 21 (20 wide), rows 1 to 3.
class EditorScreen : public ::testing::Test {
protected:
    EditorScreen() : Screen(30, 4), App(Screen)
    {
        std::uint64_t now = 1000;
        // Each reading is 1000 ms later than the one before, starting at 2000. The lambda owns its
        // copy of now, which therefore outlives the constructor.
        App.MilliClock = [now]() mutable { return now += 1000; };
        HostGroup = &App.Insert(std::make_unique<Host>(ui::Rect(0, 0, 30, 4)));
        OtherView = &HostGroup->Insert(std::make_unique<Other>(ui::Rect(0, 0, 30, 1)));
        // Inserted after the other view and so holding the focus when a test begins; keys go to
        // the editor unless the test selects OtherView.
        Editor = &HostGroup->Insert(std::make_unique<DescriptionEditor>(ui::Rect(2, 1, 22, 4), 1000));
        // Wider than the 20 visible columns, so that a long typed line scrolls sideways before it
        // could reach the margin.
        Editor->Model().Format.RightMargin = 46;
    }
    // In the marked text | stands for the cursor and [ ] enclose the selection. The model is
    // changed behind the view's back, so the screen is refreshed before anything reads it.
    void Load(std::string_view marked)
    {
        test::LoadMarked(Editor->Model(), marked);
        Refresh();
    }
    void Refresh()
    {
        App.RedrawAll();
        App.Flush();
    }
    // Works on a copy and returns it after handling. What is Nothing if some view consumed the
    // event; otherwise the result shows what is left for the owner, possibly changed on the way.
    ui::Event Send(ui::Event event)
    {
        App.HandleEvent(event);
        App.Flush();
        return event;
    }
    ui::Event Key(std::uint16_t code, std::uint8_t shift = 0) { return Send(ui::Event::KeyPress(code, shift)); }
    // Rows and columns count from the editor's corner, which is at screen column 2, row 1. Row(0)
    // is therefore screen row 1, and Cell(1, 1) is the point (3, 2).
    std::string Row(int y) { return Screen.RowText(1 + y, 2, 20); }
    ui::Point Cell(int column, int row) { return {2 + column, 1 + row}; }

    ui::MemoryScreen Screen;
    ui::Program App;
    Host* HostGroup = nullptr;
    Other* OtherView = nullptr;
    DescriptionEditor* Editor = nullptr;
};

TEST_F(EditorScreen, DrawsLinesTabsAndControlBytes)
{
    // A TAB is drawn up to the next multiple of eight, so c lands in column 8. The line feed
    // without a CR before it does not end the line: like the other control bytes it takes one
    // cell.
    Load("|ab\tc\r\nx\ny\x01\xB0\r\nlast");
    EXPECT_EQ(Row(0), "ab      c           ");
    EXPECT_EQ(Row(1), std::string("x\ny\x01\xB0") + std::string(15, ' '));
    EXPECT_EQ(Row(2), "last                ");
    const std::uint8_t normal = Editor->GetColor(1);
    // The colour is looked up in two steps: the editor's entry 1 leads to index 25 of the dialog
    // palette, and the value found there is a one-based position in the application's colours.
    EXPECT_EQ(normal, static_cast<std::uint8_t>(ui::palette::AppColor[ui::palette::GrayDialog[25] - 1]));
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(Screen.AttrAt(2 + x, 1), normal);
}

TEST_F(EditorScreen, RowsBelowTheTextAreBlank)
{
    Load("|one");
    // Rows without text must still be written in full, or whatever stood there before would remain
    // visible.
    EXPECT_EQ(Row(1), std::string(20, ' '));
    EXPECT_EQ(Row(2), std::string(20, ' '));
}

TEST_F(EditorScreen, ASelectedCrPaintsTheRestOfItsRowSelected)
{
    Load("ab[cd\r\nef]|gh\r\nij");
    const std::uint8_t normal = Editor->GetColor(1);
    const std::uint8_t selected = Editor->GetColor(2);
    // If both colours were the same, the comparisons below would pass without showing anything.
    ASSERT_NE(normal, selected);
    std::vector<std::uint8_t> row0, row1, row2;
    for (int x = 0; x < 20; ++x) {
        row0.push_back(Screen.AttrAt(2 + x, 1));
        row1.push_back(Screen.AttrAt(2 + x, 2));
        row2.push_back(Screen.AttrAt(2 + x, 3));
    }
    // The selection runs through the line end of row 0, so everything from column 2 to the right
    // edge is selected. On row 1 it stops after ef, before the line end, so only two cells are.
    std::vector<std::uint8_t> expected0(20, selected);
    expected0[0] = expected0[1] = normal;
    std::vector<std::uint8_t> expected1(20, normal);
    expected1[0] = expected1[1] = selected;
    EXPECT_EQ(row0, expected0);
    EXPECT_EQ(row1, expected1);
    EXPECT_EQ(row2, std::vector<std::uint8_t>(20, normal));
}

TEST_F(EditorScreen, CursorFollowsTheTextAndShowsTheMode)
{
    Load("ab\r\nc|d");
    EXPECT_EQ(Screen.CursorAt(), Cell(1, 1));
    EXPECT_EQ(Screen.Cursor(), ui::CursorShape::Normal);
    // Ins and Ctrl+V switch the same mode: Ins turns the block cursor on, moving up leaves it on,
    // and Ctrl+V turns it off again.
    Key(ui::kbIns);
    EXPECT_EQ(Screen.Cursor(), ui::CursorShape::Block);
    Key(ui::kbUp);
    EXPECT_EQ(Screen.CursorAt(), Cell(1, 0));
    Key(ui::kbCtrlV);
    EXPECT_EQ(Screen.Cursor(), ui::CursorShape::Normal);
}

TEST_F(EditorScreen, TypingPastTheWidthScrollsSideways)
{
    Load("|");
    Screen.PushText("abcdefghijklmnopqrstuvwxy");
    // A key code has the scan code in its high byte and the character in its low byte; x, for
    // example, is 0x2D78.
    for (char c : std::string("abcdefghijklmnopqrstuvwxy"))
        Key(static_cast<std::uint16_t>((ui::ScanCodeFor(c) << 8) | static_cast<std::uint8_t>(c)));
    // After 25 letters the cursor is at column 25. To show it in the last of 20 cells the view
    // starts at 25 - 19 = 6, which is the letter g, and the cursor's own cell is blank.
    EXPECT_EQ(Row(0), "ghijklmnopqrstuvwxy ");
    EXPECT_EQ(Screen.CursorAt(), Cell(19, 0));
}

TEST_F(EditorScreen, ALineBeyondTheColumnLimitHidesTheCursor)
{
    Load("|" + std::string(300, 'x') + "\r\n\r\r\r");
    Key(ui::kbEnd);
    // The view cannot start further right than this, so it shows columns 236 to 255. The cursor,
    // at column 300, lies beyond them and is hidden until Home brings it back.
    EXPECT_EQ(Editor->Model().View().Column(), 256 - 20);
    EXPECT_EQ(Row(0), std::string(20, 'x'));
    EXPECT_EQ(Screen.Cursor(), ui::CursorShape::Hidden);
    Key(ui::kbHome);
    EXPECT_EQ(Screen.Cursor(), ui::CursorShape::Normal);
    EXPECT_EQ(Screen.CursorAt(), Cell(0, 0));
}

TEST_F(EditorScreen, TabLeavesTheEditorAndCtrlOTOrCtrlIIsTheTabStop)
{
    // Tab, Shift+Tab, Ctrl+Tab and Alt+Tab are the dialog's; the tab stop is
    // Ctrl+O T (its two keys as they come), or Ctrl+I where the terminal
    // tells it from Tab.
    Load("ab|");
    for (const std::uint16_t leave : {ui::kbTab, ui::kbCtrlTab, ui::kbAltTab}) {
        const ui::Event left = Key(leave);
        EXPECT_EQ(left.What, ui::EventKind::KeyDown);
        EXPECT_EQ(left.Key.KeyCode, ui::kbTab);  // the dialog's own Tab
    }
    const ui::Event back = Key(ui::kbShiftTab);
    EXPECT_EQ(back.What, ui::EventKind::KeyDown);
    EXPECT_EQ(back.Key.KeyCode, ui::kbShiftTab);
    EXPECT_EQ(Editor->Model().Text(), "ab");
    EXPECT_EQ(Key(ui::kbCtrlO).What, ui::EventKind::Nothing);
    EXPECT_EQ(Key(0x1474).What, ui::EventKind::Nothing);  // t
    EXPECT_EQ(Editor->Model().Text(), "ab  ");
    EXPECT_EQ(Key(ui::kbCtrlIApartFromTab).What, ui::EventKind::Nothing);
    EXPECT_EQ(Editor->Model().Text(), "ab       ");
    // Tab ends a two-key command begun in the editor.
    Key(ui::kbCtrlK);
    Key(ui::kbTab);
    EXPECT_EQ(Editor->Model().GetPrefixState(), 0);
}

TEST_F(EditorScreen, PastedTextArrivesAsText)
{
    // TABs to the next stop, every line end form as CR LF, nothing as keys.
    struct Case {
        const char* Marked;
        std::string Pasted;
        const char* Expected;
    };
    const Case cases[] = {
        {"|", "a\tb\r\nc\rd\ne", "a   b\r\nc\r\nd\r\ne"},
        {"x[yz]|", "\t1 2", "x   1 2"},
        {"|end", "one\r\n\r\ntwo\r\n", "one\r\n\r\ntwo\r\nend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        Load(c.Marked);
        ui::Event event = ui::Event::TextCommand(ui::cmPasteText, c.Pasted);
        Editor->HandleEvent(event);
        EXPECT_EQ(event.What, ui::EventKind::Nothing);
        EXPECT_EQ(Editor->Model().Text(), c.Expected);
    }
}

TEST_F(EditorScreen, UnboundKeysAndOwnerCommandsGoOn)
{
    Load("ab|");
    const ui::Event escape = Key(ui::kbEsc);
    EXPECT_EQ(escape.What, ui::EventKind::KeyDown);
    EXPECT_EQ(escape.Key.KeyCode, ui::kbEsc);
    Key(ui::kbCtrlK);
    const ui::Event done = Key(0x2064);  // d
    EXPECT_EQ(done.What, ui::EventKind::Command);
    EXPECT_EQ(done.Command, cmSaveText);
    EXPECT_EQ(Editor->Model().Text(), "ab");
}

TEST_F(EditorScreen, AClickOnTheUnfocusedEditorOnlyFocusesIt)
{
    Load("abc\r\ndef|");
    OtherView->Select();
    ASSERT_FALSE(Editor->GetState(ui::state::Selected));
    // Queued before the press is sent, because handling a press reads further mouse events until
    // the release.
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseUp, Cell(1, 0), 0));
    Send(ui::Event::MouseAt(ui::EventKind::MouseDown, Cell(1, 0)));
    EXPECT_TRUE(Editor->GetState(ui::state::Selected));
    // The cursor has not moved from the end: the click that brings the focus does not place it.
    // The same click repeated below does, before b.
    EXPECT_EQ(test::EncodeMarked(Editor->Model()), "abc\r\ndef|");

    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseUp, Cell(1, 0), 0));
    Send(ui::Event::MouseAt(ui::EventKind::MouseDown, Cell(1, 0)));
    EXPECT_EQ(test::EncodeMarked(Editor->Model()), "a|bc\r\ndef");
}

TEST_F(EditorScreen, DraggingSelectsAndADoubleClickSelectsLines)
{
    Load("abc\r\ndef\r\nghi|");
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseMove, Cell(2, 1)));
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseMove, Cell(9, 1)));  // past the line end
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseUp, Cell(9, 1), 0));
    Send(ui::Event::MouseAt(ui::EventKind::MouseDown, Cell(1, 0)));
    EXPECT_EQ(test::EncodeMarked(Editor->Model()), "a[bc\r\ndef]|\r\nghi");

    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseUp, Cell(1, 1), 0));
    Send(ui::Event::MouseAt(ui::EventKind::MouseDown, Cell(1, 1), ui::button::Left, true));
    EXPECT_EQ(test::EncodeMarked(Editor->Model()), "abc\r\n[def\r\n]|ghi");
}

TEST_F(EditorScreen, HoldingTheButtonBelowTheViewScrollsDown)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    Load("|" + text);
    const ui::Point below{5, 3 + 1};  // one row under the editor: outside it (the screen has rows 0-3)
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseAuto, below));
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseAuto, below));
    Screen.PushEvent(ui::Event::MouseAt(ui::EventKind::MouseUp, below, 0));
    Send(ui::Event::MouseAt(ui::EventKind::MouseDown, Cell(0, 0)));
    EXPECT_EQ(Editor->Model().View().Line(), 2);
    EXPECT_EQ(Editor->Model().Motion.GetCursorLine(), 4);  // the bottom row of the scrolled view
    EXPECT_EQ(Row(0), "line2               ");
}

TEST_F(EditorScreen, EditCommandsFollowTheState)
{
    Load("ab|");
    EXPECT_FALSE(App.IsCommandEnabled(ui::cmUndo));
    EXPECT_FALSE(App.IsCommandEnabled(ui::cmCut));
    EXPECT_TRUE(App.IsCommandEnabled(cmFind));
    Key(0x2D78);  // x
    EXPECT_TRUE(App.IsCommandEnabled(ui::cmUndo));
    Key(ui::kbLeft, ui::shift::LeftShift);
    EXPECT_TRUE(App.IsCommandEnabled(ui::cmCut));
    EXPECT_TRUE(App.IsCommandEnabled(ui::cmClear));
    EXPECT_FALSE(App.IsCommandEnabled(ui::cmPaste));
    EXPECT_FALSE(App.IsCommandEnabled(ui::cmUndo));

    Editor->SetState(ui::state::Active, false);
    EXPECT_FALSE(App.IsCommandEnabled(ui::cmCut));
    EXPECT_FALSE(App.IsCommandEnabled(cmSearchAgain));
}

TEST_F(EditorScreen, CommandsFromTheMenuReachTheEditor)
{
    Load("|abc");
    Key(0x2D78);
    const ui::Event undo = Send(ui::Event::CommandEvent(ui::cmUndo));
    EXPECT_EQ(undo.What, ui::EventKind::Nothing);
    EXPECT_EQ(Editor->Model().Text(), "abc");
    // A command the editor does not know must come back unconsumed, so that the owner can act on
    // it.
    EXPECT_EQ(Send(ui::Event::CommandEvent(ui::cmOK)).What, ui::EventKind::Command);
}

TEST_F(EditorScreen, ValueRoundTripsAndIsCutToTheBuffer)
{
    const std::string text = "Line one\r\nLine two";
    Editor->SetValue(text);
    App.Flush();
    EXPECT_EQ(Row(1), "Line two            ");
    EXPECT_EQ(Editor->Value(), text);
    EXPECT_TRUE(Editor->Valid(ui::cmOK));
    Editor->SetValue(std::string(1500, 'x'));
    // Text longer than the capacity of 1000 is accepted and cut at the end, not refused as a
    // whole.
    EXPECT_EQ(Editor->Value(), std::string(1000, 'x'));
}

TEST_F(EditorScreen, ScrollBarsFollowTheViewAndMoveIt)
{
    auto& bar = HostGroup->Insert(std::make_unique<ui::ScrollBar>(ui::Rect(29, 0, 30, 4)));
    auto& editor = HostGroup->Insert(
        std::make_unique<DescriptionEditor>(ui::Rect(2, 1, 22, 4), 100, EditorRequestHook{}, nullptr, &bar));
    editor.Model().SetText("0\r\n1\r\n2\r\n3\r\n4\r\n5");
    EXPECT_EQ(bar.MaxVal, 3);
    editor.Model().Motion.PlaceCursor(editor.Model().Store().Length(), 0);
    editor.Model().Motion.KeepCursorVisible(false);
    EXPECT_EQ(bar.Value, 3);

    bar.SetValue(1);  // tells the owner, and so the editor
    EXPECT_EQ(editor.Model().View().Line(), 1);

    ui::ScrollBar stranger(ui::Rect(0, 0, 1, 4));
    ui::Event other = ui::Event::BroadcastEvent(ui::cmScrollBarChanged, &stranger);
    editor.HandleEvent(other);
    EXPECT_EQ(other.What, ui::EventKind::Broadcast);
}

}  // namespace
}  // namespace widgets
