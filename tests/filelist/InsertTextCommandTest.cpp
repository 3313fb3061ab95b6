#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ListOpsHarness.h"
#include "commands/Commands.h"
#include "filelist/InsertTextCommand.h"
#include "tests/lists/StoreBuilder.h"
#include "ui/Keys.h"
#include "ui/View.h"

namespace {

using listops::ListOps;
using listops::Summary;
using Lines = std::vector<std::string>;

// Continuation lines are held in the store with 32 leading blanks, not with the plus sign of the
// list file.
const std::string Indent(32, ' ');

TEST(InsertTextCommand, TextCheckCountsControlAndHighCodesInTheFirstThousandBytes)
{
    std::string mixed(1000, 'a');
    for (int i = 0; i < 10; ++i)
        mixed[static_cast<std::size_t>(i * 7)] = '\t';
    for (int i = 0; i < 5; ++i)
        mixed[static_cast<std::size_t>(500 + i)] = static_cast<char>(0x80 + i * 30);
    std::string late(1000, 'b');
    late += "\x01\x02\xFF";
    struct Case {
        const char* Name;
        std::string Bytes;
        std::optional<std::string> Question;
    };
    const Case cases[] = {
        {"tabs and high codes", mixed,
         "Current file contains \xF1"
         "1.00% Non-Ascii and \xF1"
         "0.50% High-Ascii symbols. Continue with loading?"},
        {"plain text with line ends", "line one\r\nline two\nthree\r", std::nullopt},
        {"codes after the first 1000 bytes", late, std::nullopt},
        {"all binary", std::string(4, '\0'),
         "Current file contains \xF1"
         "100.00% Non-Ascii and \xF1"
         "0.00% High-Ascii symbols. Continue with loading?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(filelist::TextCheckQuestion(c.Bytes), c.Question);
    }
}

struct Fixture {
    Fixture()
    {
        Area = Ops.AddArea("Games", "C:\\FILES\\", "c/FILES");
        // Four lines and the closing empty one make five, and NOTE.TXT adds two, so 5 means
        // nothing was inserted and 7 means all of it was.
        Ops.WriteList(Area, "FOO.ZIP foo\r\n+first\r\n+second\r\nBAR.ZIP bar\r\n");
        Ops.Root.Write("c/IN/NOTE.TXT", "one\r\ntwo\r\n");
    }
    ListOps Ops;
    int Area = 0;
};

TEST(InsertTextCommand, NamedFileGoesIntoTheCurrentEntrysDescription)
{
    struct Case {
        int Cursor;
        Lines After;
    };
    const Case cases[] = {
        {0, {"E:FOO.ZIP", "+:first", "+:second", "+:one", "+:two", "E:BAR.ZIP", "C:"}},
        {2, {"E:FOO.ZIP", "+:first", "+:one", "+:two", "+:second", "E:BAR.ZIP", "C:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cursor);
        Fixture f;
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        window.View().SetCursorRow(c.Cursor);
        filelist::InsertTextFromFile(window, "C:\\IN\\NOTE.TXT");
        EXPECT_EQ(Summary(window.View().Store()), c.After);
        EXPECT_EQ(window.View().Store().Text(c.Cursor == 0 ? 3 : 2), Indent + "one");
        EXPECT_TRUE(window.IsModified());
        // The file is the caller's (the import removes its own copy).
        EXPECT_TRUE(f.Ops.App.BoxTexts.empty());
        EXPECT_TRUE(f.Ops.Root.Exists("c/IN/NOTE.TXT"));
    }
}

TEST(InsertTextCommand, NamedEmptyFileInsertsNothingButStillCountsAsAChange)
{
    Fixture f;
    f.Ops.Root.Write("c/IN/EMPTY.TXT", "");
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    filelist::InsertTextFromFile(window, "C:\\IN\\EMPTY.TXT");
    EXPECT_EQ(window.View().Store().Count(), 5u);
    EXPECT_TRUE(window.IsModified());
}

TEST(InsertTextCommand, AFileThatCannotBeReadAsTextIsReportedAndNothingChanges)
{
    // A FIFO without a writer would block the open, a device never ends.
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"C:\\IN\\GONE.TXT", "No such file or directory"},
        {"C:\\IN", "it is a directory"},
        {"C:\\IN\\PIPE", "it is a FIFO"},
        {"C:\\IN\\ZERO", "it is a device"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        Fixture f;
        ASSERT_EQ(::mkfifo(f.Ops.Root.File("c/IN/PIPE").c_str(), 0600), 0);
        std::filesystem::create_symlink("/dev/zero", f.Ops.Root.File("c/IN/ZERO"));
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        f.Ops.Answer(ui::kbEnter);
        filelist::InsertTextFromFile(window, name);
        EXPECT_TRUE(f.Ops.App.Saw(std::string(name) + " cannot be opened: " + reason + "."));
        EXPECT_EQ(window.View().Store().Count(), 5u);
        EXPECT_FALSE(window.IsModified());
    }
}

TEST(InsertTextCommand, AFileLongerThanTheRoomLeftIsRefusedWhole)
{
    Fixture f;
    std::string list;
    for (std::size_t i = 0; i + 2 < lists::LineStore::MaxLines; ++i)
        list += " line\r\n";
    f.Ops.WriteList(f.Area, list);  // 1999 lines with the closing empty one
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    f.Ops.Answer(ui::kbEnter);
    filelist::InsertTextFromFile(window, "C:\\IN\\NOTE.TXT");
    EXPECT_TRUE(f.Ops.App.Saw("Nothing was inserted."));
    EXPECT_EQ(window.View().Store().Count(), lists::LineStore::MaxLines - 1);
    EXPECT_FALSE(window.IsModified());
    EXPECT_TRUE(f.Ops.Root.Exists("c/IN/NOTE.TXT"));
}

// The file dialog takes the typed path; the mode dialog is answered with a
// key; the erase question with Escape.
void ChooseInDialog(ListOps& ops, const std::string& path)
{
    // The idle tick takes a picture of the file dialog before the path is typed, which makes that
    // picture the first in Shots and the mode dialog the second.
    ops.Screen.PushIdle();
    ops.Screen.PushText(path);
    ops.Screen.PushKey(ui::kbEnter);
}

TEST(InsertTextCommand, ChosenFileGoesInAsCommentsBeforeTheCurrentLine)
{
    Fixture f;
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    window.View().SetCursorRow(4);
    ChooseInDialog(f.Ops, "C:\\IN\\NOTE.TXT");
    f.Ops.Answer(ui::kbAltC);
    f.Ops.Answer(ui::kbEsc);
    ui::Message(&window, ui::EventKind::Broadcast, commands::cmInsertText, nullptr);

    EXPECT_EQ(Summary(window.View().Store()),
              (Lines{"E:FOO.ZIP", "+:first", "+:second", "E:BAR.ZIP", "C:one", "C:two", "C:"}));
    EXPECT_EQ(window.View().Store().Text(4), " one");
    EXPECT_TRUE(f.Ops.Root.Exists("c/IN/NOTE.TXT"));

    // The mode dialog as laid out: 49 by 7, centred on the desktop.
    ASSERT_GE(f.Ops.App.Shots.size(), 2u);
    const std::vector<std::string>& mode = f.Ops.App.Shots[1];
    EXPECT_NE(mode[9].find(" Dialog Design "), std::string::npos);
    EXPECT_EQ(mode[11].substr(19, 41), "Insert as file-description or as comment?");
    const struct {
        const char* Title;
        std::size_t Left, Right;
    } buttons[] = {{"Desc", 21, 31}, {"Comment", 34, 45}, {"Cancel", 47, 57}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.Title);
        const std::size_t at = mode[13].find(button.Title);
        EXPECT_GE(at, button.Left);
        EXPECT_LT(at, button.Right);
    }
}

// The offer to erase comes with a file the sysop chose; a read-only one
// stays, as DOS would keep it.
TEST(InsertTextCommand, AReadOnlyFileIsInsertedButNotErased)
{
    Fixture f;
    std::filesystem::permissions(f.Ops.Root.File("c/IN/NOTE.TXT"), std::filesystem::perms::owner_read);
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    ChooseInDialog(f.Ops, "C:\\IN\\NOTE.TXT");
    f.Ops.Answer(ui::kbAltC);
    f.Ops.Answer(ui::kbEnter);  // OK, erase it
    f.Ops.Answer(ui::kbEnter);  // the refusal
    filelist::InsertTextFromFile(window);
    EXPECT_EQ(window.View().Store().Count(), 7u);
    EXPECT_TRUE(f.Ops.App.Saw("Erase file from disk?"));
    EXPECT_TRUE(f.Ops.App.Saw("C:\\IN\\NOTE.TXT is read-only. It is not erased."));
    EXPECT_TRUE(f.Ops.Root.Exists("c/IN/NOTE.TXT"));
}

// Text taken from a list's own file (the list itself, its backup) is never
// offered for erasing: the list would be gone.
TEST(InsertTextCommand, AListsOwnFileIsInsertedButNeverOfferedForErasing)
{
    for (const char* name : {"AREA0.BBS", "AREA0.bak"}) {
        SCOPED_TRACE(name);
        Fixture f;
        f.Ops.Root.Write(std::string("c/LISTS/") + name, "one\r\ntwo\r\n");
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        ChooseInDialog(f.Ops, std::string("C:\\LISTS\\") + name);
        f.Ops.Answer(ui::kbAltC);
        f.Ops.Answer(ui::kbEnter);  // the note; an erase question would take this as OK
        filelist::InsertTextFromFile(window);
        EXPECT_TRUE(f.Ops.App.Saw(std::string("C:\\LISTS\\") + name + " belongs to a list. It is not erased."));
        EXPECT_TRUE(f.Ops.Root.Exists(std::string("c/LISTS/") + name));
    }
}

TEST(InsertTextCommand, TheTextCheckAsksAndNoOrAnEmptyFileLeavesTheListAlone)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::uint16_t Answer;
        const char* Seen;
    };
    const Case cases[] = {
        {"binary, No", std::string("MZ\x90\x00\x03", 5), ui::kbAltN, "Continue with loading?"},
        {"binary, Escape", std::string("MZ\x90\x00\x03", 5), ui::kbEsc, "Continue with loading?"},
        {"empty", "", ui::kbEnter, "C:\\IN\\DATA.BIN is empty: there is nothing to insert."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.Ops.Root.Write("c/IN/DATA.BIN", c.Bytes);
        filelist::FileListWindow& window = f.Ops.Open(f.Area);
        ChooseInDialog(f.Ops, "C:\\IN\\DATA.BIN");
        f.Ops.Answer(c.Answer);
        filelist::InsertTextFromFile(window);
        EXPECT_TRUE(f.Ops.App.Saw(c.Seen));
        if (!c.Bytes.empty()) {
            EXPECT_TRUE(
                f.Ops.App.Saw("contains \xF1"
                              "40.00% Non-Ascii and \xF1"
                              "20.00% High-Ascii symbols."));
        }
        EXPECT_EQ(window.View().Store().Count(), 5u);
        EXPECT_FALSE(window.IsModified());
    }
}

TEST(InsertTextCommand, EscapeInTheFileDialogChangesNothing)
{
    Fixture f;
    filelist::FileListWindow& window = f.Ops.Open(f.Area);
    f.Ops.Answer(ui::kbEsc);
    filelist::InsertTextFromFile(window);
    EXPECT_EQ(window.View().Store().Count(), 5u);
    EXPECT_FALSE(window.IsModified());
}

}  // namespace
