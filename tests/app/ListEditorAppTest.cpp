#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClockView.h"
#include "app/HeapView.h"
#include "app/ListEditorApp.h"
#include "app/NamedLists.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/FileDescriptionDialog.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListCommands.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "tests/support/TempDir.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/MenuBar.h"
#include "ui/MessageBox.h"

namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

class FakeClock : public platform::Clock {
public:
    platform::TimeOfDay Now() const override { return Time; }
    platform::TimeOfDay Time{9, 5, 3, 0};
};

// One 266-byte area record of the host's FILECFG.PRO.
std::string AreaRecord(const std::string& name, const std::string& list, const std::string& files)
{
    std::string record(266, '\0');
    std::memcpy(record.data(), name.data(), name.size());
    std::memcpy(record.data() + 80, list.data(), list.size());
    std::memcpy(record.data() + 160, files.data(), files.size());
    return record;
}

// The editor, keeping the screen of every idle tick (a scripted idle while
// a box is up lets a test read it).
class WatchedEditor : public app::ListEditorApp {
public:
    WatchedEditor(ui::MemoryScreen& screen, const filelist::ListShared& shared, const platform::Clock& clock,
                  std::function<std::uint32_t()> freeMemory, std::vector<std::string>& seen)
        : app::ListEditorApp(screen, shared, clock, std::move(freeMemory)), Screen(screen), Seen(seen)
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

// Runs the application in a temporary current directory.
struct AppFixture {
    AppFixture() : Screen(80, 25) {}
    void Build()
    {
        App = std::make_unique<WatchedEditor>(
            Screen, Shared, Clock,
            [this] {
                ++FreeAsked;
                return Free;
            },
            Seen);
    }
    std::size_t Windows() const
    {
        std::size_t n = 0;
        for (const auto& v : App->GetDesktop().Subviews())
            if (dynamic_cast<filelist::FileListWindow*>(v.get()) != nullptr)
                ++n;
        return n;
    }
    void Command(std::uint16_t command)
    {
        ui::Event e = ui::Event::CommandEvent(command);
        App->HandleEvent(e);
        App->Flush();
    }

    TempDir Dir;
    karvo::test::CurrentDirectoryScope InDir{Dir.Path()};
    ui::MemoryScreen Screen;
    FakeClock Clock;
    std::uint32_t Free = 123456;
    int FreeAsked = 0;
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    filelist::ListShared Shared{Numbers, Areas, Clipboard, Archivers};
    std::vector<std::string> Seen;
    std::unique_ptr<app::ListEditorApp> App;
};

TEST(ListEditorApp, WithoutPbOpensTheFallbackListAfterTheMessage)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
    f.Build();
    f.Screen.PushKey(ui::kbEnter);  // closes the message
    f.App->Start();
    f.App->Flush();
    ASSERT_EQ(f.Windows(), 1u);
    EXPECT_TRUE(f.Screen.Contains("Unknown"));
    EXPECT_TRUE(f.Screen.Contains("FOO.ZIP         <MISSING>  [03] A game"));
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
}

TEST(ListEditorApp, MenuBarAndKeysReachTheActiveList)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", " Header\r\nFOO.ZIP A game\r\n");
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    f.App->Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 32), "  \xF0  File  List  Window  Archive");
    auto* window = dynamic_cast<filelist::FileListWindow*>(f.App->ActiveWindow());
    ASSERT_NE(window, nullptr);
    // Alt-M marks the current line and moves on; Alt-Q marks the missing
    // entry, the only one, once Enter says Yes to marking every entry; the
    // event loop ends when the script runs dry.
    f.Screen.PushKey(ui::kbAltM);
    f.Screen.PushKey(ui::kbAltQ);
    f.Screen.PushKey(ui::kbEnter);
    f.App->Run();
    const lists::LineStore& store = window->View().Store();
    EXPECT_TRUE(store.IsMarked(0));
    EXPECT_TRUE(store.IsMarked(1));
    EXPECT_FALSE(store.IsMarked(2));
}

