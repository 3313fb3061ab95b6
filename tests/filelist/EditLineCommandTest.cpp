#include "filelist/EditLineCommand.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <utime.h>

#include "lists/DirectoryScan.h"
#include "tests/filelist/DialogScript.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"
#include "ui/Keys.h"

namespace filelist {
namespace {

using lists::test::Comment;
using lists::test::Cont;
using lists::test::Entry;
using lists::test::Fill;
using lists::test::Line;
using lists::test::LinesOf;

const std::string Indent(32, ' ');
const std::string TooLong = "The description of this file is longer than 1000 characters: it will be cut to 1000.";

// A file of `size` bytes dated 5 March 1994, noon local time.
void WriteDated(const karvo::test::TempDir& dir, const std::string& name, std::size_t size)
{
    dir.Write(name, std::string(size, 'x'));
    std::tm noon{};
    // tm_year counts from 1900 and tm_mon from 0, so 94 and 2 mean March 1994.
    noon.tm_year = 94;
    noon.tm_mon = 2;
    noon.tm_mday = 5;
    noon.tm_hour = 12;
    // Lets mktime work out whether daylight saving time applies on that date.
    noon.tm_isdst = -1;
    const std::time_t when = std::mktime(&noon);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime((dir / name).c_str(), &times), 0);
}

struct Editing {
    ui::MemoryScreen Screen{80, 25};
    karvotest::RecordingProgram Program{Screen};
    karvo::test::TempDir Dir;
    lists::LineStore Store;

