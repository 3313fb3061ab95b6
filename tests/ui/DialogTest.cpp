#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace {

using namespace ui;

// An input line that refuses to let its dialog close while it is empty, and
// counts how often it was asked (the count outlives the dialog).
class RequiredLine : public InputLine {
public:
    RequiredLine(const Rect& r, int maxLen, int& asked) : InputLine(r, maxLen), Asked(asked) {}
    bool Valid(std::uint16_t command) override
    {
        // These two commands pass without being counted, so an empty line blocks neither of them
        // and Asked grows only for commands such as cmOK.
        if (command == cmValid || command == cmReleasedFocus)
            return true;
        ++Asked;
        return !Data.empty();
    }
    int& Asked;
};

// Borrowed pointers into one dialog, which owns the controls. Once the dialog has been handed to
// ExecuteDialog they should no longer be followed.
struct Controls {
    InputLine* Name = nullptr;
    ListBox* List = nullptr;
    InputLine* Note = nullptr;
    Button* Ok = nullptr;
    Button* Cancel = nullptr;
};

// A name line, a list of three items, a note line, OK (default) and Cancel,
// inserted in that order.
void Build(Dialog* d, Controls& c)
{
    c.Name = &d->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 12));
    // The label takes a pointer to its link, so the name line has to be inserted before it. The
    // scroll bar precedes the list for the same reason.
    d->Insert(std::make_unique<Label>(Rect(1, 1, 10, 2), "~N~ame", c.Name));
    auto& bar = d->Insert(std::make_unique<ScrollBar>(Rect(20, 4, 21, 7)));
    c.List = &d->Insert(std::make_unique<ListBox>(Rect(2, 4, 20, 7), 1, &bar));
    c.List->NewList({"one", "two", "three"});
    c.Note = &d->Insert(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 5));
    c.Ok = &d->Insert(std::make_unique<Button>(Rect(22, 2, 32, 4), "O~K~", cmOK, bfDefault));
    c.Cancel = &d->Insert(std::make_unique<Button>(Rect(22, 5, 32, 7), "Cancel", cmCancel, bfNormal));
    // Puts the starting focus on the name line, whatever the insertions did to it. The key scripts
    // count from here: one Tab reaches the list, one Shift+Tab wraps to Cancel.
    c.Name->Select();
}

std::unique_ptr<Dialog> MakeDialog(Controls& c)
{
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "Test");
    Build(d.get(), c);
    return d;
}

// The same dialog with a record of its own: the name (12 characters), the
// list's index and the note (5 characters).
class RecordDialog : public Dialog {
public:
    // The defaulted comparison lets a test check a whole record with one EXPECT_EQ.
    struct Data {
        std::string Name;
        int Item = 0;
        std::string Note;
        bool operator==(const Data&) const = default;
    };
    // The Dialog base and C are both constructed before the body runs, so Build can insert into
    // this object and fill C.
    RecordDialog() : Dialog(Rect(0, 0, 40, 12), "Test") { Build(this, C); }
    Data GetData() const { return {C.Name->Value(), C.List->Value(), C.Note->Value()}; }
    void SetData(const Data& data)
    {
        C.Name->SetValue(data.Name);
        C.List->SetValue(data.Item);
        C.Note->SetValue(data.Note);
    }
    Controls C;
};
// Checked at compile time: the concept accepts a dialog with this record interface and rejects a
// plain Dialog, so a mismatch stops the build instead of failing a test.
static_assert(DataDialog<RecordDialog>);
static_assert(!DataDialog<Dialog>);