TEST(ListEditorApp, ListCommandsWithoutAWindowDoNothing)
{
    AppFixture f;
    f.Build();
    for (std::uint16_t c : {commands::cmMarkLine, commands::cmFindNew, commands::cmSaveList, commands::cmWindowNext,
                            commands::cmWindowZoom})
        f.Command(c);
    EXPECT_EQ(f.Windows(), 0u);
}

// A window that only notes the notifications it is sent.
class NotedWindow : public ui::View {
public:
    NotedWindow() : ui::View(ui::Rect(0, 0, 10, 5))
    {
        SetOptions(Options() | ui::option::Selectable);
        AcceptEvents(ui::EventKind::Broadcast);
    }
    void Draw() override {}
    void HandleEvent(ui::Event& event) override
    {
        if (event.What == ui::EventKind::Broadcast)
            Heard.push_back(event.Command);
    }
    std::vector<std::uint16_t> Heard;
};

// Each row of the list commands' table stands in the menus it names, with
// its key, and is sent to the active window as a notification.
TEST(ListEditorApp, EveryListCommandIsInItsMenusAndReachesTheActiveWindow)
{
    AppFixture f;
    f.Build();
    const std::unique_ptr<ui::MenuBar> bar = f.App->InitMenuBar(f.App->GetExtent());
    const std::pair<std::uint8_t, std::size_t> menus[] = {{filelist::listmenu::File, 1},
                                                          {filelist::listmenu::List, 2},
                                                          {filelist::listmenu::Window, 3},
                                                          {filelist::listmenu::Archive, 4}};
    auto& window = f.App->GetDesktop().Insert(std::make_unique<NotedWindow>());
    ASSERT_EQ(f.App->ActiveWindow(), &window);
    window.Heard.clear();  // the focus it got
    std::vector<std::uint16_t> sent;
    for (const filelist::ListCommand& row : filelist::ListCommands()) {
        SCOPED_TRACE(std::string(row.MenuText));
        for (const auto& [menu, index] : menus) {
            const std::vector<ui::MenuItem>& items = bar->Items.Items.at(index).SubMenu->Items;
            const auto item = std::find_if(items.begin(), items.end(),
                                           [&](const ui::MenuItem& i) { return i.Command == row.Command; });
            EXPECT_EQ(item != items.end(), (row.Menus & menu) != 0) << "menu " << index;
            if (item != items.end()) {
                EXPECT_EQ(item->Name, row.MenuText);
                EXPECT_EQ(item->KeyCode, row.Key);
                EXPECT_EQ(item->KeyText, row.KeyText);
            }
        }
        f.Command(row.Command);
        sent.push_back(row.Command);
    }
    EXPECT_EQ(window.Heard, sent);
}

TEST(ListEditorApp, ClosingTheLastWindowAsksForAListAgain)
{
    AppFixture f;
    const std::string files = f.Dir.MakeDirectory("games");
    f.Dir.Write("games/FILES.BBS", " Games\r\n");
    f.Dir.Write("FILECFG.PRO", AreaRecord("Games", files + "/FILES.BBS", files) + std::string(266, '\0'));
    ScopedEnv pb("PB", f.Dir.Path().c_str());
    f.Build();
    f.Screen.PushKey(ui::kbEnter);  // OK in the Open filelist dialog
    f.App->Start();
    ASSERT_EQ(f.Windows(), 1u);
    f.Screen.PushKey(ui::kbEsc);  // the dialog comes again: cancel it
    f.Command(commands::cmCloseList);
    EXPECT_EQ(f.Windows(), 0u);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
}

