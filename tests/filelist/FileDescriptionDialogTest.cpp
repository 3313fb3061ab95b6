#include "filelist/FileDescriptionDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/filelist/DialogScript.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "widgets/DescriptionEditor.h"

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
    r.Keys({ui::kbTab, ui::kbTab, ui::kbCtrlTab, ui::kbEnter});  // name, counter, editor, OK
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
    r.Screen.PushClick({10, 8});
    r.Screen.PushText("NAME.ZIP");
    r.Screen.PushClick({10, 10});
    r.Screen.PushText("new ");
    r.Keys({ui::kbAltK});
    EXPECT_EQ(r.Run(v), ui::cmOK);
    EXPECT_EQ(v, (Values{"NAME.ZIP", 3, "new text"}));
}

}  // namespace
}  // namespace filelist
