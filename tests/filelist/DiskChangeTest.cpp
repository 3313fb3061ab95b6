// The commands that change files on disk (Delete marked with the files,
// Move to other window with the files, a rename by Edit line) change the
// files and their lists in one step: first the lists' locks and checks,
// then the files, then the lists written; and never act on one of a list's
// own files as if an entry named a file of the area.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ListOpsHarness.h"
#include "OneStepCommands.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FileDescriptionDialog.h"
#include "filelist/MoveToOtherCommand.h"
#include "lists/ListLock.h"
#include "lists/RecoveryCopy.h"
#include "platform/FileHandle.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "tests/support/LockingChild.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

namespace fs = std::filesystem;
using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;

using Areas = listops::OneStepAreas;
using Command = listops::OneStepCommand;
const auto& Commands = listops::OneStepCommands;

filelist::FileListWindow& OpenFor(Areas& f, const Command& command)
{
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    if (command.Marks)
        MarkLines(window.View().Store(), {0, 1});
    return window;
}

TEST(DiskChange, EachCommandWritesItsListsWithItsFiles)
{
    const struct {
        const char* Command;
        const char* Games;  // the list on disk afterwards
        const char* Other;
        const char* FileGone;  // from c/FILES
        const char* FileNew;   // "" or where A.ZIP is now
    } cases[] = {
        {"Delete marked", "B.ZIP        [00] second\r\n\r\n", "OLD.ZIP old\r\n\r\n", "A.ZIP", ""},
        {"Move", "B.ZIP        [00] second\r\n\r\n",
         "OLD.ZIP      [00] old\r\nA.ZIP        [00] first\r\n+its line\r\n\r\n", "A.ZIP", "d/OTHER/A.ZIP"},
        {"Rename", "NEW.ZIP      [00] first\r\n+its line\r\nB.ZIP        [00] second\r\n\r\n", "OLD.ZIP old\r\n\r\n",
         "A.ZIP", "c/FILES/NEW.ZIP"},
    };
    for (const Command& command : Commands) {
        SCOPED_TRACE(command.Name);
        const auto& c = *std::find_if(std::begin(cases), std::end(cases),
                                      [&](const auto& row) { return std::string(row.Command) == command.Name; });
        Areas f;
        filelist::FileListWindow& window = OpenFor(f, command);
        command.Run(f, window, [] {});
        EXPECT_FALSE(f.Ops.Root.Exists(std::string("c/FILES/") + c.FileGone));
        if (*c.FileNew != '\0') {
            EXPECT_EQ(f.Ops.Root.Read(c.FileNew), "a");
        }
        EXPECT_EQ(f.List(f.Games), c.Games);
        EXPECT_EQ(f.List(f.Other), c.Other);
        EXPECT_FALSE(window.IsModified());
    }
}

// While the files change (here a question comes in the middle of the
// move) the lists count as changed, so that a program ended then keeps
// them in recovery copies; once written, they are saved.
TEST(DiskChange, WhileTheFilesChangeTheListsCountAsChanged)
{
    Areas f;
    f.Ops.Root.Write("d/OTHER/A.ZIP", "theirs");
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    filelist::FileListWindow& other = f.Ops.Open(f.Other);
    window.Select();
    MarkLines(window.View().Store(), {0, 1});
    f.Ops.Answer(ui::kbEnter);  // overwrite their A.ZIP
    filelist::MoveMarkedToArea(window, f.Other);
    ASSERT_TRUE(f.Ops.App.Saw("A.ZIP This file already exists in that area. Write over it?"));
    // The frame of the window in front shows the unsaved mark meanwhile.
    EXPECT_EQ(f.Ops.App.Shots.back()[23][1], '*');
    EXPECT_FALSE(window.IsModified());
    EXPECT_FALSE(other.IsModified());
    EXPECT_EQ(f.Ops.Root.Read("d/OTHER/A.ZIP"), "a");
}

