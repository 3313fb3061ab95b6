#include "filelist/FileDescriptionDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/filelist/DialogScript.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/StaticText.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/NumericInputLine.h"

namespace filelist {
namespace {

struct Values {
    std::string Name;
    std::uint8_t Counter = 0;
    std::string Description;
    bool operator==(const Values&) const = default;
};

struct Running {
    ui::MemoryScreen Screen{80, 25};
    karvotest::RecordingProgram Program{Screen};

    std::uint16_t Run(Values& v) { return RunFileDescriptionDialog(Program, v.Name, v.Counter, v.Description); }
    void Keys(std::initializer_list<std::uint16_t> keys)
    {
        for (std::uint16_t key : keys)
            Screen.PushKey(key);
    }
    // A bracketed paste from the terminal.
    void Paste(std::string text) { Screen.PushEvent(ui::Event::TextCommand(ui::cmPasteText, std::move(text))); }
};

TEST(FileDescriptionDialog, TakesItsRecordAndOpensInTheEditor)
{
    FileDescriptionDialog dialog;
    dialog.SetData({"NAME.ZIP", 150, "text"});
    EXPECT_EQ(dialog.GetData().Name, "NAME.ZIP");
    EXPECT_EQ(dialog.GetData().Counter, 99);
    EXPECT_EQ(dialog.GetData().Description, "text");
    EXPECT_EQ(dialog.Current, dialog.Description);
    EXPECT_EQ(dialog.Description->Model().Format.RightMargin, 46);
    EXPECT_EQ(dialog.Description->Size(), (ui::Point{46, 5}));
}

TEST(FileDescriptionDialog, OkGivesWhatTheDialogHolds)
{
    Running r;
    Values v{"FOO.ZIP", 3, "first\r\nsecond"};
    r.Screen.PushText("new ");
    r.Keys({ui::kbShiftTab});
    r.Screen.PushText("99");
    r.Keys({ui::kbShiftTab});
    r.Screen.PushText("BAR.ARJ");
    r.Keys({ui::kbTab, ui::kbTab, ui::kbTab, ui::kbEnter});  // name, counter, editor, OK
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_EQ(v, (Values{"BAR.ARJ", 99, "new first\r\nsecond"}));
    EXPECT_TRUE(r.Program.Showed("File description"));
    EXPECT_TRUE(r.Program.Showed("Filename"));
    EXPECT_TRUE(r.Program.Showed("Downloadcounter"));
}

TEST(FileDescriptionDialog, CutsTheNameTo12AndKeepsWholeTexts)
{
    std::string full;  // 1000 characters in lines that a list row holds
    for (int i = 0; i < 10; ++i)
        full += std::string(98, 'd') + "\r\n";
    const struct {
        Values In;
        Values Out;
    } cases[] = {
        {{"ABCDEFGHIJKLMNOP", 5, ""}, {"ABCDEFGHIJKL", 5, ""}},
        {{"A.ZIP", 0, full}, {"A.ZIP", 0, full}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.In.Name);
        Running r;
        Values v = c.In;
        r.Keys({ui::kbAltK});
        EXPECT_EQ(r.Run(v), ui::cmOK);
        EXPECT_EQ(v, c.Out);
    }
}

TEST(FileDescriptionDialog, CancelLeavesTheValuesAlsoWithABadCounter)
{
    for (bool byCommand : {false, true}) {
        SCOPED_TRACE(byCommand);
        Running r;
        Values v{"FOO.ZIP", 3, "text"};
        r.Screen.PushText("typed");
        r.Keys({ui::kbShiftTab, ui::kbBack});  // the counter emptied
        if (byCommand)
            r.Screen.PushCommand(ui::cmCancel);
        else
            r.Keys({ui::kbEsc});
        EXPECT_EQ(r.Run(v), ui::cmCancel);
        EXPECT_EQ(v, (Values{"FOO.ZIP", 3, "text"}));
        EXPECT_FALSE(r.Program.Showed("Value not within range"));
    }
}

TEST(FileDescriptionDialog, ALineTypedTooLongForTheListKeepsTheDialogOpen)
{
    // A list row holds 255 characters and the description starts in column
    // 32. A line the list already held longer is kept as it was, unless the
    // sysop changes it.
    struct Case {
        std::string Loaded;
        std::string Typed;
        bool Refused;
        std::string Line;
    };
    const std::string longLine(306, 'l');
    const Case cases[] = {
        {"short\r\n" + std::string(222, 'x'), "x", false, ""},
        {"short\r\n" + std::string(222, 'x'), "xx", true, "Line 2"},
        {std::string(223, 'y'), "y", true, "Line 1"},
        {"short\r\n" + longLine, "", false, ""},
        {longLine + "\r\nshort", "", false, ""},
        {"short\r\n" + longLine, "l", true, "Line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Loaded.size()) + " + " + c.Typed);
        Running r;
        Values v{"FOO.ZIP", 3, c.Loaded};
        r.Keys({ui::kbCtrlPgDn});  // to the text's end
        r.Screen.PushText(c.Typed);
        r.Keys({ui::kbAltK});
        if (c.Refused)
            r.Keys({ui::kbEnter, ui::kbEsc});  // the message answered, then the dialog cancelled
        const std::uint16_t result = r.Run(v);
        EXPECT_EQ(result, c.Refused ? ui::cmCancel : ui::cmOK);
        EXPECT_EQ(v.Description, c.Refused ? c.Loaded : c.Loaded + c.Typed);
        EXPECT_EQ(r.Program.Showed(" of the description"), c.Refused);
        if (c.Refused) {
            EXPECT_TRUE(r.Program.Showed(c.Line + " of the description"));
        }
    }
}

TEST(FileDescriptionDialog, AnEmptyCounterKeepsTheDialogOpen)
{
    Running r;
    Values v{"FOO.ZIP", 3, "text"};
    r.Keys({ui::kbShiftTab, ui::kbBack, ui::kbAltK, ui::kbEnter});  // OK refused, the box answered
    // The digit goes into the counter without a Tab before it, so the refusal has to leave the
    // focus on the field at fault.
    r.Screen.PushText("8");
    r.Keys({ui::kbAltK});
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_TRUE(r.Program.Showed("\"Downloadcounter\" Value not within range 0 to 99"));
    EXPECT_EQ(v.Counter, 8);
}

TEST(FileDescriptionDialog, ClickingALabelFocusesItsControl)
{
    // The dialog, 66 x 13, is centred on the desktop (rows 1 to 23): its
    // labels start at column 8, "Filename" in row 8 and "Description" in row 10.
    Running r;
    Values v{"FOO.ZIP", 3, "text"};
    // The dialog's left edge is (80 - 66) / 2 = 7 and its top row 1 + (23 - 13) / 2 = 6, so column
    // 10 lies inside both labels.
    r.Screen.PushClick({10, 8});
    r.Screen.PushText("NAME.ZIP");
    r.Screen.PushClick({10, 10});
    r.Screen.PushText("new ");
    r.Keys({ui::kbAltK});
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_EQ(v, (Values{"NAME.ZIP", 3, "new text"}));
}

TEST(FileDescriptionDialog, TabAndShiftTabMoveThroughEveryControl)
{
    // From the description on to OK, Cancel, the name, the counter and back
    // to the description; Shift-Tab the other way round.
    FileDescriptionDialog dialog;
    dialog.SetData({"NAME.ZIP", 5, "text"});
    std::vector<ui::View*> order;
    for (int i = 0; i < 5; ++i) {
        ui::Event tab = ui::Event::KeyPress(ui::kbTab);
        dialog.HandleEvent(tab);
        order.push_back(dialog.Current);
    }
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(dynamic_cast<ui::Button*>(order[0])->Command, ui::cmOK);
    EXPECT_EQ(dynamic_cast<ui::Button*>(order[1])->Command, ui::cmCancel);
    EXPECT_EQ(order[2], dialog.Name);
    EXPECT_EQ(order[3], dialog.Counter);
    EXPECT_EQ(order[4], dialog.Description);
    for (int i = 3; i >= 0; --i) {
        ui::Event back = ui::Event::KeyPress(ui::kbShiftTab);
        dialog.HandleEvent(back);
        EXPECT_EQ(dialog.Current, order[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(dialog.Description->Model().Text(), "text");  // no blanks were typed on the way
}

TEST(FileDescriptionDialog, FilledInWithTabAndEnterOnOk)
{
    Running r;
    Values v{"OLD.ZIP", 0, ""};
    r.Keys({ui::kbTab, ui::kbTab, ui::kbTab});  // from the description past OK and Cancel to the name
    r.Screen.PushText("NEW.ZIP");
    r.Keys({ui::kbTab});
    r.Screen.PushText("12");
    r.Keys({ui::kbTab});
    r.Screen.PushText("A new file");
    r.Keys({ui::kbTab, ui::kbEnter});  // on to OK, and Enter presses it
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_EQ(v, (Values{"NEW.ZIP", 12, "A new file"}));
}

TEST(FileDescriptionDialog, CancellingChangedValuesAsksFirst)
{
    // Escape, the Cancel button and the close icon all ask once a value was
    // changed: No goes back to the dialog as it was (a "!" typed then lands
    // where the cursor was), Yes drops the changes. Unchanged, or changed
    // back, the dialog closes at once.
    struct Case {
        const char* Name;
        std::function<void(Running&)> Change;
        std::uint16_t Cancel;  // the Escape key, or a command
        bool Asks;
        Values KeptOnNo;
    };
    auto typed = [](Running& r) { r.Screen.PushText("x"); };
    const Case cases[] = {
        {"nothing changed", [](Running&) {}, ui::kbEsc, false, {}},
        {"typed and taken back",
         [](Running& r) { r.Screen.PushText("x"), r.Keys({ui::kbBack}); },
         ui::kbEsc,
         false,
         {}},
        {"the description, Escape", typed, ui::kbEsc, true, {"FOO.ZIP", 3, "textx!"}},
        {"the description, Cancel", typed, ui::cmCancel, true, {"FOO.ZIP", 3, "textx!"}},
        {"the description, close icon", typed, ui::cmClose, true, {"FOO.ZIP", 3, "textx!"}},
        {"the name",
         [](Running& r) {
             r.Keys({ui::kbShiftTab, ui::kbShiftTab, ui::kbEnd}), r.Screen.PushText("X");
         },
         ui::kbEsc,
         true,
         {"FOO.ZIPX!", 3, "text"}},
        {"the counter",
         [](Running& r) { r.Keys({ui::kbShiftTab}), r.Screen.PushText("9"); },
         ui::kbEsc,
         true,
         {"FOO.ZIP", 9, "text"}},
    };
    for (const Case& c : cases) {
        for (const bool discard : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (discard ? ", Yes" : ", No"));
            Running r;
            Values v{"FOO.ZIP", 3, "text"};
            r.Keys({ui::kbCtrlPgDn});
            c.Change(r);
            if (c.Cancel == ui::kbEsc)
                r.Keys({c.Cancel});
            else
                r.Screen.PushCommand(c.Cancel);
            if (c.Asks && !discard) {
                r.Screen.PushText("n!");
                r.Keys({ui::kbAltK});
            } else if (c.Asks) {
                r.Screen.PushText("y");
            }
            const Values before = v;
            const std::uint16_t result = r.Run(v);
            EXPECT_EQ(r.Program.Showed("Discard the changes?"), c.Asks);
            EXPECT_EQ(r.Screen.ScriptLeft(), 0u);
            EXPECT_EQ(result, c.Asks && !discard ? ui::cmOK : ui::cmCancel);
            EXPECT_EQ(v, c.Asks && !discard ? c.KeptOnNo : before);
        }
    }
}

TEST(FileDescriptionDialog, ARefusedLineTakesTheCursorSoThatEnterBreaksIt)
{
    // The line typed too long has 229 characters of a list's 223; after
    // the message the cursor waits before the first word that does not fit,
    // so Enter breaks the line there and OK passes.
    std::string words;
    while (words.size() < 229)
        words += "word ";
    words.resize(229);
    Running r;
    Values v{"FOO.ZIP", 3, "first\r\n"};
    r.Keys({ui::kbCtrlPgDn});
    r.Screen.PushText(words);
    r.Keys({ui::kbAltK, ui::kbEnter, ui::kbEnter, ui::kbAltK});  // refused, message answered, Enter, OK
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_TRUE(r.Program.Showed("Line 2 of the description has 229 characters"));
    const std::size_t cut = words.rfind(' ', 222) + 1;
    EXPECT_EQ(v.Description, "first\r\n" + words.substr(0, cut - 1) + "\r\n" + words.substr(cut));
}

TEST(FileDescriptionDialog, PastesGoIntoTheNameTheCounterAndTheDescription)
{
    // Each field takes a paste as typing would: the name cut at 12 with a
    // note, the counter digits only, the description wrapped when word wrap
    // is on.
    Running r;
    Values v{"FOO.ZIP", 3, ""};
    r.Keys({ui::kbCtrlO});
    r.Screen.PushText("w");  // word wrap on
    std::string paragraph;
    while (paragraph.size() < 120)
        paragraph += "pasted text ";
    r.Paste(paragraph);
    r.Keys({ui::kbShiftTab});
    r.Paste("42\n");
    r.Keys({ui::kbShiftTab});
    r.Paste("A_VERY_LONG_NAME.ZIP");
    r.Keys({ui::kbEnter, ui::kbAltK});  // the note answered, then OK
    EXPECT_EQ(r.Run(v), ui::cmOK);
    // The box stands over the dialog: its two rows are read one by one.
    EXPECT_TRUE(r.Program.Showed("12 of the 20 pasted characters went"));
    EXPECT_TRUE(r.Program.Showed("in: the field holds 12 characters."));
    EXPECT_EQ(v.Name, "A_VERY_LONG_");
    EXPECT_EQ(v.Counter, 42);
    EXPECT_NE(v.Description.find("\r\n"), std::string::npos);
    for (std::size_t start = 0, end = 0; start < v.Description.size(); start = end + 2) {
        end = std::min(v.Description.find('\r', start), v.Description.size());
        EXPECT_LE(end - start, 46u);
    }
}

TEST(FileDescriptionDialog, TheUndoRecordGivingWayIsNotedBelowTheDescription)
{
    // A full description, ten characters deleted: typing goes in at once,
    // and the note line says that the deletion can no longer be undone; the
    // next key that is not typing takes the note away.
    FileDescriptionDialog dialog;
    dialog.SetData({"FOO.ZIP", 3, std::string(900, 'a') + "\r\n" + std::string(98, 'b')});
    auto key = [&](std::uint16_t code) {
        ui::Event e = ui::Event::KeyPress(code);
        dialog.HandleEvent(e);
    };
    for (int i = 0; i < 10; ++i)
        key(ui::kbDel);
    EXPECT_EQ(dialog.Note->Text, "");
    key('z');
    EXPECT_EQ(dialog.Description->Model().Store().Length(), 991);
    EXPECT_EQ(dialog.Note->Text, "To make room, the text deleted before can no longer be undone.");
    key('z');
    EXPECT_EQ(dialog.Note->Text, "To make room, the text deleted before can no longer be undone.");
    key(ui::kbLeft);
    EXPECT_EQ(dialog.Note->Text, "");
}

}  // namespace
}  // namespace filelist