    // A line index on a continuation row edits the entry above it.
    bool Edit(std::size_t line) { return EditStoreLine(Program, Store, line, Dir.FileDirectory()); }
    void Keys(std::initializer_list<std::uint16_t> keys)
    {
        for (std::uint16_t key : keys)
            Screen.PushKey(key);
    }
    void Type(std::string_view text) { Screen.PushText(text); }
};

TEST(EditComment, StoresTheTextBehindOneBlankAndClearsTheMark)
{
    struct Case {
        std::string Before;
        std::string Typed;  // nothing typed: the dialog is cancelled
        std::string After;
    };
    const Case cases[] = {
        {" Games section", "Utilities", " Utilities"},
        {" Games section", "", " Games section"},
        // An empty line comes back as a single blank, also when cancelled.
        {"", "", " "},
        {"", "Header", " Header"},
        // A comment without its blank (the list's "Nothing found") keeps its
        // first character and gains the blank.
        {"Nothing found", "", " Nothing found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before + "|" + c.Typed);
        Editing e;
        Fill(e.Store, {{" top", Comment}, {c.Before, Comment, true}, {"", Comment}});
        if (!c.Typed.empty()) {
            e.Type(c.Typed);
            e.Keys({ui::kbEnter});
        } else {
            e.Keys({ui::kbEsc});
        }
        EXPECT_TRUE(e.Edit(1));
        EXPECT_EQ(LinesOf(e.Store), (std::vector<Line>{{" top", Comment}, {c.After, Comment}, {"", Comment}}));
        EXPECT_TRUE(e.Program.Showed("Edit comment"));
        EXPECT_TRUE(e.Program.Showed("Comment:"));
    }
}

TEST(EditComment, RefusesACommentLongerThanTheDialogHolds)
{
    Editing e;
    // 78 characters behind the leading blank are the most the dialog takes; the next one has 79.
    const std::string longest = " " + std::string(78, 'c');
    const std::string tooLong = " " + std::string(79, 'c');
    Fill(e.Store, {{longest, Comment, true}, {tooLong, Comment, true}});
    e.Keys({ui::kbEnter, ui::kbEnter});
    EXPECT_TRUE(e.Edit(0));
    EXPECT_FALSE(e.Edit(1));
    EXPECT_TRUE(e.Program.Showed("This comment is longer than 78 characters and cannot be edited here."));
    // The refused line keeps its mark, while the accepted one loses it.
    EXPECT_EQ(LinesOf(e.Store), (std::vector<Line>{{longest, Comment}, {tooLong, Comment, true}}));
}

TEST(EditEntry, CancelChangesNothing)
{
    // The second list passes 1000 characters: the message comes first.
    const std::string piece(250, 'p');
    for (int rows : {2, 6}) {
        SCOPED_TRACE(rows);
        Editing e;
        WriteDated(e.Dir, "FOO.ZIP", 100);
        Fill(e.Store, {{"FOO.ZIP      05/03/94   1k [03] " + piece.substr(0, 200), Entry, true}});
        for (int k = 1; k < rows; ++k)
            e.Store.AppendLine(Indent + piece.substr(0, 200), lists::LineKind::Continuation);
        e.Store.AppendLine("", lists::LineKind::Comment);
        const std::vector<Line> before = LinesOf(e.Store);
        if (rows > 5)
            e.Keys({ui::kbEnter});
        e.Type("BAR.ZIP");
        e.Keys({ui::kbEsc});
        EXPECT_FALSE(e.Edit(1));
        EXPECT_EQ(LinesOf(e.Store), before);
        EXPECT_EQ(e.Program.Showed(TooLong), rows > 5);
        EXPECT_TRUE(e.Dir.Exists("FOO.ZIP"));
    }
}

TEST(EditEntry, RenamesTheFileAndRebuildsTheRows)
{
    Editing e;
    e.Dir.Write("OLD.ZIP", "old");
    Fill(e.Store, {{" head", Comment},
                   {"OLD.ZIP      01/01/01   1k [03] Great game", Entry, true},
                   {Indent + "second line", Cont, true},
                   {"", Comment}});
    // The editor has the focus: a first line above the old ones. Then the
    // counter and the name, each replacing its selected text.
    e.Type("New");
    e.Keys({ui::kbEnter, ui::kbShiftTab});
    e.Type("42");
    e.Keys({ui::kbShiftTab});
    e.Type("NEW.ZIP");
    e.Keys({ui::kbAltK});
    // Started on the continuation row: the entry above is edited.
    ASSERT_TRUE(e.Edit(2));
    EXPECT_TRUE(e.Program.Showed("File description"));
    EXPECT_FALSE(e.Dir.Exists("OLD.ZIP"));
    ASSERT_TRUE(e.Dir.Exists("NEW.ZIP"));
    EXPECT_EQ(e.Dir.Read("NEW.ZIP"), "old");
    // The renamed file is the old one: its own date and size.
    const std::vector<lists::DirectoryEntry> files = lists::ScanDirectory(e.Dir.FileDirectory());
    ASSERT_EQ(files.size(), 1u);
    const std::string prefix = lists::FoundPrefix("NEW.ZIP", files[0].Time, files[0].Size);
    EXPECT_EQ(LinesOf(e.Store), (std::vector<Line>{{" head", Comment},
                                                   {prefix + "[42] New", Entry},
                                                   {Indent + "Great game", Cont},
                                                   {Indent + "second line", Cont},
                                                   {"", Comment}}));
}

TEST(EditEntry, ShowsTheDateAndSizeOfTheFileUnderItsNewName)
{
    Editing e;
    WriteDated(e.Dir, "A.ZIP", 1500);
    // Date and size here are wrong on purpose. The new row must take them from the file, where
    // 1500 bytes are rounded up to 2k.
    Fill(e.Store, {{"A.ZIP        01/01/01   9k [01] text", Entry}, {"", Comment}});
    e.Keys({ui::kbShiftTab, ui::kbShiftTab});
    e.Type("B.ZIP");
    e.Keys({ui::kbAltK});
    ASSERT_TRUE(e.Edit(0));
    EXPECT_EQ(e.Store.Text(0), "B.ZIP        05/03/94   2k [01] text");
}

TEST(EditEntry, KeepsTheOldNameWhenTheFileCannotTakeTheNewOne)
{
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"B.ZIP", " (File exists)"},   // exists already: never replaced
        {"B%.ZIP", " (File exists)"},  // the same, with a "%" that the box must show as it is
        {"../B.ZIP", ""},              // outside the area's directory
        {"..", ""},
        {"A B", ""},  // would not read back as one name
    };
    for (const auto& [newName, reason] : cases) {
        SCOPED_TRACE(newName);
        Editing e;
        WriteDated(e.Dir, "A.ZIP", 10);
        e.Dir.Write("B.ZIP", "b");
        e.Dir.Write("B%.ZIP", "b%");
        Fill(e.Store, {{"A.ZIP        05/03/94   1k [01] text", Entry}, {"", Comment}});
        e.Keys({ui::kbShiftTab});
        e.Type("07");
        e.Keys({ui::kbShiftTab});
        e.Type(newName);
        e.Keys({ui::kbAltK, ui::kbEnter});
        ASSERT_TRUE(e.Edit(0));
        EXPECT_TRUE(e.Program.Showed(std::string("Error renaming A.ZIP to ") + newName + reason +
                                     ". The name will not be changed."));
        EXPECT_EQ(e.Dir.Read("A.ZIP"), std::string(10, 'x'));
        EXPECT_EQ(e.Dir.Read("B.ZIP"), "b");
        EXPECT_EQ(e.Dir.Read("B%.ZIP"), "b%");
        // The counter is applied all the same.
        EXPECT_EQ(e.Store.Text(0), "A.ZIP        05/03/94   1k [07] text");
    }
}

