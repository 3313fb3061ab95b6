// The commands that change files on disk and write their lists in the same
// step meet a list that the nightly --add-new added entries to as F2 does:
// they name the entries and offer to take them in, so that the list written
// with the files keeps them; a list on disk with the window's own lines is
// written over without a question.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ListOpsHarness.h"
#include "NightlyAddNew.h"
#include "OneStepCommands.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/EditLineCommand.h"
#include "filelist/MoveToOtherCommand.h"
#include "lists/LineHistory.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/Files.h"
#include "ui/Keys.h"

namespace {

namespace fs = std::filesystem;
using listops::AddNewFiles;
using listops::ListOps;
using listops::MarkLines;
using listops::Summary;
using Lines = std::vector<std::string>;

// The areas of the one-step commands, each directory also holding two
// uploads that its list does not name yet, for the night to add.
struct Areas : listops::OneStepAreas {
    Areas()
    {
        Ops.Root.Write("d/OTHER/OLD.ZIP", "a");
        for (const char* file : {"c/FILES/LATE1.ZIP", "c/FILES/LATE2.ZIP", "d/OTHER/LATE3.ZIP"})
            Ops.Root.Write(file, "late");
    }
};
using Command = listops::OneStepCommand;
const auto& Commands = listops::OneStepCommands;
const auto& CommandNamed = listops::OneStepCommandNamed;

// Opens Games in front of an open window of Other (so that both were read
// before the night), with A.ZIP marked for the commands that take marks.
filelist::FileListWindow& OpenBoth(Areas& f, const Command& command)
{
    f.Ops.Open(f.Other);
    filelist::FileListWindow& window = f.Ops.Open(f.Games);
    if (command.Marks)
        MarkLines(window.View().Store(), {0, 1});
    return window;
}

const char* const GamesQuestion =
    "2 entries were added to C:\\LISTS\\AREA0.BBS on disk since it was opened (LATE1.ZIP and LATE2.ZIP).";
const char* const OtherQuestion = "1 entry was added to C:\\LISTS\\AREA1.BBS on disk since it was opened (LATE3.ZIP).";
const char* const AddedEntry = "+and its second line";

// An entry line as the list writer puts it: the name in 13 columns.
std::string EntryLine(const std::string& name, const std::string& text)
{
    return name + std::string(13 - name.size(), ' ') + text;
}

bool HasLine(const std::string& list, const std::string& line)
{
    return ("\r\n" + list).find("\r\n" + line + "\r\n") != std::string::npos;
}

// --add-new ran after the window was opened; the command then names what
// it added and each answer does what it says: Take them in changes the
// files and writes the list with the command's change and the entries
// added; Overwrite changes the files and drops them; Cancel changes
// nothing, neither a file nor a list on disk nor a line of the window.
TEST(DiskChangeTakeIn, ACommandOverAListThatGainedEntriesOnDiskOffersToTakeThemIn)
{
    const struct {
        const char* Command;
        bool NightInOther;  // the night added to the Move's target, not to Games
        const char* Answer;
        std::uint16_t Key;
    } cases[] = {
        {"Delete marked", false, "take in", ui::AltKeyFor('t')},
        {"Delete marked", false, "overwrite", ui::AltKeyFor('o')},
        {"Delete marked", false, "cancel", ui::kbEsc},
        {"Rename", false, "take in", ui::kbEnter},
        {"Rename", false, "cancel", ui::kbEsc},
        {"Move", false, "take in", ui::AltKeyFor('t')},
        {"Move", true, "take in", ui::AltKeyFor('t')},
        {"Move", true, "overwrite", ui::AltKeyFor('o')},
        {"Move", true, "cancel", ui::kbEsc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + (c.NightInOther ? " to a list the night added to: " : ": ") + c.Answer);
        const std::string answer = c.Answer;
        Areas f;
        const Command& command = CommandNamed(c.Command);
        filelist::FileListWindow& window = OpenBoth(f, command);
        const int night = c.NightInOther ? f.Other : f.Games;
        AddNewFiles(f.Ops, night);
        const std::string games = f.List(f.Games);
        const std::string other = f.List(f.Other);
        const Lines lines = Summary(window.View().Store());

        command.Run(f, window, [&] {
            f.Ops.Answer(c.Key);
            if (answer == "cancel")
                f.Ops.Answer(ui::kbEnter);  // what the command says then
        });
        EXPECT_TRUE(f.Ops.App.Saw(c.NightInOther ? OtherQuestion : GamesQuestion));
        const bool done = answer != "cancel";
        EXPECT_EQ(f.Ops.Root.Exists("c/FILES/A.ZIP"), !done);
        EXPECT_EQ(f.Ops.Root.Exists("c/FILES/NEW.ZIP"), done && std::string(c.Command) == "Rename");
        EXPECT_EQ(f.Ops.Root.Exists("d/OTHER/A.ZIP"), done && std::string(c.Command) == "Move");
        if (!done) {
            EXPECT_EQ(f.List(f.Games), games);
            EXPECT_EQ(f.List(f.Other), other);
            EXPECT_EQ(Summary(window.View().Store()), lines);
            EXPECT_FALSE(window.IsModified());
            continue;
        }
        const std::string list = f.List(night);
        // The command's own change is on disk either way.
        EXPECT_FALSE(HasLine(f.List(f.Games), EntryLine("A.ZIP", "[00] first"))) << f.List(f.Games);
        EXPECT_EQ(HasLine(f.List(f.Other), EntryLine("A.ZIP", "[00] first")), std::string(c.Command) == "Move")
            << f.List(f.Other);
        EXPECT_EQ(HasLine(f.List(f.Games), EntryLine("NEW.ZIP", "[00] first")), std::string(c.Command) == "Rename")
            << f.List(f.Games);
        const bool takenIn = answer == "take in";
        for (const char* name : c.NightInOther ? std::vector<const char*>{"LATE3.ZIP"}
                                               : std::vector<const char*>{"LATE1.ZIP", "LATE2.ZIP"}) {
            EXPECT_EQ(HasLine(list, EntryLine(name, std::string("[00] About ") + name)), takenIn) << list;
            if (!c.NightInOther) {
                const Lines shown = Summary(window.View().Store());
                EXPECT_EQ(std::count(shown.begin(), shown.end(), std::string("E:") + name), takenIn ? 1 : 0);
            }
        }
        EXPECT_EQ(HasLine(list, AddedEntry), takenIn) << list;
        EXPECT_FALSE(window.IsModified());
    }
}

}  // namespace