TEST(Dialog, EscCancelsAndEnterPressesTheDefaultButton)
{
    struct Case {
        const char* Name;
        std::vector<std::uint16_t> Keys;
        std::uint16_t Expected;
    };
    // The Enter after Escape must have no effect, because the dialog has already ended. Shift+Tab
    // from the name line wraps to Cancel, where Enter presses the focused button instead of the
    // default one; tabbing back to the line makes OK the target again.
    const Case cases[] = {
        {"escape", {kbEsc, kbEnter}, cmCancel},
        {"enter in the input line", {kbEnter}, cmOK},
        {"enter on the focused cancel button", {kbShiftTab, kbEnter}, cmCancel},
        {"enter back in the line after leaving cancel", {kbShiftTab, kbTab, kbEnter}, cmOK},
        {"alt and a button's hot letter", {kbAltK}, cmOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(50, 14);
        Program program(screen);
        for (std::uint16_t k : c.Keys)
            screen.PushKey(k);
        screen.PushCommand(cmNo);  // would end the run if the keys did not
        Controls controls;
        EXPECT_EQ(program.ExecuteDialog(MakeDialog(controls)), c.Expected);
    }
}

TEST(Dialog, TabMovesTheFocusInInsertionOrder)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    Controls c;
    // The dialog is inserted, not executed, so it stays alive and the test can hand it one key at
    // a time.
    auto& d = program.Insert(MakeDialog(c));
    // The label and the scroll bar are passed over, and after Cancel the focus wraps round to the
    // name line and on to the list.
    const std::vector<View*> forwards = {c.List, c.Note, c.Ok, c.Cancel, c.Name, c.List};
    for (View* expected : forwards) {
        Event tab = Event::KeyPress(kbTab);
        d.HandleEvent(tab);
        EXPECT_EQ(d.Current, expected);
        EXPECT_TRUE(expected->Focused());
    }
    Event back = Event::KeyPress(kbShiftTab);
    d.HandleEvent(back);
    EXPECT_EQ(d.Current, c.Name);
}

TEST(Dialog, ItsRecordReachesTheControlsAndComesBackUnlessCancelled)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    // Item 2 is "three"; one step up gives index 1, "two". The note is never visited and must come
    // back as it went in.
    RecordDialog::Data data{"FILE", 2, "ab"};
    // Typing replaces the selected name; the list moves up one.
    screen.PushText("NEW");
    screen.PushKey(kbTab);
    screen.PushKey(kbUp);
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(std::make_unique<RecordDialog>(), data), cmOK);
    EXPECT_EQ(data, (RecordDialog::Data{"NEW", 1, "ab"}));

    // Values longer than the fields come back cut; Escape gives back nothing.
    RecordDialog::Data longer{"ABCDEFGHIJKLMNOP", 9, "notelong"};
    // The 16 letter name is cut to 12, index 9 falls back to the last item, 2, and the 8 letter
    // note is cut to 5.
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(std::make_unique<RecordDialog>(), longer), cmOK);
    EXPECT_EQ(longer, (RecordDialog::Data{"ABCDEFGHIJKL", 2, "notel"}));
    RecordDialog::Data kept{"KEEP", 0, ""};
    // The typed letter changes the control, so an unchanged record shows that cancelling skips the
    // copy back.
    screen.PushText("X");
    screen.PushKey(kbEsc);
    EXPECT_EQ(program.ExecuteDialog(std::make_unique<RecordDialog>(), kept), cmCancel);
    EXPECT_EQ(kept, (RecordDialog::Data{"KEEP", 0, ""}));
}

TEST(Dialog, AControlCanKeepTheDialogOpenExceptOnCancel)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "Required");
    int asked = 0;
    auto& line = d->Insert(std::make_unique<RequiredLine>(Rect(2, 2, 20, 3), 10, asked));
    d->Insert(std::make_unique<Button>(Rect(22, 2, 32, 4), "O~K~", cmOK, bfDefault));
    line.Select();
    screen.PushKey(kbEnter);  // refused: the line is empty
    screen.PushText("x");
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(std::move(d)), cmOK);
    // One call for the Enter refused on the empty line and one for the Enter accepted after "x"
    // was typed.
    EXPECT_EQ(asked, 2);

    asked = 0;
    auto again = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "Required");
    again->Insert(std::make_unique<RequiredLine>(Rect(2, 2, 20, 3), 10, asked));
    screen.PushKey(kbEsc);
    // Stays unused if Escape closes the dialog. Were Escape refused, this command would ask the
    // empty line and the count would no longer be 0.
    screen.PushCommand(cmOK);
    EXPECT_EQ(program.ExecuteDialog(std::move(again)), cmCancel);
    EXPECT_EQ(asked, 0);
}

TEST(Dialog, IsGreyAndCentredWhenAsked)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    auto d = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "Grey");
    d->SetOptions(d->Options() | option::Centered);
    auto& dialog = program.Insert(std::move(d));
    program.Flush();
    EXPECT_EQ(dialog.Origin(), (Point{15, 4}));
    EXPECT_EQ(screen.AttrAt(17, 6) & 0xF0, 0x70);  // light grey inside
    EXPECT_NE(screen.RowText(4, 15, 20).find("Grey"), std::string::npos);
}

}  // namespace
