#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "filelist/EditCommentDialog.h"
#include "filelist/FileListView.h"
#include "filelist/InsertModeDialog.h"
#include "tests/filelist/DialogScript.h"
#include "tests/filelist/ListWindowFixture.h"
#include "ui/Commands.h"
#include "ui/Keys.h"

namespace filelist {
namespace {

// A bracketed paste from the terminal.
struct Pastes {
    void Push(ui::MemoryScreen& screen, std::string text)
    {
        screen.PushEvent(ui::Event::TextCommand(ui::cmPasteText, std::move(text)));
    }
};

TEST(EditComment, EscapeAfterAChangeAsksAndNoKeepsTheText)
{
    struct Case {
        const char* Name;
        const char* Typed;
        const char* Answer;  // to the question, when it comes
        std::uint16_t Result;
        const char* Text;
    };
    const Case cases[] = {
        {"unchanged", "", "", ui::cmCancel, "old comment"},
        {"changed, Yes", "!", "y", ui::cmCancel, "old comment"},
        {"changed, No", "!", "n", ui::cmOK, "old comment!?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::MemoryScreen screen(80, 25);
        karvotest::RecordingProgram program(screen);
        std::string text = "old comment";
        screen.PushKey(ui::kbEnd);
        screen.PushText(c.Typed);
        screen.PushKey(ui::kbEsc);
        screen.PushText(c.Answer);
        if (c.Result == ui::cmOK) {
            screen.PushText("?");  // typed on where the cursor was
            screen.PushKey(ui::kbEnter);
        }
        EXPECT_EQ(RunEditCommentDialog(program, text), c.Result);
        EXPECT_EQ(text, c.Text);
        EXPECT_EQ(program.Showed("Discard the changes?"), *c.Typed != '\0');
        EXPECT_EQ(screen.ScriptLeft(), 0u);
    }
}

TEST(EditComment, APasteGoesIntoTheCommentCutAtItsLength)
{
    ui::MemoryScreen screen(80, 25);
    karvotest::RecordingProgram program(screen);
    Pastes pastes;
    std::string text = "old";
    pastes.Push(screen, "See https://example.org/bbs/files/\n");  // replaces the selected text
    screen.PushKey(ui::kbEnter);
    EXPECT_EQ(RunEditCommentDialog(program, text), ui::cmOK);
    EXPECT_EQ(text, "See https://example.org/bbs/files/");

    text.clear();
    pastes.Push(screen, std::string(100, 'c'));
    screen.PushKey(ui::kbEnter);  // the note
    screen.PushKey(ui::kbEnter);
    EXPECT_EQ(RunEditCommentDialog(program, text), ui::cmOK);
    EXPECT_EQ(text, std::string(CommentLength, 'c'));
    EXPECT_TRUE(program.Showed("78 of the 100 pasted characters"));
}

TEST(InsertModeDialog, CancellingAfterTheFileWasChosenAsksFirst)
{
    // The dialog comes once a file is chosen: Escape or Cancel asks before
    // that choice is dropped; No goes back to the choice of Desc or Comment.
    struct Case {
        const char* Name;
        bool ByEscape;
        const char* Answer;
        std::uint16_t Result;
    };
    const Case cases[] = {
        {"Escape, Yes", true, "y", ui::cmCancel},
        {"Cancel, Yes", false, "y", ui::cmCancel},
        {"Escape, No, then Comment", true, "nc", ui::cmNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ui::MemoryScreen screen(80, 25);
        karvotest::RecordingProgram program(screen);
        if (c.ByEscape)
            screen.PushKey(ui::kbEsc);
        else
            screen.PushCommand(ui::cmCancel);
        screen.PushText(c.Answer);
        EXPECT_EQ(RunInsertModeDialog(program), c.Result);
        EXPECT_TRUE(program.Showed("Discard the changes?"));
        EXPECT_EQ(screen.ScriptLeft(), 0u);
    }
}

TEST(SearchList, APastedTextIsSearchedFor)
{
    tests::ListWindowFixture f;
    f.AddArea("Area");
    f.Dir.Write("FILES.BBS", "A.ZIP [00] first\r\nB.ZIP [00] see www.example.org/x\r\nC.ZIP [00] last\r\n");
    FileListWindow& window = f.Open();
    Pastes pastes;
    pastes.Push(f.Screen, "example.org/x\n");
    f.Screen.PushKey(ui::kbEnter);
    f.Notify(window, commands::cmSearch);
    EXPECT_EQ(window.Lines().Text(static_cast<std::size_t>(window.View().CurrentLine())).substr(0, 5), "B.ZIP");
}

}  // namespace
}  // namespace filelist