TEST(ListEditorApp, AltXQuitsFromTheDialogsOfTheStartAndFromOpenFilelist)
{
    // Alt-X in a dialog of the start cancels it, nothing more is opened, and
    // the event loop quits at once; so does Alt-X in the Open filelist
    // dialog that follows the last window's close.
    struct Case {
        const char* Name;
        bool WithAreas;
        std::vector<std::string> Lists;
        std::vector<app::UnopenableList> Unopenable;
        std::size_t Windows;
    };
    const Case cases[] = {
        {"the Open filelist dialog", true, {}, {}, 0},
        {"the warning on a missing PB", false, {}, {}, 0},
        {"the box on a list that cannot be opened", false, {"files.bbs"}, {{"FILES.BBX", "No such file"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AppFixture f;
        f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
        const std::string files = f.Dir.MakeDirectory("games");
        f.Dir.Write("FILECFG.PRO", AreaRecord("Games", files + "/FILES.BBS", files));
        ScopedEnv pb("PB", c.WithAreas ? f.Dir.Path().c_str() : nullptr);
        f.Build();
        f.Screen.PushKey(ui::kbAltX);
        f.App->Start(c.Lists, c.Unopenable);
        EXPECT_EQ(f.Windows(), c.Windows);
        EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
        EXPECT_EQ(f.App->Run(), ui::cmQuit);
    }

    AppFixture f;
    const std::string files = f.Dir.MakeDirectory("games");
    f.Dir.Write("FILECFG.PRO", AreaRecord("Games", files + "/FILES.BBS", files));
    ScopedEnv pb("PB", f.Dir.Path().c_str());
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    ASSERT_EQ(f.Windows(), 1u);
    f.Screen.PushKey(ui::kbAltX);  // in the Open filelist dialog that comes again
    f.Command(commands::cmCloseList);
    EXPECT_EQ(f.App->Run(), ui::cmQuit);
    // Elsewhere Alt-X means nothing to a dialog: the question stays up.
    f.Screen.PushKey(ui::kbAltX);
    f.Screen.PushKey(ui::kbEsc);
    EXPECT_EQ(ui::MessageBox(*f.App, "A question", ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton),
              ui::cmCancel);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
}

TEST(ListEditorApp, NamedListsThatCannotBeOpenedAreToldInOneBoxOverTheOthers)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
    f.Dir.MakeDirectory("area");
    f.Build();
    f.Screen.PushIdle();
    f.Screen.PushKey(ui::kbEnter);
    const app::NamedLists lists = app::CheckNamedLists({"files.bbs", "FILES.BBX", "area"});
    f.App->Start(lists.Openable, lists.Unopenable);
    EXPECT_EQ(f.Windows(), 1u);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
    ASSERT_FALSE(f.Seen.empty());
    const std::string& box = f.Seen.back();
    EXPECT_NE(box.find("These 2 lists cannot be opened:"), std::string::npos) << box;
    EXPECT_NE(box.find("FILES.BBX: No such file or directory"), std::string::npos) << box;
    EXPECT_NE(box.find("area: it is a directory"), std::string::npos) << box;
    EXPECT_NE(box.find("FOO.ZIP"), std::string::npos) << box;  // over the list that opened
}

TEST(NamedLists, SplitsTheListsThatOpenFromThoseThatDoNotWithTheirReasons)
{
    TempDir dir;
    karvo::test::CurrentDirectoryScope inDir{dir.Path()};
    dir.Write("FILES.BBS", "A.ZIP one\r\n");
    dir.MakeDirectory("sub");
    ScopedEnv drive("KARVO_DRIVE_Q", nullptr);
    const app::NamedLists lists = app::CheckNamedLists({"FILES.BBS", "missing/FILES.BBS", "sub", "files.bbs", "Q:\\X"});
    // A case variant is found as the DOS names are; a drive without a
    // mapping is an invalid one.
    EXPECT_EQ(lists.Openable, (std::vector<std::string>{"FILES.BBS", "files.bbs"}));
    EXPECT_EQ(app::UnopenableLines(lists.Unopenable),
              (std::vector<std::string>{"missing/FILES.BBS: Path not found", "sub: it is a directory",
                                        "Q:\\X: Invalid drive Q: (KARVO_DRIVE_Q is not set)"}));
}

TEST(ListEditorApp, CloseAllAsksForEachChangedListAndOpensNoDialog)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    f.Areas.Add(areas::FileArea("Two", f.Dir.Path().string() + "/", f.Dir.Path().string() + "/two.bbs"));
    f.Areas.Add(areas::FileArea("Three", f.Dir.Path().string() + "/", f.Dir.Path().string() + "/three.bbs"));
    for (int area : {1, 2})
        f.App->GetDesktop().Insert(
            filelist::OpenListWindow(*f.App, f.App->Lists(), f.App->GetDesktop().GetExtent(), area));
    ASSERT_EQ(f.Windows(), 3u);
    int changed = 0;
    for (const auto& v : f.App->GetDesktop().Subviews())
        if (auto* w = dynamic_cast<filelist::FileListWindow*>(v.get()); w != nullptr && changed < 2) {
            w->SetModified();
            ++changed;
        }
    f.Screen.PushKey(ui::AltKeyFor('n'));
    f.Screen.PushKey(ui::AltKeyFor('n'));
    f.Command(commands::cmCloseAll);
    EXPECT_EQ(f.Windows(), 0u);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);  // exactly two questions
}

