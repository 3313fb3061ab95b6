#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "filelist/MoveToOtherCommand.h"
#include "tests/lists/StoreBuilder.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;

// Area 0 on C: holds FOO.ZIP and BAR.ZIP, each with a description line, and
// a comment; FOO.ZIP's lines, BAR.ZIP's description line and the comment are
// marked. The other areas are empty lists.
struct Areas {
    Areas()
    {
        Source = Ops.AddArea("Source", "C:\\FILES\\", "c/FILES");
        OtherDrive = Ops.AddArea("Other drive", "D:\\OTHER\\", "d/OTHER");
        SameDrive = Ops.AddArea("Same drive", "C:\\MORE\\", "c/MORE");
        SameDirectory = Ops.AddArea("Same directory", "c:\\files\\", "c/FILES");
        Ops.WriteList(Source, "FOO.ZIP foo\r\n+more foo\r\nBAR.ZIP bar\r\n+bar line\r\n\r\n Comment\r\n");
        Ops.Root.Write("c/FILES/FOO.ZIP", "foo");
        Ops.Root.Write("c/FILES/BAR.ZIP", "bar");
    }
    filelist::FileListWindow& OpenMarked()
    {
        filelist::FileListWindow& window = Ops.Open(Source);
        MarkLines(window.View().Store(), {0, 1, 3, 5});
        return window;
    }
    filelist::FileListWindow* WindowOf(int area)
    {
        for (int n = 0; n <= filelist::WindowNumberSet::Last; ++n) {
            filelist::ListTarget* window = Ops.Numbers.WindowAt(n);
            if (window != nullptr && window->AreaIndex() == area)
                return dynamic_cast<filelist::FileListWindow*>(window);
        }
        return nullptr;
    }
    ListOps Ops;
    int Source = 0, OtherDrive = 0, SameDrive = 0, SameDirectory = 0;
};

TEST(MoveToOtherCommand, ChosenAreaOnAnotherDriveOpensItsWindowAndTakesLinesAndFiles)
{
    Areas f;
    filelist::FileListWindow& window = f.OpenMarked();

    f.Ops.Screen.PushIdle();
    f.Ops.Screen.PushKey(ui::kbDown);  // the area chooser starts on the first area
    f.Ops.Screen.PushKey(ui::kbEnter);
    ui::Message(&window, ui::EventKind::Broadcast, commands::cmMoveToOther, nullptr);
    ASSERT_FALSE(f.Ops.App.Shots.empty());
    EXPECT_NE(f.Ops.App.Shots.front()[4].find(" Move to area "), std::string::npos);  // the chooser's title row

    filelist::FileListWindow* target = f.WindowOf(f.OtherDrive);
    ASSERT_NE(target, nullptr);
    // The lines go before the closing empty line of the target.
    EXPECT_EQ(Summary(target->View().Store()),
              (Lines{"C:Nothing found", "E:FOO.ZIP", "+:more foo", "+:bar line", "C:Comment", "C:"}));
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:BAR.ZIP", "C:", "C:"}));
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
    EXPECT_EQ(f.Ops.Root.Read("d/OTHER/FOO.ZIP"), "foo");
    EXPECT_TRUE(f.Ops.Root.Exists("c/FILES/BAR.ZIP"));
    // A file moved: both lists are saved with it, whatever the sysop says
    // later. The target had no list file yet, so no backup.
    EXPECT_FALSE(target->IsModified());
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(f.Ops.App.Saw("Cannot rename old file, there will be no backup"));
    EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA0.BBS"), "BAR.ZIP      [00] bar\r\n\r\n\r\n");
    EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA1.BBS"),
              "Nothing found\r\nFOO.ZIP      [00] foo\r\n+more foo\r\n+bar line\r\n Comment\r\n\r\n");
}

TEST(MoveToOtherCommand, AnOpenWindowOfTheAreaIsTheTargetAndTheRowsStayAsTheyWere)
{
    Areas f;
    filelist::FileListWindow& other = f.Ops.Open(f.SameDrive);
    filelist::FileListWindow& window = f.OpenMarked();
    const std::string row = window.View().Store().Text(0);

    filelist::MoveMarkedToArea(window, f.SameDrive);

    EXPECT_EQ(f.WindowOf(f.SameDrive), &other);
    EXPECT_EQ(other.View().Store().Text(1), row);  // the date and size of its old place
    EXPECT_FALSE(other.View().Store().IsMarked(1));
    EXPECT_EQ(f.Ops.Root.Read("c/MORE/FOO.ZIP"), "foo");
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
}

TEST(MoveToOtherCommand, AnExistingTargetFileIsReplacedOnlyOnOK)
{
    struct Case {
        std::uint16_t Key;
        const char* TargetHolds;
        bool SourceStays;
    };
    for (const Case& c : {Case{ui::kbEnter, "foo", false}, Case{ui::kbEsc, "old", true}}) {
        SCOPED_TRACE(c.Key);
        Areas f;
        f.Ops.Root.Write("c/MORE/FOO.ZIP", "old");
        filelist::FileListWindow& window = f.OpenMarked();
        f.Ops.Answer(c.Key);
        filelist::MoveMarkedToArea(window, f.SameDrive);
        EXPECT_TRUE(f.Ops.App.Saw("C:\\MORE\\FOO.ZIP This file already exists in that area. Write over it?"));
        EXPECT_EQ(f.Ops.Root.Read("c/MORE/FOO.ZIP"), c.TargetHolds);
        EXPECT_EQ(f.Ops.Root.Exists("c/FILES/FOO.ZIP"), c.SourceStays);
        EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:BAR.ZIP", "C:", "C:"}));  // the lines moved all the same
    }
}

