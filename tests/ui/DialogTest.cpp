#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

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
        if (command == cmValid || command == cmReleasedFocus)
            return true;
        ++Asked;
        return !Data.empty();
    }
    int& Asked;
};

struct Controls {
    InputLine* Name = nullptr;
    ListBox* List = nullptr;
    InputLine* Note = nullptr;
    Button* Ok = nullptr;
    Button* Cancel = nullptr;
};

// A name line, a list of three items, a note line, OK (default) and Cancel,
// inserted in that order.
std::unique_ptr<Dialog> MakeDialog(Controls& c)
{
    auto d = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "Test");
    c.Name = &d->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 12));
    d->Insert(std::make_unique<Label>(Rect(1, 1, 10, 2), "~N~ame", c.Name));
    auto& bar = d->Insert(std::make_unique<ScrollBar>(Rect(20, 4, 21, 7)));
    c.List = &d->Insert(std::make_unique<ListBox>(Rect(2, 4, 20, 7), 1, &bar));
    c.List->NewList({"one", "two", "three"});
    c.Note = &d->Insert(std::make_unique<InputLine>(Rect(2, 8, 20, 9), 5));
    c.Ok = &d->Insert(std::make_unique<Button>(Rect(22, 2, 32, 4), "O~K~", cmOK, bfDefault));
    c.Cancel = &d->Insert(std::make_unique<Button>(Rect(22, 5, 32, 7), "Cancel", cmCancel, bfNormal));
    c.Name->Select();
    return d;
}

// The dialog's record: the name (a length byte and 12 characters), the
// list's index (16 bits) and the note (a length byte and 5 characters).
constexpr std::size_t NameAt = 0, ItemAt = 13, NoteAt = 15, RecordSize = 21;

TEST(Dialog, EscCancelsAndEnterPressesTheDefaultButton)
{
    struct Case {
        const char* name;
        std::vector<std::uint16_t> keys;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"escape", {kbEsc, kbEnter}, cmCancel},
        {"enter in the input line", {kbEnter}, cmOK},
        {"enter on the focused cancel button", {kbShiftTab, kbEnter}, cmCancel},
        {"enter back in the line after leaving cancel", {kbShiftTab, kbTab, kbEnter}, cmOK},
        {"alt and a button's hot letter", {kbAltK}, cmOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryScreen screen(50, 14);
        Program program(screen);
        for (std::uint16_t k : c.keys)
            screen.PushKey(k);
        screen.PushCommand(cmNo);  // would end the run if the keys did not
        Controls controls;
        EXPECT_EQ(program.ExecuteDialog(MakeDialog(controls)), c.expected);
    }
}

TEST(Dialog, TabMovesTheFocusInInsertionOrder)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    Controls c;
    auto& d = program.Insert(MakeDialog(c));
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

TEST(Dialog, DataRecordGoesToTheControlsInInsertionOrder)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    std::array<unsigned char, RecordSize> record{};
    record[NameAt] = 4;
    std::memcpy(&record[NameAt + 1], "FILE", 4);
    const std::uint16_t item = 2;
    std::memcpy(&record[ItemAt], &item, sizeof item);
    record[NoteAt] = 2;
    std::memcpy(&record[NoteAt + 1], "ab", 2);
    Controls c;
    auto dialog = MakeDialog(c);
    ASSERT_EQ(dialog->DataSize(), RecordSize);
    // Typing replaces the selected name; the list moves up one.
    screen.PushText("NEW");
    screen.PushKey(kbTab);
    screen.PushKey(kbUp);
    screen.PushKey(kbEnter);
    EXPECT_EQ(program.ExecuteDialog(std::move(dialog), record.data()), cmOK);
    EXPECT_EQ(record[NameAt], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[NameAt + 1]), 3), "NEW");
    EXPECT_EQ(record[NameAt + 4], 0);
    std::uint16_t focused = 0;
    std::memcpy(&focused, &record[ItemAt], sizeof focused);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record[NoteAt + 1]), record[NoteAt]), "ab");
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
    EXPECT_EQ(asked, 2);

    asked = 0;
    auto again = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "Required");
    again->Insert(std::make_unique<RequiredLine>(Rect(2, 2, 20, 3), 10, asked));
    screen.PushKey(kbEsc);
    screen.PushCommand(cmOK);
    EXPECT_EQ(program.ExecuteDialog(std::move(again)), cmCancel);
    EXPECT_EQ(asked, 0);
}

TEST(Dialog, IsGreyAndCentredWhenAsked)
{
    MemoryScreen screen(50, 14);
    Program program(screen);
    auto d = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "Grey");
    d->Options |= option::Centered;
    auto& dialog = program.Insert(std::move(d));
    program.Flush();
    EXPECT_EQ(dialog.Origin, (Point{15, 4}));
    EXPECT_EQ(screen.AttrAt(17, 6) & 0xF0, 0x70);  // light grey inside
    EXPECT_NE(screen.RowText(4, 15, 20).find("Grey"), std::string::npos);
}

}  // namespace