TEST(ListEditorApp, DuplicatesListTheOtherPlacesAndEnterGoesToTheEntry)
{
    AppFixture f;
    const std::string a = f.Dir.MakeDirectory("a"), b = f.Dir.MakeDirectory("b");
    f.Dir.Write("a/FIRST.ZIP", "same bytes");
    f.Dir.Write("a/GAME.ZIP", "one game");
    f.Dir.Write("a/FILES.BBS", " Header\r\nFIRST.ZIP one\r\nGAME.ZIP the game\r\n");
    f.Dir.Write("b/COPY.ZIP", "same bytes");
    f.Dir.Write("b/game.zip", "another game");
    f.Dir.Write("b/FILES.BBS", "game.zip again\r\nCOPY.ZIP a copy\r\n");
    f.Dir.Write("FILECFG.PRO", AreaRecord("Area A", a + "/FILES.BBS", a) + AreaRecord("Area B", b + "/FILES.BBS", b));
    ScopedEnv pb("PB", f.Dir.Path().c_str());
    f.Build();
    f.App->Start({a + "/FILES.BBS"});
    auto* window = dynamic_cast<filelist::FileListWindow*>(f.App->ActiveWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->View().CurrentLine(), 0);
    // The window comes up; the second row is chosen.
    f.Screen.PushIdle();
    f.Screen.PushKey(ui::kbDown);
    f.Screen.PushKey(ui::kbEnter);
    f.Command(commands::cmShowDuplicates);
    ASSERT_FALSE(f.Seen.empty());
    EXPECT_NE(f.Seen.back().find("GAME.ZIP     also listed in Area B as game.zip"), std::string::npos) << f.Seen.back();
    EXPECT_NE(f.Seen.back().find("FIRST.ZIP    same contents as COPY.ZIP in Area B"), std::string::npos);
    EXPECT_EQ(window->View().CurrentLine(), 1);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);

    // Nothing elsewhere: a box says so.
    f.Dir.Write("b/FILES.BBS", "");
    std::filesystem::remove(b + "/COPY.ZIP");
    f.Screen.PushIdle();
    f.Screen.PushKey(ui::kbEnter);
    f.Command(commands::cmShowDuplicates);
    EXPECT_NE(f.Seen.back().find("No duplicates of this area were"), std::string::npos) << f.Seen.back();
}

TEST(ListEditorApp, GadgetsSitAtTheRightOfTheBarsAndRedrawOnChange)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    f.App->Flush();
    EXPECT_EQ(f.Screen.RowText(0, 70, 9), "09:05:03 ");
    EXPECT_EQ(f.Screen.RowText(24, 70, 9), "   123456");
    EXPECT_EQ(f.Screen.AttrAt(70, 24), 0x70);

    const int draws = f.App->Heap->Draws;
    f.App->Idle();
    EXPECT_EQ(f.App->Heap->Draws, draws);  // same figure: no redraw
    f.Free = 99;
    f.Clock.Time.Second = 4;
    f.App->Idle();
    f.App->Flush();
    EXPECT_EQ(f.App->Heap->Draws, draws + 1);
    EXPECT_EQ(f.Screen.RowText(24, 70, 9), "       99");
    EXPECT_EQ(f.Screen.RowText(0, 70, 9), "09:05:04 ");
}

