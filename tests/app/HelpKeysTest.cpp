#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EditorKeyHelp.h"
#include "app/HelpWindow.h"
#include "app/ListEditorApp.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileDescriptionDialog.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "platform/Clock.h"
#include "tests/support/TempDir.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/EditorKeys.h"
#include "widgets/NumericInputLine.h"

namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

class FixedClock : public platform::Clock {
public:
    platform::TimeOfDay Now() const override { return {9, 5, 3, 0}; }
};

// The editor keeping the screen of every scripted idle, so that a test can
// read what a dialog or the help showed while it was up.
class WatchedEditor : public app::ListEditorApp {
public:
    WatchedEditor(ui::MemoryScreen& screen, const filelist::ListShared& shared, const platform::Clock& clock,
                  std::vector<std::string>& seen)
        : app::ListEditorApp(screen, shared, clock, [] { return 1000u; }), Screen(screen), Seen(seen)
    {
    }
    void Idle() override
    {
        app::ListEditorApp::Idle();
        Flush();
        std::string text;
        for (int y = 0; y < Screen.Size().Y; ++y)
            text += Screen.RowText(y) + "\n";
        Seen.push_back(std::move(text));
    }
    ui::MemoryScreen& Screen;
    std::vector<std::string>& Seen;
};

// The editor on the fallback list of a temporary directory.
struct Editor {
    explicit Editor(const std::string& list = " A comment\r\nALPHA.ZIP First\r\nBETA.ZIP Second\r\n")
    {
        Dir.Write("files.bbs", list);
        App = std::make_unique<WatchedEditor>(Screen, Shared, Clock, Seen);
        Screen.PushKey(ui::kbEnter);  // the message about the missing PB
        App->Start();
        App->Flush();
    }
    // The event loop's turns for a key (the status line sees it first) and
    // for what it puts in the queue.
    void Press(std::uint16_t key, std::uint8_t shift = 0)
    {
        Screen.PushKey(key, shift);
        Turns();
    }
    void Turns()
    {
        for (int turn = 0; turn < 3; ++turn) {
            ui::Event event;
            App->GetEvent(event);
            if (event.What == ui::EventKind::Nothing)
                break;
            App->HandleEvent(event);
        }
        App->Idle();
    }
    filelist::FileListWindow* List() const { return dynamic_cast<filelist::FileListWindow*>(App->ActiveWindow()); }
    std::size_t Windows() const
    {
        std::size_t n = 0;
        for (const auto& v : App->GetDesktop().Subviews())
            n += dynamic_cast<filelist::FileListWindow*>(v.get()) != nullptr ? 1 : 0;
        return n;
    }
    std::string StatusRow() const { return Screen.RowText(Screen.Size().Y - 1); }

    ScopedEnv Pb{"PB", nullptr};
    TempDir Dir;
    karvo::test::CurrentDirectoryScope InDir{Dir.Path()};
    ui::MemoryScreen Screen{80, 25};
    FixedClock Clock;
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    filelist::ListShared Shared{Numbers, Areas, Clipboard, Archivers};
    std::vector<std::string> Seen;
    std::unique_ptr<WatchedEditor> App;
};

