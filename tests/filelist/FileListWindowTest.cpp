#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ListWindowFixture.h"
#include "commands/Commands.h"
#include "filelist/OpenFileListDialog.h"
#include "ui/Commands.h"
#include "ui/Keys.h"

namespace {

using filelist::tests::ListWindowFixture;
using lists::LineKind;

TEST(FileListWindow, NumbersAreTheLowestFreeAndComeBack)
{
    ListWindowFixture f;
    f.AddArea("Games");
    auto& w1 = f.Open();
    auto& w2 = f.Open();
    auto& w3 = f.Open();
    EXPECT_EQ(w1.Number, 1);
    EXPECT_EQ(w2.Number, 2);
    EXPECT_EQ(w3.Number, 3);
    EXPECT_EQ(w2.Title, "Games");         // the same area twice: same title
    f.Notify(w2, commands::cmCloseList);  // unchanged: closes without asking
    EXPECT_FALSE(f.Numbers.Contains(2));
    EXPECT_EQ(f.Open().Number, 2);
}

TEST(FileListWindow, IsFoundByItsNumberOnly)
{
    ListWindowFixture f;
    f.AddArea("One");
    f.AddArea("Two");
    f.Open(0);
    auto& two = f.Open(1);
    const filelist::ListTarget* found = f.Numbers.WindowAt(2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ListTitle(), "Two");
    EXPECT_EQ(found->AreaIndex(), 1);
    EXPECT_EQ(found, &two);
    EXPECT_EQ(f.Numbers.WindowAt(7), nullptr);
}

TEST(FileListWindow, MarkLineTogglesTheWholeEntryBlock)
{
    ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", " Header\r\nFOO.ZIP one\r\n+two\r\n+three\r\nBAR.ZIP x\r\n");
    auto& w = f.Open();
    auto& s = f.Store(w);
    // Focus the second continuation line (line 3) and mark.
    for (int i = 0; i < 3; ++i)
        w.View().MoveDown();
    f.Notify(w, commands::cmMarkLine);
    EXPECT_FALSE(s.IsMarked(0));
    EXPECT_TRUE(s.IsMarked(1));
    EXPECT_TRUE(s.IsMarked(2));
    EXPECT_TRUE(s.IsMarked(3));
    EXPECT_FALSE(s.IsMarked(4));
    EXPECT_EQ(w.View().CurrentLine(), 4);  // the line after the block
    EXPECT_FALSE(w.IsModified());          // marks are not changes
    f.Notify(w, commands::cmMarkLine);     // a comment-like single line
    EXPECT_TRUE(s.IsMarked(4));
    f.Notify(w, commands::cmUnmarkAll);
    for (std::size_t i = 0; i < s.Count(); ++i)
        EXPECT_FALSE(s.IsMarked(i)) << i;
    EXPECT_EQ(w.View().CurrentLine(), 5);
}

TEST(FileListWindow, ClosingAChangedListAsksAndSavesOnYes)
{
    ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", "FOO.ZIP old\r\n");
    auto& w = f.Open();
    f.Store(w).InsertLineAt(0, " new header", lists::LineKind::Comment);
    w.SetModified();
    f.Screen.PushKey(ui::kbEnter);  // Yes is the default button
    f.Notify(w, commands::cmCloseList);
    EXPECT_TRUE(f.App.GetDesktop().Subviews().size() <= 1);  // only the background is left
    EXPECT_EQ(f.Dir.Read("FILES.BBS"), " new header\r\nFOO.ZIP      [00] old\r\n\r\n");
    EXPECT_TRUE(f.Dir.Exists("FILES.bak"));
}

TEST(FileListWindow, ClosingWithNoKeepsTheFileAsItWas)
{
    ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", "FOO.ZIP old\r\n");
    auto& w = f.Open();
    w.SetModified();
    f.Screen.PushKey(ui::AltKeyFor('n'));
    f.Notify(w, commands::cmCloseList);
    EXPECT_EQ(f.Dir.Read("FILES.BBS"), "FOO.ZIP old\r\n");
    EXPECT_FALSE(f.Dir.Exists("FILES.bak"));
}

TEST(FileListWindow, SaveWritesOnlyAChangedList)
{
    ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", "FOO.ZIP old\r\n");
    auto& w = f.Open();
    f.Notify(w, commands::cmSaveList);
    EXPECT_FALSE(f.Dir.Exists("FILES.bak"));
    w.SetModified();
    f.Notify(w, commands::cmSaveList);
    EXPECT_FALSE(w.IsModified());
    EXPECT_EQ(f.Dir.Read("FILES.BBS"), "FOO.ZIP      [00] old\r\n\r\n");
}

// Every answer but Yes-and-saved or No keeps the window, its changes and
// the file as they were.
TEST(FileListWindow, CancelEscapeAndAFailedSaveKeepTheWindowAndItsChanges)
{
    struct Case {
        const char* Name;
        std::vector<std::uint16_t> Keys;
        bool RemoveDirectory;  // the list's directory is gone: the save fails
    };
    const Case cases[] = {
        {"Escape", {ui::kbEsc}, false},
        {"Cancel button", {ui::kbTab, ui::kbTab, ui::kbEnter}, false},
        {"Yes, save fails", {ui::kbEnter, ui::kbEnter}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ListWindowFixture f;
        f.AddArea("A", "area");
        f.Dir.Write("area/FILES.BBS", "FOO.ZIP old\r\n");
        auto& w = f.Open();
        f.Store(w).InsertLineAt(0, " new header", lists::LineKind::Comment);
        w.SetModified();
        if (c.RemoveDirectory)
            std::filesystem::remove_all(f.Dir.Path() / "area");
        for (std::uint16_t key : c.Keys)
            f.Screen.PushKey(key);
        EXPECT_FALSE(w.CloseList());
        EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
        ASSERT_EQ(f.App.GetDesktop().Current, &w);
        EXPECT_TRUE(w.IsModified());
        EXPECT_EQ(f.Store(w).Text(0), " new header");
        if (!c.RemoveDirectory) {
            EXPECT_EQ(f.Dir.Read("area/FILES.BBS"), "FOO.ZIP old\r\n");
            EXPECT_FALSE(f.Dir.Exists("area/FILES.bak"));
        }
        // Quitting asks the same question.
        f.Screen.PushKey(ui::kbEsc);
        EXPECT_FALSE(f.App.Valid(ui::cmQuit));
        EXPECT_EQ(f.Screen.ScriptLeft(), 0u);
    }
}

TEST(FileListWindow, FrameMarksUnsavedChangesUntilSaved)
{
    ListWindowFixture f;
    f.AddArea("A");
    f.Dir.Write("FILES.BBS", "FOO.ZIP old\r\n");
    auto& w = f.Open();
    f.App.Flush();
    const int bottom = w.Origin().Y + w.Size().Y;  // the desktop starts below the menu bar row
    const auto markAt = [&] { return f.Screen.CharAt(w.Origin().X + 1, bottom); };
    EXPECT_EQ(markAt(), 0xCD);  // the double frame line of the active window
    f.Notify(w, commands::cmInsertLine);
    ASSERT_TRUE(w.IsModified());
    EXPECT_EQ(markAt(), '*');
    f.Notify(w, commands::cmSaveList);
    ASSERT_FALSE(w.IsModified());
    EXPECT_EQ(markAt(), 0xCD);
}

}  // namespace

TEST(FileListWindow, ALongListShowsTheLineAtTheRightOfTheBottomEdge)
{
    ListWindowFixture f;
    f.AddArea("Big");
    f.AddArea("Small", "small");
    std::string list;
    for (int i = 1; i < 1500; ++i)
        list += " comment\r\n";
    f.Dir.Write("FILES.BBS", list + "\r\n");  // 1,500 lines
    f.Dir.Write("small/FILES.BBS", " one\r\n two\r\n");
    auto& w = f.Open(0);
    f.App.RedrawAll();
    f.App.Flush();
    const ui::Point corner = w.MakeGlobal({0, w.Size().Y - 1});
    const int bottom = corner.Y;
    const std::string edge = f.Screen.RowText(bottom, corner.X, w.Size().X);
    // Right-aligned before the resize grip; the bar ends before the room
    // of the longest text, "line 1,500 of 1,500".
    EXPECT_EQ(edge.substr(edge.size() - 24), "\x10\xCD\xCD\xCD\xCD line 1 of 1,500 \xC4\xD9");

    ui::Event end = ui::Event::KeyPress(ui::kbEnd);
    w.View().HandleEvent(end);
    f.App.Flush();
    EXPECT_NE(f.Screen.RowText(bottom).find(" line 1,500 of 1,500 "), std::string::npos);

    auto& small = f.Open(1);
    f.App.RedrawAll();
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(small.MakeGlobal({0, small.Size().Y - 1}).Y).find("line"), std::string::npos);
}

namespace {

TEST(OpenFileListDialog, ADoubleClickOnAnAreaOpensItAndASingleClickOnlyFocusesIt)
{
    ListWindowFixture f;
    f.AddArea("First");
    f.AddArea("Second");
    f.AddArea("Third");
    // The dialog stands in the middle of the desktop; its list's first row
    // is row 6 of the screen, from column 20.
    const ui::Point second{24, 7};
    f.Screen.PushClick(second, true);
    EXPECT_EQ(filelist::RunOpenFileListDialog(f.App, f.Areas), 1);

    f.Screen.PushClick({24, 8});
    f.Screen.PushKey(ui::kbEsc);
    EXPECT_EQ(filelist::RunOpenFileListDialog(f.App, f.Areas), std::nullopt);
    f.Screen.PushClick({24, 6});
    f.Screen.PushKey(ui::kbEnter);
    EXPECT_EQ(filelist::RunOpenFileListDialog(f.App, f.Areas), 0);
}

}  // namespace
