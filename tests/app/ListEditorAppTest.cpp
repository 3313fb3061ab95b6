#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/TempDir.h"
#include "app/ClockView.h"
#include "commands/Commands.h"
#include "app/HeapView.h"
#include "app/ListEditorApp.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "lists/StringQueue.h"
#include "filelist/WindowNumberSet.h"
#include "ui/Commands.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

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

// Runs the application in a temporary current directory.
struct AppFixture {
    AppFixture() : Screen(80, 25) {}
    void Build() { App = std::make_unique<app::ListEditorApp>(Screen, Context, Clock, [this] { return Free; }); }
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
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    filelist::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    filelist::ListContext Context{Numbers, Areas, Clipboard, Archivers};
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
    // entry; the event loop ends when the script runs dry.
    f.Screen.PushKey(ui::kbAltM);
    f.Screen.PushKey(ui::kbAltQ);
    f.App->Run();
    const filelist::LineStore& store = window->View->Store;
    EXPECT_TRUE(store.IsMarked(0));
    EXPECT_TRUE(store.IsMarked(1));
    EXPECT_FALSE(store.IsMarked(2));
}

TEST(ListEditorApp, ListCommandsWithoutAWindowDoNothing)
{
    AppFixture f;
    f.Build();
    for (std::uint16_t c : {app::cmMarkLine, app::cmFindNew, app::cmSaveList, app::cmWindowNext, app::cmWindowZoom})
        f.Command(c);
    EXPECT_EQ(f.Windows(), 0u);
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
    f.Screen.PushKey(ui::kbEsc);    // the dialog comes again: cancel it
    f.Command(app::cmCloseList);
    EXPECT_EQ(f.Windows(), 0u);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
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
        f.App->GetDesktop().Insert(filelist::OpenListWindow(*f.App, f.Context, f.App->GetDesktop().GetExtent(), area));
    ASSERT_EQ(f.Windows(), 3u);
    int changed = 0;
    for (const auto& v : f.App->GetDesktop().Subviews())
        if (auto* w = dynamic_cast<filelist::FileListWindow*>(v.get()); w != nullptr && changed < 2) {
            w->SetModified();
            ++changed;
        }
    f.Screen.PushKey(ui::AltKeyFor('n'));
    f.Screen.PushKey(ui::AltKeyFor('n'));
    f.Command(app::cmCloseAll);
    EXPECT_EQ(f.Windows(), 0u);
    EXPECT_EQ(f.Screen.ScriptLeft(), 0u);  // exactly two questions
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

}  // namespace