// Between drives the file is copied instead of renamed, and a refusal must keep both files on that
// path as well.
TEST(MoveToOtherCommand, AnotherDriveAsksBeforeReplacingToo)
{
    Areas f;
    f.Ops.Root.Write("d/OTHER/FOO.ZIP", "old");
    filelist::FileListWindow& window = f.OpenMarked();
    f.Ops.Answer(ui::kbEsc);
    filelist::MoveMarkedToArea(window, f.OtherDrive);
    EXPECT_EQ(f.Ops.Root.Read("d/OTHER/FOO.ZIP"), "old");
    EXPECT_EQ(f.Ops.Root.Read("c/FILES/FOO.ZIP"), "foo");
}

TEST(MoveToOtherCommand, AMissingSourceFileNeverCostsTheTargetItsFile)
{
    Areas f;
    f.Ops.Root.Write("c/MORE/FOO.ZIP", "theirs");
    // Removed before the window opens, while the list still has the entry, so the move starts from
    // a line without a file.
    std::filesystem::remove(f.Ops.Root / "c/FILES/FOO.ZIP");
    filelist::FileListWindow& window = f.OpenMarked();
    f.Ops.Answer(ui::kbEnter);
    filelist::MoveMarkedToArea(window, f.SameDrive);
    EXPECT_TRUE(f.Ops.App.Saw("Error renaming C:\\FILES\\FOO.ZIP to C:\\MORE\\FOO.ZIP"));
    // Even with OK as the answer, the target's old file must outlast the failed rename. It would
    // be lost if it were erased before the source was known to exist.
    EXPECT_EQ(f.Ops.Root.Read("c/MORE/FOO.ZIP"), "theirs");
}

TEST(MoveToOtherCommand, TheSameAreaOrDirectoryMovesLinesAndLeavesTheFiles)
{
    Areas f;
    for (const int area : {f.Source, f.SameDirectory}) {
        SCOPED_TRACE(area);
        f.Ops.WriteList(f.Source, "FOO.ZIP foo\r\n+more foo\r\nBAR.ZIP bar\r\n+bar line\r\n\r\n Comment\r\n");
        filelist::FileListWindow& window = f.OpenMarked();
        filelist::MoveMarkedToArea(window, area);
        EXPECT_EQ(f.Ops.Root.Read("c/FILES/FOO.ZIP"), "foo");
        EXPECT_TRUE(f.Ops.App.Shots.empty());  // no question, no message
        window.SetModified(false);             // dropped unsaved, without the question
        window.Close();
    }
}

TEST(MoveToOtherCommand, AMissingTargetDirectoryIsReportedAndTheFileStays)
{
    struct Case {
        const char* Directory;
        const char* Message;
    };
    const Case cases[] = {
        {"C:\\NOWHERE\\", "Error renaming C:\\FILES\\FOO.ZIP to C:\\NOWHERE\\FOO.ZIP"},
        {"D:\\NOWHERE\\", "Error opening D:\\NOWHERE\\FOO.ZIP for output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directory);
        Areas f;
        f.Ops.Areas.Add(areas::FileArea("Nowhere", c.Directory, "C:\\LISTS\\NOWHERE.BBS"));
        filelist::FileListWindow& window = f.OpenMarked();
        f.Ops.Answer(ui::kbEnter);
        filelist::MoveMarkedToArea(window, static_cast<int>(f.Ops.Areas.Count()) - 1);
        EXPECT_TRUE(f.Ops.App.Saw(c.Message));
        EXPECT_EQ(f.Ops.Root.Read("c/FILES/FOO.ZIP"), "foo");
        EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:BAR.ZIP", "C:", "C:"}));
    }
}

TEST(MoveToOtherCommand, ATargetWithoutRoomRefusesBeforeAnythingMoves)
{
    Areas f;
    std::string list;
    for (std::size_t i = 0; i + 3 < lists::LineStore::MaxLines; ++i)
        list += " line\r\n";
    f.Ops.WriteList(f.SameDrive, list);  // 1998 lines with the closing empty one
    filelist::FileListWindow& other = f.Ops.Open(f.SameDrive);
    filelist::FileListWindow& window = f.OpenMarked();

    f.Ops.Answer(ui::kbEnter);
    filelist::MoveMarkedToArea(window, f.SameDrive);

    EXPECT_TRUE(f.Ops.App.Saw("has room for 2 more lines, 4 are marked. Nothing was moved."));
    EXPECT_EQ(other.View().Store().Count(), lists::LineStore::MaxLines - 2);
    EXPECT_EQ(window.View().Store().Count(), 7u);
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
}

TEST(MoveToOtherCommand, ARenameAcrossFileSystemsFallsBackToACopy)
{
    struct stat tmp = {};
    struct stat shm = {};
    if (::stat(std::filesystem::temp_directory_path().c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        tmp.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    char pattern[] = "/dev/shm/karvo-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string elsewhere = pattern;
    Areas f;
    std::filesystem::create_directory_symlink(elsewhere, f.Ops.Root / "c/SHM");
    const int area = f.Ops.AddArea("Elsewhere", "C:\\SHM\\", "c/SHM");
    f.Ops.WriteList(area, "\r\n");
    filelist::FileListWindow& window = f.OpenMarked();

    filelist::MoveMarkedToArea(window, area);

    EXPECT_TRUE(f.Ops.App.Shots.empty());
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/FOO.ZIP"));
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/FOO.ZIP"));
    std::filesystem::remove_all(elsewhere);
}

}  // namespace
