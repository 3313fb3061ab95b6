// What the list commands do with list entries whose files they must not
// touch, with directories they cannot read, with lists they cannot read
// and with lists that someone else saved meanwhile.

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ListOpsHarness.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FindNewCommand.h"
#include "filelist/MoveToOtherCommand.h"
#include "lists/ListLock.h"
#include "platform/FileHandle.h"
#include "tests/support/LockingChild.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

namespace fs = std::filesystem;
using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;

// A Unix socket bound at `path`; the descriptor is left open for the test.
void MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed first, because the path is copied without its end mark: the zeros behind it end the
    // string. The strict length check below keeps at least one of them.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // bind() is what creates the file at `path`. A failed ASSERT in here ends this helper only,
    // not the test that called it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
}

// One entry of each kind of thing a list may name, besides a plain file.
struct Strange {
    const char* Name;
    // The words that the move and rename messages put after the name, so they must match the
    // program's text to the letter.
    const char* Reason;
};
const Strange StrangeKinds[] = {
    {"SUBDIR", "is a directory"}, {".HIDDEN", "is a hidden file"}, {"PIPE", "is a FIFO"},
    {"SOCK", "is a socket"},      {"NULLDEV", "is a device"},      {"RO.ZIP", "is read-only"},
};

struct Fixture {
    explicit Fixture(const std::string& name)
    {
        Area = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        Other = Ops.AddArea("Other", "D:\\FILES\\", "d/FILES");
        Ops.WriteList(Area, name + " the thing\r\n+its second line\r\nPLAIN.ZIP plain\r\n\r\n");
        Ops.WriteList(Other, "\r\n");
        Ops.Root.Write("c/FILES/PLAIN.ZIP", "plain");
        const std::string path = Ops.Root.File("c/FILES/" + name);
        if (name == "SUBDIR") {
            Ops.Root.Write("c/FILES/SUBDIR/INSIDE.ZIP", "inside");
        } else if (name == "PIPE") {
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else if (name == "SOCK") {
            MakeSocket(path);
        } else if (name == "NULLDEV") {
            // A link reaches a device without making a device node, which needs special rights.
            fs::create_symlink("/dev/null", path);
        } else {
            Ops.Root.Write("c/FILES/" + name, "keep me");
            if (name == "RO.ZIP")
                fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
    }
    bool StillThere(const std::string& name) const
    {
        std::error_code ignored;
        // The link itself counts, not what it leads to: symlink_status does not follow it.
        return fs::exists(fs::symlink_status(Ops.Root.File("c/FILES/" + name), ignored));
    }
    ListOps Ops;
    int Area = 0;
    int Other = 0;
};

TEST(FileKindRefusal, DeleteMarkedErasesOnlyRegularFilesAndKeepsReadOnlyEntries)
{
    for (const Strange& kind : StrangeKinds) {
        SCOPED_TRACE(kind.Name);
        Fixture f(kind.Name);
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        MarkLines(window.View().Store(), {0, 1, 2});
        f.Ops.Answer(ui::kbEnter);  // Yes, erase the files
        f.Ops.Answer(ui::kbEnter);  // the report
        filelist::RunDeleteMarked(window, true);
        EXPECT_TRUE(f.StillThere(kind.Name));
        EXPECT_FALSE(f.StillThere("PLAIN.ZIP"));
        if (std::string(kind.Name) == "SUBDIR") {
            EXPECT_TRUE(f.StillThere("SUBDIR/INSIDE.ZIP"));
        }
        if (std::string(kind.Name) == "RO.ZIP") {
            // As DOS refuses it: the entry stays with its description.
            EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:RO.ZIP", "+:its second line", "C:"}));
            EXPECT_TRUE(f.Ops.App.Saw("Read-only, not erased; the entry stays: RO.ZIP."));
        } else {
            EXPECT_EQ(Summary(window.View().Store()), (Lines{"C:"}));
            // Listed among the strange files.
            EXPECT_EQ(f.Ops.App.Shots.size(), 2u);
            EXPECT_TRUE(f.Ops.App.Saw(kind.Name));
        }
    }
}

TEST(FileKindRefusal, MoveToAnotherDriveLeavesTheFileAndItsEntry)
{
    for (const Strange& kind : StrangeKinds) {
        SCOPED_TRACE(kind.Name);
        Fixture f(kind.Name);
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        MarkLines(window.View().Store(), {0, 1, 2});
        f.Ops.Answer(ui::kbEnter);
        filelist::MoveMarkedToArea(window, f.Other);
        EXPECT_TRUE(f.StillThere(kind.Name));
        EXPECT_FALSE(f.Ops.Root.Exists("d/FILES/" + std::string(kind.Name)));
        EXPECT_TRUE(f.Ops.Root.Exists("d/FILES/PLAIN.ZIP"));
        EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:" + std::string(kind.Name), "+:its second line", "C:"}));
        EXPECT_TRUE(
            f.Ops.App.Saw("Not moved, the entries stay in this list: " + std::string(kind.Name) + " " + kind.Reason));
    }
}

TEST(FileKindRefusal, EditLineRenamesNothingButRegularFiles)
{
    for (const Strange& kind : StrangeKinds) {
        if (std::string(kind.Name) == "RO.ZIP")
            continue;  // DOS renames read-only files, and so do we
        SCOPED_TRACE(kind.Name);
        Fixture f(kind.Name);
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        f.Ops.Screen.PushKey(ui::kbShiftTab);
        f.Ops.Screen.PushKey(ui::kbShiftTab);
        f.Ops.Screen.PushText("NEWNAME");
        f.Ops.Screen.PushKey(ui::kbAltK);
        f.Ops.Answer(ui::kbEnter);
        ASSERT_TRUE(filelist::EditStoreLine(f.Ops.App, window.View().Store(), 0, window.FileDirectory()));
        EXPECT_TRUE(f.StillThere(kind.Name));
        EXPECT_FALSE(f.StillThere("NEWNAME"));
        EXPECT_EQ(Summary(window.View().Store()).front(), "E:" + std::string(kind.Name));
        EXPECT_TRUE(f.Ops.App.Saw(std::string(kind.Name) + " " + kind.Reason + ". The name will not be changed."));
    }
}

// (A directory that does not exist is no such area: Mark non-existing asks
// before it marks every entry there, FindNewCommandTest.)
TEST(FileKindRefusal, AreaWhoseDirectoryCannotBeReadIsNeverTakenForEmpty)
{
    const struct {
        const char* Directory;
        const char* Reason;
        const char* ScanReason;  // as Mark non-existing and Find new give it
    } cases[] = {
        {"Q:\\FILES\\", "Invalid drive Q: (KARVO_DRIVE_Q is not set)", "Invalid drive Q: (KARVO_DRIVE_Q is not set)"},
        {"C:\\..\\FILES\\", "Path not found", "Path not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Directory);
        ListOps ops;
        ops.Areas.Add(areas::FileArea("Gone", c.Directory, "C:\\LISTS\\AREA0.BBS"));
        ops.WriteList(0, "A.ZIP first\r\nB.ZIP second\r\n\r\n");
        ops.Answer(ui::kbEnter);
        filelist::FileListWindow& window = ops.Open(0);
        EXPECT_TRUE(ops.App.Saw(std::string("The file directory ") + c.Directory + " cannot be read: " + c.Reason +
                                ". Its files show as <UNKNOWN>."));
        EXPECT_EQ(window.View().Store().Text(0), "A.ZIP           <UNKNOWN>  [00] first");

        ops.Answer(ui::kbEnter);
        filelist::RunMarkNonExisting(window);
        ops.Answer(ui::kbEnter);
        filelist::RunFindNew(window);
        MarkLines(window.View().Store(), {1});
        ops.Answer(ui::kbEnter);
        filelist::RunDeleteMarked(window, true);
        for (const char* command : {"Mark non-existing", "Find new files", "Delete marked lines"}) {
            const bool scan = std::string_view(command) != "Delete marked lines";
            EXPECT_TRUE(ops.App.Saw(std::string(command) + " is not done: the file directory " + c.Directory +
                                    " cannot be read (" + (scan ? c.ScanReason : c.Reason) + ")."));
        }
        EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:A.ZIP", "E*:B.ZIP", "C:"}));
        EXPECT_FALSE(window.IsModified());
        window.SetModified();
        ASSERT_TRUE(window.SaveList());
        EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), "A.ZIP        [00] first\r\nB.ZIP        [00] second\r\n\r\n");
    }
}

TEST(FileKindRefusal, ListsThatCannotBeReadAreNotOpened)
{
    const struct {
        const char* What;
        const char* Reason;
    } cases[] = {
        {"directory", "it is a directory"},
        {"fifo", "it is a FIFO"},
        {"device", "it is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ListOps ops;
        const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        const std::string list = ops.Root.File("c/LISTS/AREA0.BBS");
        fs::create_directories(ops.Root.Path() / "c/LISTS");
        if (std::string(c.What) == "directory")
            fs::create_directories(list);
        else if (std::string(c.What) == "fifo")
            ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", list);
        ops.Answer(ui::kbEnter);
        EXPECT_EQ(filelist::OpenListWindow(ops.App, ops.Context, ops.App.GetDesktop().GetExtent(), area), nullptr);
        EXPECT_TRUE(
            ops.App.Saw("C:\\LISTS\\AREA0.BBS cannot be read: " + std::string(c.Reason) + ". The list is not opened."));
    }
}

TEST(FileKindRefusal, MarkNonExistingAndDeleteMarkedHonourEveryEntryOfAFile)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "A.ZIP first\r\nGONE.ZIP gone\r\na.zip listed again\r\n\r\n");
    ops.Root.Write("c/FILES/A.ZIP", "a");
    filelist::FileListWindow& window = ops.Open(area);
    filelist::RunMarkNonExisting(window);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:A.ZIP", "E*:GONE.ZIP", "E:a.zip", "C:"}));

