#include "filelist/InsertDeleteLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "tests/archiveview/RecordingRunner.h"
#include "tests/filelist/DialogScript.h"
#include "tests/lists/ListCheck.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"

namespace filelist {
namespace {

const std::string Indent(32, ' ');

// One list window on the desktop of a headless application, for the area
// of a temporary directory whose list is written from `list`.
struct WindowFixture {
    explicit WindowFixture(const std::string& list)
    {
        Dir.Write("FILES.BBS", list);
        Dir.Write("FOO.ZIP", "foo");
        Areas.Add(areas::FileArea("Test", Dir.FileDirectory(), Dir / "FILES.BBS"));
        auto window = std::make_unique<FileListWindow>(Program, Context, ui::Rect(0, 0, 80, 12), 0);
        Window = window.get();
        Program.GetDesktop().Insert(std::move(window));
    }
    void Send(std::uint16_t command) { ui::Message(Window, ui::EventKind::Broadcast, command, nullptr); }
    void CursorTo(int line) { Window->View().SetCursorRow(line - Window->View().TopLine()); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < Window->View().Store().Count(); ++i)
            texts.push_back(Window->View().Store().Text(i));
        return texts;
    }

    // The shared objects outlive the program, whose desktop owns the window.
    karvo::test::TempDir Dir;
    WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers;
    archivetest::RecordingRunner Runner;
    ListContext Context{{Numbers, Areas, Clipboard, Archivers}, Runner};
    ui::MemoryScreen Screen{80, 25};
    karvotest::RecordingProgram Program{Screen};
    FileListWindow* Window = nullptr;
};

TEST(InsertLine, PutsAnEmptyCommentAtTheCursor)
{
    WindowFixture f(" top\r\n second\r\n");
    f.Send(commands::cmInsertLine);
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"", " top", " second", ""}));
    EXPECT_EQ(f.Window->View().Store().Kind(0), lists::LineKind::Comment);
    EXPECT_EQ(f.Window->View().CurrentLine(), 0);
    EXPECT_TRUE(f.Window->IsModified());
}

TEST(InsertLine, RefusesWhenTheListIsFull)
{
    WindowFixture f(" top\r\n");
    lists::LineStore& store = f.Window->View().Store();
    lists::test::FillLeaving(store);
    f.Screen.PushKey(ui::kbEnter);
    InsertLine(*f.Window);
    EXPECT_TRUE(f.Program.Showed("The list cannot hold more than 200,000 lines. No line is inserted."));
    EXPECT_EQ(store.Count(), lists::LineStore::MaxLines);
    EXPECT_EQ(store.Text(0), " top");
    EXPECT_FALSE(f.Window->IsModified());
}

TEST(DeleteLine, OnTheLastLinePutsTheCursorOnTheNewLastLine)
{
    WindowFixture f(" a\r\n b\r\n c\r\n");
    f.CursorTo(3);
    f.Send(commands::cmDeleteLine);
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{" a", " b", " c"}));
    EXPECT_EQ(f.Window->View().CurrentLine(), 2);
    EXPECT_TRUE(f.Window->IsModified());
}

TEST(DeleteLine, WhenTheRestOfTheListLiesAboveTheViewTheLastLineComesIntoView)
{
    // 30 lines in a view of 10 rows, scrolled to the end; a long entry at
    // the end goes, and the new last line lies above the old top.
    std::string list;
    for (int i = 0; i < 10; ++i)
        list += " line " + std::to_string(i) + "\r\n";
    list += "FOO.ZIP first\r\n";
    for (int i = 0; i < 19; ++i)
        list += "+ more\r\n";
    WindowFixture f(list);
    FileListView& view = f.Window->View();
    view.MoveEnd();
    ASSERT_GT(view.TopLine(), 10);
    f.Send(commands::cmDeleteLine);  // on the closing empty line: only it goes
    f.Send(commands::cmDeleteLine);  // on a continuation row: the entry goes
    EXPECT_EQ(view.Store().Count(), 11u);
    EXPECT_EQ(view.CurrentLine(), 10);
    EXPECT_GE(view.CursorRow(), 0);
    EXPECT_LE(view.TopLine(), 10);
}

TEST(EditLine, ACancelledCommentIsChangedButACancelledEntryIsNot)
{
    WindowFixture f(" comment\r\n\r\nFOO.ZIP [03] text\r\n");
    f.Window->View().Store().SetMark(0, true);
    f.Screen.PushKey(ui::kbEsc);
    f.Send(commands::cmEditLine);
    EXPECT_FALSE(f.Window->View().Store().IsMarked(0));
    EXPECT_TRUE(f.Window->IsModified());

    f.Window->SetModified(false);
    f.CursorTo(2);
    const std::vector<std::string> before = f.Texts();
    f.Screen.PushKey(ui::kbEsc);
    f.Send(commands::cmEditLine);
    EXPECT_EQ(f.Texts(), before);
    EXPECT_FALSE(f.Window->IsModified());
}

TEST(EditLine, ARenamedEntryIsSavedAtOnceAndReadsBackTheSame)
{
    WindowFixture f("FOO.ZIP [03] Great game\r\n+ second\r\n\r\n");
    // New name, counter 12, and a third description line.
    f.Screen.PushKey(ui::kbDown);
    f.Screen.PushKey(ui::kbEnd);
    f.Screen.PushKey(ui::kbEnter);
    f.Screen.PushText("third");
    f.Screen.PushKey(ui::kbShiftTab);
    f.Screen.PushText("12");
    f.Screen.PushKey(ui::kbShiftTab);
    f.Screen.PushText("BAR.ZIP");
    f.Screen.PushKey(ui::kbAltK);
    f.Send(commands::cmEditLine);
    EXPECT_TRUE(f.Dir.Exists("BAR.ZIP"));
    EXPECT_FALSE(f.Dir.Exists("FOO.ZIP"));
    // The rename and the list reach the disk in one step.
    EXPECT_FALSE(f.Window->IsModified());
    EXPECT_EQ(karvotest::SplitListLines(f.Dir.Read("FILES.BBS")),
              (std::vector<std::string>{"BAR.ZIP      [12] Great game", "+ second", "+third", ""}));
}

}  // namespace
}  // namespace filelist