// A list file that only changed its version (touched, or saved again with
// the same lines by another karvo) would lose nothing: each command goes
// ahead without a question about the disk.
TEST(DiskChangeTakeIn, AListOnDiskWithTheWindowsLinesIsWrittenWithoutAQuestion)
{
    const struct {
        const char* What;
        std::function<void(Areas&)> Change;
    } versions[] = {
        {"touched",
         [](Areas& f) {
             const fs::path list = f.Ops.Root / "c/LISTS/AREA0.BBS";
             fs::last_write_time(list, fs::last_write_time(list) - std::chrono::hours(1));
         }},
        {"saved again as it was",
         [](Areas& f) {
             const areas::FileArea& games = f.Ops.Areas.At(static_cast<std::size_t>(f.Games));
             lists::LineStore store;
             ASSERT_TRUE(lists::LoadList(store, games.ListPath, games.FilePath).Usable());
             ASSERT_TRUE(lists::SaveList(store, games.ListPath).Written);
         }},
    };
    for (const Command& command : Commands) {
        for (const auto& version : versions) {
            SCOPED_TRACE(std::string(command.Name) + ", the list " + version.What);
            Areas f;
            filelist::FileListWindow& window = OpenBoth(f, command);
            const std::optional<platform::FileStamp> seen = window.DiskVersionSeen();
            version.Change(f);
            ASSERT_NE(platform::StampOf(window.ListPath()), seen) << "the version on disk changed";
            command.Run(f, window, [] {});
            for (const std::string& box : f.Ops.App.BoxTexts)
                EXPECT_EQ(box.find("on disk since it was"), std::string::npos) << box;
            EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/A.ZIP"));
            EXPECT_FALSE(HasLine(f.List(f.Games), EntryLine("A.ZIP", "[00] first"))) << f.List(f.Games);
            EXPECT_FALSE(window.IsModified());
        }
    }
}