    // Erasing the file of one of its entries would leave the other naming
    // a file that is gone.
    MarkLines(window.View().Store(), {0});
    ops.Answer(ui::kbEnter);
    ops.Answer(ui::kbEnter);
    filelist::RunDeleteMarked(window, true);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:a.zip", "C:"}));
    EXPECT_TRUE(ops.Root.Exists("c/FILES/A.ZIP"));
}

TEST(FileKindRefusal, FindNewLeavesOutTheListsOwnFiles)
{
    ListOps ops;
    ops.Areas.Add(areas::FileArea("Here", "C:\\LISTS\\", "C:\\LISTS\\FILES.BBS"));
    ops.Root.Write("c/LISTS/FILES.BBS", "OLD.ZIP old\r\n\r\n");
    for (const char* name :
         {"OLD.ZIP", "files.bak", "~KV0A1B2.TMP", "FILES.BBS.recover", "files.bbs.RECOVER.2", "NEW.ZIP"})
        ops.Root.Write(std::string("c/LISTS/") + name, "x");
    filelist::FileListWindow& window = ops.Open(0);
    filelist::RunFindNew(window);
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:OLD.ZIP", "E:NEW.ZIP", "C:"}));
}

TEST(FileKindRefusal, AListChangedOnDiskIsOverwrittenOnlyWhenTheSysopSaysSo)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "A.ZIP first\r\n\r\n");
    filelist::FileListWindow& first = ops.Open(area);
    filelist::FileListWindow& second = ops.Open(area);
    first.View().Store().SetText(0, "A.ZIP           <MISSING>  [00] first, edited");
    first.SetModified();
    second.SetModified();
    ASSERT_TRUE(first.SaveList());  // nobody else wrote it yet: no question
    const std::string saved = ops.Root.Read("c/LISTS/AREA0.BBS");

    second.View().Store().SetText(0, "B.ZIP           <MISSING>  [00] second");
    ops.Answer(ui::kbAltN);
    EXPECT_FALSE(second.SaveList());
    EXPECT_TRUE(ops.App.Saw("C:\\LISTS\\AREA0.BBS has been changed on disk since it was read. Overwrite it?"));
    EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), saved);
    EXPECT_TRUE(second.IsModified());

    ops.Answer(ui::kbAltY);
    ops.Answer(ui::kbEnter);  // the note that a backup exists is not shown; any box is answered
    EXPECT_TRUE(second.SaveList());
    EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), "B.ZIP        [00] second\r\n\r\n");
    // Its own save is no change by someone else.
    second.SetModified();
    EXPECT_TRUE(second.SaveList());
}