// A lock that another program holds (and No to trying again), a list
// changed on disk since it was read (and No to overwriting it), and earlier
// unsaved changes (and No to saving them with the change): nothing changes,
// neither a file nor a line nor a list on disk.
TEST(DiskChange, ARefusedLockOrANoChangesNothingAtAll)
{
    struct Refusal {
        const char* Name;
        const char* Question;
        std::function<void(Areas&, filelist::FileListWindow&)> Prepare;
    };
    std::optional<karvo::test::LockingChild> holder;
    const Refusal refusals[] = {
        {"another program saves the list", "is being saved by another karvo; try again?",
         [&](Areas& f, filelist::FileListWindow&) {
             holder.emplace(*lists::LockFilePath(f.ListPath(f.Games)));
             ASSERT_TRUE(holder->Holds);
         }},
        {"the list was saved by someone else", "has been changed on disk since it was read. Overwrite it?",
         [](Areas& f, filelist::FileListWindow&) {
             f.Ops.WriteList(f.Games, "A.ZIP first\r\n+its line\r\nB.ZIP second, by someone else\r\n\r\n");
         }},
        {"the list holds unsaved changes", "has changes not saved yet.",
         [](Areas&, filelist::FileListWindow& window) {
             window.View().Store().SetText(3, " an earlier change");
             window.SetModified();
         }},
    };
    for (const Command& command : Commands) {
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(std::string(command.Name) + ": " + refusal.Name);
            Areas f;
            f.Ops.Context.SavePatience = std::chrono::milliseconds(0);
            filelist::FileListWindow& window = OpenFor(f, command);
            refusal.Prepare(f, window);
            const Lines lines = Summary(window.View().Store());
            const std::string games = f.List(f.Games);
            const std::string other = f.List(f.Other);
            const bool modified = window.IsModified();
            command.Run(f, window, [&] {
                f.Ops.Answer(ui::kbAltN);
                f.Ops.Answer(ui::kbEnter);  // what the command says then
            });
            holder.reset();
            EXPECT_TRUE(f.Ops.App.Saw(refusal.Question));
            EXPECT_EQ(f.Ops.Root.Read("c/FILES/A.ZIP"), "a");
            EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/NEW.ZIP"));
            EXPECT_FALSE(f.Ops.Root.Exists("d/OTHER/A.ZIP"));
            EXPECT_EQ(f.List(f.Games), games);
            EXPECT_EQ(f.List(f.Other), other);
            EXPECT_EQ(Summary(window.View().Store()), lines) << "the marks included";
            EXPECT_EQ(window.IsModified(), modified);
        }
    }
}

// A rename refused in its step keeps what the sysop typed: the dialog comes
// back with it, and the entry can still be changed under its old name.
TEST(DiskChange, ARefusedRenameBringsTheTypedEditBack)
{
    Areas f;
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    window.View().Store().SetText(3, " an earlier change");
    window.SetModified();
    f.Ops.Screen.PushText("typed ");  // the description has the focus first
    f.Ops.Screen.PushKey(ui::kbShiftTab);
    f.Ops.Screen.PushKey(ui::kbShiftTab);
    f.Ops.Screen.PushText("NEW.ZIP");
    f.Ops.Screen.PushKey(ui::kbAltK);
    f.Ops.Answer(ui::kbAltN);   // not with the earlier change
    f.Ops.Answer(ui::kbEnter);  // nothing was renamed
    // The dialog again, holding the new name and the typed description.
    f.Ops.Screen.PushIdle();
    f.Ops.Screen.PushKey(ui::kbShiftTab);
    f.Ops.Screen.PushKey(ui::kbShiftTab);
    f.Ops.Screen.PushText("A.ZIP");
    f.Ops.Screen.PushKey(ui::kbAltK);
    filelist::EditLine(window);
    EXPECT_TRUE(f.Ops.App.Saw("The dialog shows your edit again"));
    bool shownAgain = false;
    for (const std::string& box : f.Ops.App.BoxTexts)
        shownAgain = shownAgain || (box.find("NEW.ZIP") != std::string::npos && box.find("typed") != std::string::npos);
    EXPECT_TRUE(shownAgain) << "the dialog came back with the typed name and description";
    EXPECT_EQ(f.Ops.Root.Read("c/FILES/A.ZIP"), "a");
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/NEW.ZIP"));
    EXPECT_NE(window.View().Store().Text(0).find("typed first"), std::string::npos) << window.View().Store().Text(0);
    EXPECT_EQ(lists::RowName(window.View().Store().Text(0)), "A.ZIP");
    EXPECT_TRUE(window.IsModified());
}

TEST(DiskChange, EarlierUnsavedChangesAreSavedWithTheChangeOnYes)
{
    Areas f;
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    window.View().Store().SetText(3, " an earlier change");
    window.SetModified();
    MarkLines(window.View().Store(), {0, 1});
    f.Ops.Answer(ui::kbAltY);  // also from disk
    f.Ops.Answer(ui::kbAltY);  // and the earlier change with it
    filelist::RunDeleteMarked(window, true);
    EXPECT_TRUE(
        f.Ops.App.Saw("C:\\LISTS\\AREA0.BBS has changes not saved yet. Delete marked lines saves them with "
                      "it now. Go on?"));
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/A.ZIP"));
    EXPECT_EQ(f.List(f.Games), "B.ZIP        [00] second\r\n an earlier change\r\n");
    EXPECT_FALSE(window.IsModified());
}