TEST(EditEntry, AMissingFileGivesTheMissingRowWithTheCounter)
{
    Editing e;
    Fill(e.Store, {{"GONE.ZIP        <MISSING>  [00] was here", Entry}, {Indent + "more", Cont}, {"", Comment}});
    e.Keys({ui::kbShiftTab});
    e.Type("7");
    e.Keys({ui::kbAltK});
    ASSERT_TRUE(e.Edit(0));
    EXPECT_EQ(LinesOf(e.Store),
              (std::vector<Line>{
                  {"GONE.ZIP        <MISSING>  [07] was here", Entry}, {Indent + "more", Cont}, {"", Comment}}));
}

TEST(EditEntry, RefusesToPassTheListsCapacityAndChangesNothing)
{
    Editing e;
    WriteDated(e.Dir, "A.ZIP", 10);
    Fill(e.Store, {{"A.ZIP        05/03/94   1k [01] text", Entry}});
    lists::test::FillLeaving(e.Store);
    const std::vector<Line> before = LinesOf(e.Store);
    // One more line in the description, and a new name.
    e.Keys({ui::kbEnd, ui::kbEnter});
    e.Type("second");
    e.Keys({ui::kbShiftTab, ui::kbShiftTab});
    e.Type("B.ZIP");
    e.Keys({ui::kbAltK, ui::kbEnter});
    EXPECT_FALSE(e.Edit(0));
    EXPECT_TRUE(e.Program.Showed("The list cannot hold more than 200,000 lines. The entry is left as it was."));
    EXPECT_EQ(LinesOf(e.Store), before);
    EXPECT_TRUE(e.Dir.Exists("A.ZIP"));
    EXPECT_FALSE(e.Dir.Exists("B.ZIP"));
}

TEST(EditEntry, ADescriptionOfExactly1000CharactersSurvivesTheDialog)
{
    // 223 + 3 * (2 + 223) + 2 + 100 = 1000, line breaks counted.
    Editing e;
    WriteDated(e.Dir, "A.ZIP", 10);
    const std::string row(223, 'r');
    Fill(e.Store, {{"A.ZIP        05/03/94   1k [01] " + row, Entry}});
    for (int k = 0; k < 3; ++k)
        e.Store.AppendLine(Indent + row, lists::LineKind::Continuation);
    e.Store.AppendLine(Indent + std::string(100, 'e'), lists::LineKind::Continuation);
    e.Store.AppendLine("", lists::LineKind::Comment);
    const std::vector<Line> before = LinesOf(e.Store);
    e.Keys({ui::kbAltK});
    // OK with nothing changed: no change to report.
    EXPECT_FALSE(e.Edit(0));
    EXPECT_FALSE(e.Program.Showed(TooLong));
    EXPECT_EQ(LinesOf(e.Store), before);
}

TEST(EditEntry, WhatTheSysopDidNotChangeStaysAsItWas)
{
    // A name longer than the dialog's field, a one-digit counter and a line
    // longer than the editor makes: the reader keeps all three.
    const std::string name = "LONGFILENAME_OVER12.ZIP";
    const std::string longLine(306, 'l');
    const std::string head = name + " 05/03/94   1k ";
    struct Case {
        const char* What;
        std::function<void(Editing&)> Script;
        bool Changed;
        std::string Head;  // the entry's first row afterwards
    };
    const Case cases[] = {
        {"OK alone", [](Editing& e) { e.Keys({ui::kbAltK}); }, false, head + "[7] short"},
        {"the counter edited",
         [](Editing& e) {
             e.Keys({ui::kbShiftTab});
             e.Type("08");
             e.Keys({ui::kbAltK});
         },
         true, head + "[08] short"},
        {"the description edited",
         [](Editing& e) {
             e.Type("a ");
             e.Keys({ui::kbAltK});
         },
         true, head + "[7] a short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Editing e;
        WriteDated(e.Dir, name, 10);
        Fill(e.Store, {{head + "[7] short", Entry}, {Indent + longLine, Cont}, {"", Comment}});
        c.Script(e);
        EXPECT_EQ(e.Edit(0), c.Changed);
        EXPECT_EQ(LinesOf(e.Store), (std::vector<Line>{{c.Head, Entry}, {Indent + longLine, Cont}, {"", Comment}}));
        EXPECT_TRUE(e.Dir.Exists(name));
        EXPECT_FALSE(e.Dir.Exists("LONGFILENAME"));
    }
}

}  // namespace
}  // namespace filelist