// Earlier unsaved changes are asked about first; the entries then taken in
// are written with them and the command's change, and belong to the step
// that the change of files ends the undo history at.
TEST(DiskChangeTakeIn, EntriesTakenInAreWrittenWithEarlierChangesAndAreNotUndone)
{
    Areas f;
    filelist::FileListWindow& window = OpenBoth(f, CommandNamed("Delete marked"));
    window.ChangeLines(filelist::ListChange::Lines, [](lists::LineStore& store) {
        store.SetText(2, lists::MissingPrefix("B.ZIP") + "[00] second, edited");
        return true;
    });
    AddNewFiles(f.Ops, f.Games);
    f.Ops.Answer(ui::kbAltY);  // also from disk
    f.Ops.Answer(ui::kbAltY);  // with the earlier change
    f.Ops.Answer(ui::AltKeyFor('t'));
    filelist::RunDeleteMarked(window, true);
    ASSERT_TRUE(f.Ops.App.Saw("has changes not saved yet. Delete marked lines saves them with it now. Go on?"));
    ASSERT_TRUE(f.Ops.App.Saw(GamesQuestion));
    EXPECT_FALSE(f.Ops.Root.Exists("c/FILES/A.ZIP"));
    const std::string saved = f.List(f.Games);
    EXPECT_EQ(saved, EntryLine("B.ZIP", "[00] second, edited\r\n") +
                         EntryLine("LATE1.ZIP", "[00] About LATE1.ZIP\r\n") + AddedEntry + "\r\n" +
                         EntryLine("LATE2.ZIP", "[00] About LATE2.ZIP\r\n") + AddedEntry + "\r\n\r\n");
    EXPECT_FALSE(window.IsModified());

    const filelist::UndoOutcome undo = window.UndoLastChange();
    EXPECT_FALSE(undo.Undone);
    EXPECT_EQ(undo.Stop, lists::LineHistory::Beginning::FilesChanged);
    EXPECT_EQ(f.List(f.Games), saved);
    EXPECT_EQ(Summary(window.View().Store()),
              (Lines{"E:B.ZIP", "E:LATE1.ZIP", "+:and its second line", "E:LATE2.ZIP", "+:and its second line", "C:"}));
}

// The target's room is seen when its window is chosen; entries taken in
// under the locks may use it up: then nothing moves, and the target's list
// is written with what it took in.
TEST(DiskChangeTakeIn, AMoveWhoseTargetTookInTheLastRoomMovesNothing)
{
    Areas f;
    std::string list;
    for (std::size_t i = 0; i + 3 < lists::LineStore::MaxLines; ++i)
        list += " line\r\n";
    f.Ops.WriteList(f.Other, list);  // two lines short of full, with the closing empty one
    filelist::FileListWindow& window = OpenBoth(f, CommandNamed("Move"));
    AddNewFiles(f.Ops, f.Other);  // two lines more
    f.Ops.Answer(ui::AltKeyFor('t'));
    f.Ops.Answer(ui::kbEnter);
    filelist::MoveMarkedToArea(window, f.Other);

    ASSERT_TRUE(f.Ops.App.Saw(OtherQuestion));
    EXPECT_TRUE(f.Ops.App.Saw("has room for no more lines, 2 are marked. Nothing was moved."));
    EXPECT_EQ(f.Ops.Root.Read("c/FILES/A.ZIP"), "a");
    EXPECT_FALSE(f.Ops.Root.Exists("d/OTHER/A.ZIP"));
    EXPECT_EQ(Summary(window.View().Store()), (Lines{"E*:A.ZIP", "+*:its line", "E:B.ZIP", "C:"}));
    const std::string other = f.List(f.Other);
    EXPECT_TRUE(HasLine(other, EntryLine("LATE3.ZIP", "[00] About LATE3.ZIP")));
    EXPECT_FALSE(HasLine(other, EntryLine("A.ZIP", "[00] first")));
}