// The idle work is due when the clock's second changes; the free memory is
// worked out once a second at most, and not while its gadget is hidden.
TEST(ListEditorApp, IdleWorkFollowsTheClockAndTheFreeMemoryIsAskedOnceASecond)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    f.Clock.Time.Hundredths = 25;
    EXPECT_EQ(f.App->IdleWorkDueMs(), 750);
    f.Clock.Time.Hundredths = 99;
    EXPECT_EQ(f.App->IdleWorkDueMs(), 10);

    f.App->Idle();
    const int asked = f.FreeAsked;
    f.App->Idle();
    f.App->Idle();
    EXPECT_EQ(f.FreeAsked, asked);  // the same second
    f.Clock.Time.Second = 4;
    f.App->Idle();
    EXPECT_EQ(f.FreeAsked, asked + 1);
    f.App->Heap->Hide();
    f.Clock.Time.Second = 5;
    f.App->Idle();
    EXPECT_EQ(f.FreeAsked, asked + 1);
}

TEST(ListEditorApp, TheStatusLineNamesTheEditorsTabKeysWhileItHasTheFocus)
{
    // Tab moves on from the description editor as from any field; the
    // status line names the editor's own tab stop there, and only there.
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    f.App->Idle();
    f.App->Flush();
    EXPECT_EQ(f.Screen.RowText(24).find("Tab stop"), std::string::npos);
    auto& dialog = f.App->GetDesktop().Insert(std::make_unique<filelist::FileDescriptionDialog>());
    dialog.Select();
    f.App->Idle();
    f.App->Flush();
    EXPECT_NE(f.Screen.RowText(24).find("Tab/Shift-Tab Other field  Ctrl-O T Tab stop"), std::string::npos)
        << f.Screen.RowText(24);
    EXPECT_EQ(f.Screen.RowText(24).find("Esc"), std::string::npos) << f.Screen.RowText(24);
    dialog.FocusNext(false);  // back to the counter
    f.App->Idle();
    f.App->Flush();
    EXPECT_EQ(f.Screen.RowText(24).find("Tab stop"), std::string::npos) << f.Screen.RowText(24);
}

// Quitting closes the lists front to back and stops at the first that
// stays: a Cancel, an Escape, or a save that fails (its message answered).
// The save question names its list and comes with that window in front.
TEST(ListEditorApp, QuitStopsAtTheFirstCancelOrFailedSave)
{
    struct Case {
        const char* Name;
        std::vector<std::uint16_t> Answers;  // to the questions, front window first
        std::size_t WindowsLeft;
        bool Quits;
    };
    const std::uint16_t no = ui::AltKeyFor('n');
    const Case cases[] = {
        {"Escape at the first", {ui::kbEsc}, 3, false},
        {"No, then Cancel", {no, ui::kbTab, ui::kbTab, ui::kbEnter}, 2, false},
        {"No, then Yes and the save fails", {no, ui::kbEnter, ui::kbEnter}, 2, false},
        {"No to both", {no, no}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AppFixture f;
        ScopedEnv pb("PB", nullptr);
        f.Build();
        f.Screen.PushKey(ui::kbEnter);
        f.App->Start();
        const std::string dir = f.Dir.Path().string();
        f.Dir.MakeDirectory("gone");
        f.Areas.Add(areas::FileArea("Two", dir + "/gone/", dir + "/gone/two.bbs"));
        f.Areas.Add(areas::FileArea("Three", dir + "/", dir + "/three.bbs"));
        auto& desk = f.App->GetDesktop();
        auto& two = desk.Insert(filelist::OpenListWindow(*f.App, f.App->Lists(), desk.GetExtent(), 1));
        auto& three = desk.Insert(filelist::OpenListWindow(*f.App, f.App->Lists(), desk.GetExtent(), 2));
        std::filesystem::remove_all(f.Dir.Path() / "gone");  // a save of "Two" fails
        two.SetModified();
        three.SetModified();
        // "Three" is asked first; "Two" is behind it until its question comes.
        EXPECT_EQ(f.App->ActiveWindow(), &three);
        f.Screen.PushKey(ui::kbAltX);
        f.Screen.PushIdle();
        for (std::uint16_t key : c.Answers)
            f.Screen.PushKey(key);
        EXPECT_EQ(f.App->Run() == ui::cmQuit, c.Quits);
        ASSERT_FALSE(f.Seen.empty());
        EXPECT_NE(f.Seen.front().find(dir + "/three.bbs"), std::string::npos) << f.Seen.front();
        EXPECT_NE(f.Seen.front().find("Text has been changed. Save it?"), std::string::npos);
        EXPECT_EQ(f.Windows(), c.WindowsLeft);
        EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
        if (c.WindowsLeft == 2) {
            EXPECT_EQ(f.App->ActiveWindow(), &two);
        }
    }
}

// After a termination signal the next turn of the event loop keeps every
// changed list in a recovery copy beside it and ends the process; the
// lists themselves and unchanged lists are left alone.
TEST(ListEditorApp, ATerminationSignalKeepsChangedListsBesideThemAndEnds)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
    f.Dir.Write("two.bbs", "BAR.ZIP [01] Other\r\n");
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    auto* changed = dynamic_cast<filelist::FileListWindow*>(f.App->ActiveWindow());
    ASSERT_NE(changed, nullptr);
    changed->View().Store().InsertLineAt(0, " Kept", lists::LineKind::Comment);
    changed->SetModified();
    f.Areas.Add(areas::FileArea("Two", f.Dir.Path().string() + "/", f.Dir.Path().string() + "/two.bbs"));
    auto& desk = f.App->GetDesktop();
    desk.Insert(filelist::OpenListWindow(*f.App, f.App->Lists(), desk.GetExtent(), 1));

    int pending = 0;
    int ended = 0;
    f.App->PendingSignal = [&] { return pending; };
    f.App->EndProcess = [&](int signalNumber) { ended = signalNumber; };
    ui::Event event;
    f.App->GetEvent(event);
    EXPECT_EQ(ended, 0);
    pending = SIGTERM;
    f.App->GetEvent(event);
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_EQ(event.What, ui::EventKind::Nothing);
    EXPECT_EQ(f.Dir.Read("files.bbs.recover"), " Kept\r\nFOO.ZIP      [03] A game\r\n\r\n");  // as a save writes it
    EXPECT_EQ(f.Dir.Read("files.bbs"), "FOO.ZIP [03] A game\r\n");
    EXPECT_FALSE(f.Dir.Exists("two.bbs.recover"));
}