// The list's own files among an area's files: entries naming them are
// never acted on. The list lies in the area's own directory here, as real
// lists do that list themselves.
TEST(DiskChange, AListsOwnFilesAreNeverActedOnAsEntries)
{
    const char* const ownFiles[] = {"FILES.BBS", "FILES.bak", "FILES.BBS.recover2", ".FILES.BBS.lock", "~KV00A01.TMP"};
    const struct {
        const char* Name;
        const char* Words;  // after "is"
    } kinds[] = {
        {"FILES.BBS", "the list C:\\AREA\\FILES.BBS"},
        {"FILES.bak", "the backup of the list C:\\AREA\\FILES.BBS"},
        {"FILES.BBS.recover2", "a recovery copy of the list C:\\AREA\\FILES.BBS"},
        {".FILES.BBS.lock", "the lock file of the list C:\\AREA\\FILES.BBS"},
        {"~KV00A01.TMP", "a temporary file of a save of the list C:\\AREA\\FILES.BBS"},
    };
    const auto prepare = [&](ListOps& ops, const char* name) {
        ops.Areas.Add(areas::FileArea("Here", "C:\\AREA\\", "C:\\AREA\\FILES.BBS"));
        ops.Areas.Add(areas::FileArea("Other", "D:\\OTHER\\", "D:\\OTHER\\FILES.BBS"));
        ops.Root.Write("c/AREA/FILES.BBS", std::string(name) + " own\r\nPLAIN.ZIP plain\r\n\r\n");
        ops.Root.Write("d/OTHER/FILES.BBS", "\r\n");
        for (const char* own : ownFiles)
            if (std::string(own) != "FILES.BBS")
                ops.Root.Write(std::string("c/AREA/") + own, "own");
        ops.Root.Write("c/AREA/PLAIN.ZIP", "plain");
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const std::string name = kind.Name;
        // A temporary file is a save's only while that save holds it: one
        // that nobody holds is a leftover that the next save takes away.
        const auto holdTemporary = [&](ListOps& ops) {
            platform::FileHandle held(::open(ops.Root.File("c/AREA/~KV00A01.TMP").c_str(), O_RDONLY));
            EXPECT_EQ(::flock(held.Get(), LOCK_EX), 0);
            return held;
        };
        // The own file is where it was; the other area has none of it (its
        // own list's files aside).
        const auto stays = [&](ListOps& ops) {
            EXPECT_TRUE(ops.Root.Exists("c/AREA/" + name));
            EXPECT_TRUE(!ops.Root.Exists("d/OTHER/" + name) || ops.Root.Read("d/OTHER/" + name) != "own");
        };
        const auto strangeFilesShow = [&](ListOps& ops, const std::string& item) {
            for (const auto& shot : ops.App.Shots)
                if (shot[4].find("Strange files") != std::string::npos && shot[6].find(item) != std::string::npos)
                    return true;
            return false;
        };
        {  // Delete marked with the files: among the strange files, with the reason.
            ListOps ops;
            prepare(ops, kind.Name);
            const platform::FileHandle held = holdTemporary(ops);
            filelist::FileListWindow& window = ops.Open(0);
            MarkLines(window.View().Store(), {0, 1});
            ops.Answer(ui::kbAltY);
            ops.Answer(ui::kbEnter);
            filelist::RunDeleteMarked(window, true);
            stays(ops);
            EXPECT_FALSE(ops.Root.Exists("c/AREA/PLAIN.ZIP"));
            std::string item = name;
            item.resize(std::max<std::size_t>(item.size(), 12), ' ');
            EXPECT_TRUE(strangeFilesShow(ops, "  " + item + " is "));
        }
        {  // Move: the entry stays, and the message names the file.
            ListOps ops;
            prepare(ops, kind.Name);
            const platform::FileHandle held = holdTemporary(ops);
            filelist::FileListWindow& window = ops.Open(0);
            MarkLines(window.View().Store(), {0, 1});
            ops.Answer(ui::kbEnter);
            filelist::MoveMarkedToArea(window, 1);
            stays(ops);
            EXPECT_TRUE(ops.Root.Exists("d/OTHER/PLAIN.ZIP"));
            EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:" + name, "C:"}));
            EXPECT_TRUE(ops.App.Saw("Not moved, the entries stay in this list: " + name + " is " + kind.Words));
        }
        for (const bool newName : {false, true}) {  // a rename from it or to it
            if (newName && name.size() > filelist::DescriptionNameLength)
                continue;  // no such name can be typed
            ListOps ops;
            prepare(ops, newName ? "PLAIN.ZIP" : kind.Name);
            filelist::FileListWindow& window = ops.Open(0);
            ops.Screen.PushKey(ui::kbShiftTab);
            ops.Screen.PushKey(ui::kbShiftTab);
            ops.Screen.PushText(newName ? name : "RENAMED.ZIP");
            ops.Screen.PushKey(ui::kbAltK);
            ops.Answer(ui::kbEnter);
            const std::string before = ops.Root.Read("c/AREA/" + name);
            filelist::EditLine(window);
            EXPECT_EQ(ops.Root.Read("c/AREA/" + name), before) << "renamed from or to";
            EXPECT_TRUE(ops.Root.Exists("c/AREA/PLAIN.ZIP"));
            EXPECT_FALSE(ops.Root.Exists("c/AREA/RENAMED.ZIP"));
            EXPECT_TRUE(ops.App.Saw(newName ? name + " is the name of " + kind.Words : name + " is " + kind.Words));
            EXPECT_TRUE(ops.App.Saw("The name will not be changed."));
        }
    }
}