bool Holds(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// F1 and the status line follow the focus: the list window, the File
// description dialog's editor, its fields and its buttons each show their
// own keys, never the list window's.
TEST(HelpKeys, FollowTheFocusThroughAWindowAndADialog)
{
    Editor e;
    e.App->Idle();
    EXPECT_EQ(e.App->FocusedTopic(), app::HelpTopic::ListWindow);
    EXPECT_EQ(e.StatusRow().substr(0, 60), " F1 Help  @X Quit  F2 Save  F7 Search  F4 View  F10 Menu    ");

    auto& dialog = e.App->GetDesktop().Insert(std::make_unique<filelist::FileDescriptionDialog>());
    dialog.SetData({"ALPHA.ZIP", 3, "First"});
    dialog.Select();
    struct Step {
        const char* Where;
        app::HelpTopic Topic;
        const char* Status;
    };
    const Step steps[] = {
        {"the description", app::HelpTopic::DescriptionEditor,
         " F1 Help  Tab/Shift-Tab Other field  Ctrl-O T Tab stop  Alt-K OK "},
        {"OK", app::HelpTopic::Dialog, " F1 Help  Tab/Shift-Tab Other control  Enter Default  Esc Cancel "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Where);
        e.App->Idle();
        EXPECT_EQ(e.App->FocusedTopic(), step.Topic);
        EXPECT_EQ(e.StatusRow().substr(0, std::string(step.Status).size()), step.Status);
        e.Press(ui::kbTab);
    }
    dialog.FocusNext(true);  // past Cancel to the name
    dialog.Name->Select();
    e.App->Idle();
    EXPECT_EQ(e.App->FocusedTopic(), app::HelpTopic::InputLine);
    EXPECT_NE(e.StatusRow().find("Enter OK  Esc Cancel"), std::string::npos) << e.StatusRow();
    dialog.Counter->Select();
    EXPECT_EQ(e.App->FocusedTopic(), app::HelpTopic::InputLine);
}

// F1 pressed inside modal dialogs shows the keys of that dialog: F7's
// search field, a question, the help of the list window behind neither.
TEST(HelpKeys, FOneInAModalDialogShowsThatDialogsKeys)
{
    struct Case {
        const char* Name;
        std::uint16_t Opens;
        const char* Title;
        const char* Status;
    };
    const Case cases[] = {
        {"F7's search", ui::kbF7, "Keys of a one-line field", "Tab/Shift-Tab Other field  Enter OK  Esc Cancel"},
        {"Delete marked's question", ui::kbAltD, "Keys of a dialog", "Other control  Enter Default  Esc Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor e;
        e.Seen.clear();
        e.Screen.PushKey(c.Opens);
        e.Screen.PushIdle();
        e.Screen.PushKey(ui::kbF1);
        e.Screen.PushIdle();
        e.Screen.PushKey(ui::kbEsc);  // the help
        e.Screen.PushKey(ui::kbEsc);  // the dialog
        e.Turns();
        EXPECT_TRUE(Holds(e.Seen, c.Status));
        EXPECT_TRUE(Holds(e.Seen, c.Title));
        EXPECT_FALSE(Holds(e.Seen, "Keys of the list window"));
        EXPECT_EQ(e.Screen.ScriptLeft(), 0u);
    }
}

// What the editor holds that a key can change.
std::string EditorState(const widgets::DescriptionEditor& editor)
{
    const widgets::EditorBuffer& b = editor.Model();
    std::ostringstream out;
    out << b.Text() << "|" << b.Motion.GetCursor() << " sel " << b.Selection().Start() << "-" << b.Selection().End()
        << (b.Selection().Selecting ? " selecting" : "") << " mark0 " << b.Selection().Mark(0) << " view "
        << b.View().Line() << "," << b.View().Column() << (b.Edit.Overwrite ? " overwrite" : "")
        << (b.Format.WordWrap ? " wrap" : "") << (b.Format.AutoIndent ? " indent" : "");
    return out.str();
}

// The key codes a key name of the editor's help stands for: "Ctrl-Q 0-9"
// is Ctrl-Q and 0; "Backspace" and "Enter" are those keys.
std::vector<std::uint16_t> KeysNamed(const std::string& name)
{
    const std::pair<const char*, std::uint16_t> prefixes[] = {
        {"Ctrl-Q ", ui::kbCtrlQ}, {"Ctrl-K ", ui::kbCtrlK}, {"Ctrl-O ", ui::kbCtrlO}, {"Ctrl-J ", ui::kbCtrlJ}};
    for (const auto& [text, code] : prefixes)
        if (name.rfind(text, 0) == 0)
            return {code, static_cast<std::uint16_t>(name[std::string(text).size()])};
    if (name == "Backspace")
        return {ui::kbBack};
    if (name == "Enter")
        return {ui::kbEnter};
    for (const widgets::KeyBinding& binding : widgets::EditorKeyTable(0))
        if (app::EditorKeyName(binding.Key) == name)
            return {binding.Key};
    return {};
}

// Keys pressed first where a command needs something to act on.
std::vector<std::uint16_t> SetUpFor(const std::string& keys)
{
    if (keys.find("Ctrl-K H") != std::string::npos || keys.find("Ctrl-Del") != std::string::npos)
        return {ui::kbCtrlK, 'B', ui::kbRight};  // a selection
    if (keys.find("Ctrl-Q 0") != std::string::npos)
        return {ui::kbCtrlK, '0', ui::kbCtrlPgDn};  // a mark away from the cursor
    if (keys.find("Ctrl-U") != std::string::npos)
        return {'x'};  // something to undo
    if (keys.find("Ctrl-W") != std::string::npos)
        return {ui::kbCtrlZ};  // the view scrolled down
    return {};
}

// Every key the description editor's F1 names, pressed in the File
// description dialog as a sysop presses it, changes what F1 says it
// changes: something of the text, the cursor, the selection, the marks,
// the view or the modes. The keys of the commands the dialog leaves
// without effect are not named, and indeed change nothing.
TEST(HelpKeys, EveryKeyTheDescriptionEditorsHelpNamesWorksInTheDialog)
{
    Editor e;
    const std::string text =
        "alpha beta gamma\r\ndelta epsilon\r\n one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven";
    // The dialog runs modally, as Edit line runs it: the menus' keys do
    // not reach the list behind it. OK hands back the editor's state.
    const auto inDialog = [&](const std::vector<std::uint16_t>& keys) {
        auto dialog = std::make_unique<filelist::FileDescriptionDialog>();
        dialog->SetData({"ALPHA.ZIP", 3, text});
        const filelist::FileDescriptionDialog* shown = dialog.get();
        for (std::uint16_t key : {ui::kbCtrlPgDn, ui::kbCtrlPgUp, ui::kbDown, ui::kbDown, ui::kbDown, ui::kbRight,
                                  ui::kbRight})  // "tw|o", the view at the top
            e.Screen.PushKey(key);
        for (std::uint16_t key : keys)
            e.Screen.PushKey(key);
        e.Screen.PushKey(ui::kbAltK);
        std::string state;
        EXPECT_EQ(e.App->ExecuteDialog(std::move(dialog), {}, [&] { state = EditorState(*shown->Description); }),
                  ui::cmOK);
        EXPECT_EQ(e.Screen.ScriptLeft(), 0u);
        return state;
    };
    const std::vector<app::EditorKeyHelpLine> lines = app::EditorKeyHelp();
    ASSERT_GT(lines.size(), 30u);
    for (const app::EditorKeyHelpLine& line : lines) {
        std::stringstream names(line.Keys);
        for (std::string name; std::getline(names, name, ',');) {
            name.erase(0, name.find_first_not_of(' '));
            SCOPED_TRACE(name + ": " + line.Does);
            const std::vector<std::uint16_t> keys = KeysNamed(name);
            ASSERT_FALSE(keys.empty());
            std::vector<std::uint16_t> pressed = SetUpFor(line.Keys);
            pressed.insert(pressed.end(), keys.begin(), keys.end());
            const std::string before = inDialog(SetUpFor(line.Keys));
            const std::string after = inDialog(pressed);
            EXPECT_NE(before, after);
        }
    }
    for (const char* dead : {"Ctrl-K K", "Ctrl-K Y", "Ctrl-K C", "Ctrl-Q F", "Ctrl-Q A", "Ctrl-L", "Shift-Ins",
                             "Ctrl-Ins", "Shift-Del", "Ctrl-J L", "Ctrl-O R", "Ctrl-O I", "Ctrl-Q U"}) {
        SCOPED_TRACE(dead);
        for (const app::EditorKeyHelpLine& line : lines)
            EXPECT_EQ((", " + line.Keys + ",").find(", " + std::string(dead) + ","), std::string::npos) << line.Keys;
        if (std::string(dead) != "Ctrl-Q U") {  // turns word wrap on, and reformats nothing
            EXPECT_EQ(inDialog({}), inDialog(KeysNamed(dead)));
        }
    }
}

// The dialog's own keys around the editor, as F1 names them: Tab on to OK,
// Shift-Tab back to the counter, Alt-K for OK, Escape for Cancel.
TEST(HelpKeys, TheDescriptionDialogsKeysLeaveTheEditorAsNamed)
{
    Editor e;
    EXPECT_TRUE(Holds(app::HelpLines(app::HelpTopic::DescriptionEditor), "Alt-K"));
    auto& dialog = e.App->GetDesktop().Insert(std::make_unique<filelist::FileDescriptionDialog>());
    dialog.SetData({"ALPHA.ZIP", 3, "First"});
    dialog.Select();
    e.Press(ui::kbTab);
    EXPECT_EQ(e.App->FocusedTopic(), app::HelpTopic::Dialog);  // OK
    e.Press(ui::kbShiftTab);
    e.Press(ui::kbShiftTab);
    EXPECT_EQ(dialog.Current, static_cast<ui::View*>(dialog.Counter));
    e.App->GetDesktop().Remove(dialog);

    for (const auto& [key, ends] : {std::pair{ui::kbAltK, ui::cmOK}, std::pair{ui::kbEsc, ui::cmCancel}}) {
        auto run = std::make_unique<filelist::FileDescriptionDialog>();
        run->SetData({"ALPHA.ZIP", 3, "First"});
        e.Screen.PushKey(key);
        EXPECT_EQ(e.App->ExecuteDialog(std::move(run)), ends);
    }
}

// The keys a one-line field's F1 names do what it says in a field.
TEST(HelpKeys, TheKeysOfAOneLineFieldEditTheLineAsNamed)
{
    struct Case {
        std::vector<std::uint16_t> Keys;
        std::uint8_t Shift;
        const char* Data;
        int Cursor;
        int Selected;  // characters
    };
    const Case cases[] = {
        {{ui::kbLeft}, 0, "abcd", 3, 0},
        {{ui::kbHome, ui::kbRight}, 0, "abcd", 1, 0},
        {{ui::kbHome, ui::kbEnd}, 0, "abcd", 4, 0},
        {{ui::kbBack}, 0, "abc", 3, 0},
        {{ui::kbHome, ui::kbDel}, 0, "bcd", 0, 0},
        {{ui::kbHome, ui::kbIns, 'x'}, 0, "xbcd", 1, 0},
        {{ui::kbHome}, ui::shift::LeftShift, "abcd", 0, 4},  // selected to the start
    };
    Editor e;
    for (const char* name : {"Left, Right", "Home, End", "Backspace, Del", "Ins", "Shift-Left"})
        EXPECT_TRUE(Holds(app::HelpLines(app::HelpTopic::InputLine), name)) << name;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Data);
        auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, 30, 8), "Field");
        auto& field = dialog->Insert(std::make_unique<ui::InputLine>(ui::Rect(2, 2, 20, 3), 20));
        dialog->Insert(std::make_unique<ui::Button>(ui::Rect(2, 4, 12, 6), "O~K~", ui::cmOK, ui::bfDefault));
        field.Select();
        field.SetValue("abcd");
        field.SelectAll(false);
        e.Screen.PushKey(ui::kbEnd);  // the text is selected when the field gets the focus
        for (std::size_t i = 0; i < c.Keys.size(); ++i)
            e.Screen.PushKey(c.Keys[i], i + 1 == c.Keys.size() ? c.Shift : 0);
        e.Screen.PushIdle();
        e.Screen.PushKey(ui::kbEnter);  // OK, the default button
        e.Seen.clear();
        EXPECT_EQ(e.App->ExecuteDialog(std::move(dialog), {},
                                       [&] {
                                           EXPECT_EQ(field.Data, c.Data);
                                           EXPECT_EQ(field.CurPos, c.Cursor);
                                           EXPECT_EQ(field.SelEnd - field.SelStart, c.Selected);
                                       }),
                  ui::cmOK);
        ASSERT_EQ(e.Seen.size(), 1u);
        EXPECT_NE(e.Seen[0].find("Enter OK  Esc Cancel"), std::string::npos);
    }
}