// A signal that comes while a dialog or message box waits for an answer is
// seen there too: every modal loop takes its events from the program.
TEST(ListEditorApp, ATerminationSignalEndsTheProgramFromADialog)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    auto* changed = dynamic_cast<filelist::FileListWindow*>(f.App->ActiveWindow());
    ASSERT_NE(changed, nullptr);
    changed->SetModified();
    int ended = 0;
    f.App->PendingSignal = [&] { return SIGHUP; };
    f.App->EndProcess = [&](int signalNumber) {
        ended = signalNumber;
        f.App->PendingSignal = nullptr;
    };
    ui::MessageBox(*f.App, "A question", ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton);
    EXPECT_EQ(ended, SIGHUP);
    EXPECT_TRUE(f.Dir.Exists("files.bbs.recover"));
}

// Input that ends for good (the terminal's connection dropped without a
// hangup signal) is a hangup: changed lists go to recovery copies and the
// process ends with status 1, from whatever loop is running.
TEST(ListEditorApp, InputThatEndsEndsTheProgramAsAHangup)
{
    AppFixture f;
    ScopedEnv pb("PB", nullptr);
    f.Dir.Write("files.bbs", "FOO.ZIP [03] A game\r\n");
    f.Build();
    f.Screen.PushKey(ui::kbEnter);
    f.App->Start();
    auto* changed = dynamic_cast<filelist::FileListWindow*>(f.App->ActiveWindow());
    ASSERT_NE(changed, nullptr);
    changed->SetModified();
    int status = -1;
    f.App->ExitProcess = [&](int code) {
        status = code;
        f.Screen.HungUp = false;
    };
    f.Screen.HungUp = true;
    ui::MessageBox(*f.App, "A question", ui::mfConfirmation | ui::mfYesButton | ui::mfNoButton);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(f.Dir.Exists("files.bbs.recover"));
    EXPECT_EQ(f.Dir.Read("files.bbs"), "FOO.ZIP [03] A game\r\n");
}

}  // namespace
