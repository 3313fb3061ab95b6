#include "filelist/UndoCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "tests/lists/StoreBuilder.h"
#include "ui/Keys.h"

namespace {

using listops::ListOps;
using lists::test::Line;
using lists::test::LinesOf;

const std::string ReadText = "There is nothing to undo: the lines are as they were read.";
const std::string SavedText = "There is nothing to undo: the lines are as they were saved.";

// A list window on an area of five entries (GONE.ZIP is not on disk,
// NEW.ZIP is in no line), B.ZIP marked.
struct Fixture {
    Fixture()
    {
        Area = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        Ops.WriteList(Area,
                      " Header of the area\r\n"
                      "A.ZIP        01/01/94    1k [00] Archive A\r\n"
                      "                                 second line of A\r\n"
                      "B.ZIP        01/01/94    1k [00] Archive B\r\n"
                      "GONE.ZIP     01/01/94    1k [00] Not on disk\r\n"
                      "C.ZIP        01/01/94    1k [00] Archive C\r\n");
        for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP", "NEW.ZIP"})
            Ops.Root.Write(std::string("c/FILES/") + name, "x");
        Window = &Ops.Open(Area);
        Window->View().Store().SetMark(3, true);
    }
    void Send(std::uint16_t command) { ui::Message(Window, ui::EventKind::Broadcast, command, nullptr); }
    void CursorTo(int line) { Window->SetFocus({0, line}); }
    void Keys(std::initializer_list<std::uint16_t> keys)
    {
        for (std::uint16_t key : keys)
            Ops.Screen.PushKey(key);
    }
    // Each line as kind, mark and text, to compare and to show.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const Line& line : LinesOf(Window->View().Store()))
            lines.push_back(std::to_string(static_cast<int>(line.Kind)) + (line.Marked ? "*" : " ") + line.Text);
        return lines;
    }
    // Ctrl-U with nothing to undo: its message, and nothing changed.
    void ExpectNothingToUndo(const std::string& text)
    {
        const std::vector<std::string> before = Lines();
        const bool modified = Window->IsModified();
        Ops.Answer(ui::kbEnter);
        Send(commands::cmUndoLines);
        EXPECT_TRUE(Ops.App.Saw(text));
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(Window->IsModified(), modified);
    }

    ListOps Ops;
    int Area = 0;
    filelist::FileListWindow* Window = nullptr;
};