// F2 while another karvo saves the same list: the save waits no longer than
// its patience, then asks; No keeps the change in the window only.
TEST(FileKindRefusal, AListBeingSavedByAnotherProgramIsNamedAndTheSaveOfferedAgain)
{
    ListOps ops;
    ops.Context.SavePatience = std::chrono::milliseconds(0);
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "A.ZIP first\r\n\r\n");
    filelist::FileListWindow& window = ops.Open(area);
    window.View().Store().SetText(0, "B.ZIP           <MISSING>  [00] mine");
    window.SetModified();
    {
        karvo::test::LockingChild other(*lists::LockFilePath("C:\\LISTS\\AREA0.BBS"));
        ASSERT_TRUE(other.Holds);
        ops.Answer(ui::kbAltY);  // try again: still busy
        ops.Answer(ui::kbAltN);
        EXPECT_FALSE(window.SaveList());
        EXPECT_EQ(ops.App.BoxTexts.size(), 2u);  // asked twice
        EXPECT_TRUE(ops.App.Saw("C:\\LISTS\\AREA0.BBS is being saved by another karvo; try again?"));
        EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), "A.ZIP first\r\n\r\n");
        EXPECT_TRUE(window.IsModified());
    }
    EXPECT_TRUE(window.SaveList());
    EXPECT_EQ(ops.Root.Read("c/LISTS/AREA0.BBS"), "B.ZIP        [00] mine\r\n\r\n");
}

TEST(FileKindRefusal, ASaveRemovesTheTemporaryFilesThatNoSaveHolds)
{
    ListOps ops;
    const int area = ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
    ops.WriteList(area, "A.ZIP first\r\n\r\n");
    ops.Root.Write("c/LISTS/~KV00001.TMP", "left by a crash");
    ops.Root.Write("c/LISTS/~kv00002.tmp", "being written by another editor");
    // The handle keeps the descriptor open, and with it the lock, until the test ends. flock()
    // ties a lock to one opening of the file, so the save meets it even though both run in the
    // same process.
    platform::FileHandle held(::open(ops.Root.File("c/LISTS/~kv00002.tmp").c_str(), O_RDONLY));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    filelist::FileListWindow& window = ops.Open(area);
    window.SetModified();
    ASSERT_TRUE(window.SaveList());
    EXPECT_FALSE(ops.Root.Exists("c/LISTS/~KV00001.TMP"));
    EXPECT_TRUE(ops.Root.Exists("c/LISTS/~kv00002.tmp"));
}

}  // namespace