// The list window's keys beside its commands, pressed as F1 names them.
TEST(HelpKeys, TheListWindowsOwnKeysWorkAsNamed)
{
    Editor e;
    const std::vector<std::string> lines = app::HelpLines(app::HelpTopic::ListWindow);
    for (const char* named : {"Up Down PgUp PgDn", "F5, Ctrl-F5", "F6, Shift-F6", "F3, Alt-F3", "Ins, Del"})
        EXPECT_TRUE(Holds(lines, named)) << named;
    filelist::FileListWindow* list = e.List();
    ASSERT_NE(list, nullptr);
    const int line = list->View().CurrentLine();
    e.Press(ui::kbDown);
    EXPECT_EQ(list->View().CurrentLine(), line + 1);
    const std::size_t count = list->View().Store().Count();
    e.Press(ui::kbIns);
    EXPECT_EQ(list->View().Store().Count(), count + 1);
    e.Press(ui::kbDel);
    EXPECT_EQ(list->View().Store().Count(), count);
    list->Locate(ui::Rect(0, 0, 40, 10));
    const ui::Rect before = list->GetBounds();
    e.Press(ui::kbF5);
    EXPECT_NE(list->GetBounds(), before);
    e.Press(ui::kbF2);  // nothing changed: nothing written
    e.Press(ui::kbAltF3);
    EXPECT_EQ(e.Windows(), 0u);
    EXPECT_EQ(e.App->FocusedTopic(), app::HelpTopic::Desktop);
    EXPECT_EQ(e.StatusRow().substr(0, 35), " F1 Help  @X Quit  F3 Open  F10 Men");
}

}  // namespace