// A list that cannot be written once its files have moved (here someone
// put a directory in its place, and the sysop let their version go): the
// files stay moved, the list's lines go to a recovery copy beside it, and
// one message names the list, the copy and the files; the window keeps
// its lines, changed.
TEST(DiskChange, AListThatCannotBeWrittenAfterTheFilesMovedIsKeptInARecoveryCopy)
{
    Areas f;
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    MarkLines(window.View().Store(), {0, 1});
    fs::remove(f.Ops.Root / "c/LISTS/AREA0.BBS");
    f.Ops.Root.MakeDirectory("c/LISTS/AREA0.BBS");
    f.Ops.Answer(ui::kbAltY);   // overwrite what is there now
    f.Ops.Answer(ui::kbEnter);  // the message
    filelist::MoveMarkedToArea(window, f.Other);

    EXPECT_TRUE(f.Ops.App.Saw("C:\\LISTS\\AREA0.BBS has been changed on disk since it was read. Overwrite it?"));
    EXPECT_EQ(f.Ops.Root.Read("d/OTHER/A.ZIP"), "a");
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/A.ZIP"));
    EXPECT_EQ(f.List(f.Other), "OLD.ZIP      [00] old\r\nA.ZIP        [00] first\r\n+its line\r\n\r\n");
    EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA0.BBS.recover"), "B.ZIP        [00] second\r\n\r\n");
    // The copy beside the list is named in the list's own form.
    EXPECT_TRUE(
        f.Ops.App.Saw("C:\\LISTS\\AREA0.BBS could not be saved (it is a directory). The files moved: "
                      "A.ZIP. The list as it is now is kept in C:\\LISTS\\AREA0.BBS.recover and in its window: "
                      "save it with F2."));
    EXPECT_TRUE(window.IsModified());
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E:B.ZIP", "C:"}));
}

// A lists' directory that lets the user create no file (a root-owned BBS
// directory, a read-only mount) would take the change of the files but not
// the list: nothing is done, and the message says what to change. As root,
// whom no directory refuses, the command runs in an unprivileged child.
TEST(DiskChange, AListsDirectoryThatTakesNoFileIsNamedBeforeAnyFileChanges)
{
    Areas f;
    for (const char* dir : {"", "c", "d", "c/FILES", "d/OTHER"})
        fs::permissions(f.Ops.Root.Path() / dir, fs::perms::all);
    fs::permissions(f.Ops.Root.Path() / "c/LISTS",
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string games = f.List(f.Games);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        filelist::FileListWindow& window = f.Ops.Open(f.Games);
        MarkLines(window.View().Store(), {0, 1});
        f.Ops.Answer(ui::kbEnter);
        filelist::MoveMarkedToArea(window, f.Other);
        const std::string shown =
            "Move to other window is not done: C:\\LISTS\\AREA0.BBS cannot be saved: the "
            "directory " +
            (f.Ops.Root.Path() / "c/LISTS").string() + " does not let user " + platform::CurrentUserName() +
            " create files.";
        // A path longer than a row of the box is cut where the row ends.
        const auto blankless = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        bool seen = false;
        for (const std::string& box : f.Ops.App.BoxTexts)
            seen |= blankless(box).find(blankless(shown)) != std::string::npos;
        int wrong = seen ? 0 : 1;
        wrong |= Summary(window.View().Store()) == Lines{"E*:A.ZIP", "+*:its line", "E:B.ZIP", "C:"} ? 0 : 2;
        ::_exit(wrong);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(f.Ops.Root.Path() / "c/LISTS", fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the message, 2: the window's lines";
    EXPECT_EQ(f.Ops.Root.Read("c/FILES/A.ZIP"), "a");
    EXPECT_FALSE(f.Ops.Root.Exists("d/OTHER/A.ZIP"));
    EXPECT_EQ(f.List(f.Games), games);
}

}  // namespace