TEST(UndoCommand, UndoesEachListCommandAndGivesBackLinesMarksAndTheUnmodifiedState)
{
    struct Case {
        const char* Name;
        std::function<void(Fixture&)> Command;
    };
    const Case cases[] = {
        {"Del",
         [](Fixture& f) {
             f.CursorTo(1);
             f.Send(commands::cmDeleteLine);
         }},
        {"Ins",
         [](Fixture& f) {
             f.CursorTo(2);
             f.Send(commands::cmInsertLine);
         }},
        {"Edit line, a comment",
         [](Fixture& f) {
             f.CursorTo(0);
             f.Ops.Screen.PushText("New header");
             f.Keys({ui::kbEnter});
             f.Send(commands::cmEditLine);
         }},
        {"Edit line, a description",
         [](Fixture& f) {
             f.CursorTo(5);
             f.Ops.Screen.PushText("A first line");
             f.Keys({ui::kbEnter, ui::kbAltK});
             f.Send(commands::cmEditLine);
         }},
        {"Alt-M",
         [](Fixture& f) {
             f.CursorTo(1);
             f.Send(commands::cmMarkLine);
         }},
        {"Unmark all", [](Fixture& f) { f.Send(commands::cmUnmarkAll); }},
        {"Move marked",
         [](Fixture& f) {
             f.CursorTo(0);
             f.Send(commands::cmMoveMarked);
         }},
        {"Paste",
         [](Fixture& f) {
             f.Send(commands::cmCopyLines);
             f.CursorTo(5);
             f.Send(commands::cmPasteLines);
         }},
        {"Find new", [](Fixture& f) { f.Send(commands::cmFindNew); }},
        {"Mark non-existing", [](Fixture& f) { f.Send(commands::cmMarkMissing); }},
        {"Delete marked, the lines only",
         [](Fixture& f) {
             f.Ops.Answer(ui::kbAltN);
             f.Send(commands::cmDeleteMarked);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        const std::vector<std::string> before = f.Lines();
        c.Command(f);
        ASSERT_NE(f.Lines(), before) << "the command changed nothing";
        f.Send(commands::cmUndoLines);
        EXPECT_EQ(f.Lines(), before);
        EXPECT_FALSE(f.Window->IsModified());
        f.ExpectNothingToUndo(ReadText);
        EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA0.BBS").substr(0, 20), " Header of the area\r");
    }
}

TEST(UndoCommand, GoesBackStepByStepToTheCursorOfEachChange)
{
    Fixture f;
    std::vector<std::vector<std::string>> before;
    const auto step = [&](int line, std::uint16_t command) {
        before.push_back(f.Lines());
        f.CursorTo(line);
        f.Send(command);
    };
    step(1, commands::cmDeleteLine);  // A.ZIP and its second line
    step(3, commands::cmInsertLine);
    step(2, commands::cmMarkLine);
    const std::vector<int> lines = {2, 3, 1};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        f.CursorTo(0);
        EXPECT_TRUE(f.Window->IsModified());
        f.Send(commands::cmUndoLines);
        EXPECT_EQ(f.Lines(), before.back());
        EXPECT_EQ(f.Window->CurrentLine(), lines[i]);
        before.pop_back();
    }
    EXPECT_FALSE(f.Window->IsModified());
    f.ExpectNothingToUndo(ReadText);
}

// An undo pressed once too often is never lost: Ctrl-R does the change
// again (an Edit line's typed text with it), until a new change comes.
TEST(UndoCommand, RedoDoesAgainWhatUndoTookBackUntilANewChange)
{
    Fixture f;
    const std::vector<std::string> read = f.Lines();
    f.CursorTo(1);
    f.Send(commands::cmDeleteLine);
    f.CursorTo(2);
    f.Send(commands::cmInsertLine);
    const std::vector<std::string> changed = f.Lines();
    f.Send(commands::cmUndoLines);
    f.Send(commands::cmUndoLines);
    EXPECT_EQ(f.Lines(), read);
    EXPECT_FALSE(f.Window->IsModified());
    f.Send(commands::cmRedoLines);
    f.Send(commands::cmRedoLines);
    EXPECT_EQ(f.Lines(), changed);
    EXPECT_TRUE(f.Window->IsModified());
    EXPECT_EQ(f.Window->CurrentLine(), 2);
    f.Ops.Answer(ui::kbEnter);
    f.Send(commands::cmRedoLines);
    EXPECT_TRUE(f.Ops.App.Saw("There is nothing to redo: no change was undone since the last one."));
    EXPECT_EQ(f.Lines(), changed);

    // Undone, then a new change: what was undone is gone for good.
    f.Send(commands::cmUndoLines);
    f.CursorTo(0);
    f.Send(commands::cmMarkLine);
    const std::vector<std::string> marked = f.Lines();
    f.Ops.Answer(ui::kbEnter);
    f.Send(commands::cmRedoLines);
    EXPECT_EQ(f.Lines(), marked);
}

TEST(UndoCommand, ASaveEndsTheHistoryAndUndoingBackToItLeavesTheListUnmodified)
{
    Fixture f;
    f.CursorTo(1);
    f.Send(commands::cmDeleteLine);
    f.Send(commands::cmSaveList);
    ASSERT_FALSE(f.Window->IsModified());
    const std::string saved = f.Ops.Root.Read("c/LISTS/AREA0.BBS");
    const std::vector<std::string> atSave = f.Lines();

    f.Send(commands::cmInsertLine);
    ASSERT_TRUE(f.Window->IsModified());
    f.Send(commands::cmUndoLines);
    EXPECT_EQ(f.Lines(), atSave);
    EXPECT_FALSE(f.Window->IsModified());
    f.ExpectNothingToUndo(SavedText);
    EXPECT_EQ(f.Ops.Root.Read("c/LISTS/AREA0.BBS"), saved);
}

// A command that changed files on disk saved the list with them: undo
// never reaches back past it, so the lines keep naming the files.
TEST(UndoCommand, NeverReachesBackPastAChangeOfFilesOnDisk)
{
    struct Case {
        const char* Name;
        std::function<void(Fixture&)> Command;
        const char* By;
        const char* Gone;
    };
    const Case cases[] = {
        {"Delete marked with the files",
         [](Fixture& f) {
             f.Ops.Answer(ui::kbEnter);  // also from disk: Yes
             f.Ops.Answer(ui::kbEnter);  // the earlier change is saved with it: Yes
             f.Send(commands::cmDeleteMarked);
         },
         "Delete marked lines", "c/FILES/B.ZIP"},
        {"Edit line with a rename",
         [](Fixture& f) {
             f.CursorTo(3);  // C.ZIP, once A.ZIP is gone
             f.Keys({ui::kbShiftTab, ui::kbShiftTab});
             f.Ops.Screen.PushText("D.ZIP");
             f.Keys({ui::kbAltK});
             f.Ops.Answer(ui::kbEnter);  // the earlier change is saved with it: Yes
             f.Send(commands::cmEditLine);
         },
         "Edit line", "c/FILES/C.ZIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.CursorTo(1);
        f.Send(commands::cmDeleteLine);
        c.Command(f);
        ASSERT_FALSE(f.Ops.Root.Exists(c.Gone));
        ASSERT_FALSE(f.Window->IsModified());
        const std::string message =
            std::string("Earlier changes cannot be undone: the files on disk were changed by ") + c.By +
            ", and the list was saved with them.";
        f.ExpectNothingToUndo(message);

        // A change after it is undone as any other, back to that end.
        const std::vector<std::string> after = f.Lines();
        f.Send(commands::cmInsertLine);
        f.Send(commands::cmUndoLines);
        EXPECT_EQ(f.Lines(), after);
        EXPECT_FALSE(f.Window->IsModified());
        f.ExpectNothingToUndo(message);
    }
}

// Alt-G imports every missing description in one step: one undo takes
// them all back.
TEST(UndoCommand, ImportAllIsOneStep)
{
    if (std::system("command -v zip >/dev/null") != 0)
        GTEST_SKIP() << "zip is needed (Debian package zip)";
    Fixture f;
    f.Ops.Root.Write("src/FILE_ID.DIZ", "Imported line one\r\nImported line two\r\n");
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"}) {
        std::filesystem::remove(f.Ops.Root / (std::string("c/FILES/") + name));
        ASSERT_EQ(
            std::system(("cd '" + (f.Ops.Root / "src") + "' && zip -q ../c/FILES/" + name + " FILE_ID.DIZ").c_str()),
            0);
    }
    f.Ops.Context.Archivers = {};
    lists::LineStore& store = f.Window->View().Store();
    for (std::size_t line : {1u, 3u, 5u})
        store.SetText(line, store.Text(line).substr(0, 32) + "No description available");
    const std::vector<std::string> before = f.Lines();
    f.Send(commands::cmImportAllDiz);
    ASSERT_NE(f.Lines(), before);
    const std::vector<std::string> imported = f.Lines();
    EXPECT_EQ(
        std::count_if(imported.begin(), imported.end(),
                      [](const std::string& line) { return line.find("Imported line two") != std::string::npos; }),
        2);  // A.ZIP has a description of its own
    f.Send(commands::cmUndoLines);
    EXPECT_EQ(f.Lines(), before);
    f.ExpectNothingToUndo(ReadText);
}

}  // namespace
