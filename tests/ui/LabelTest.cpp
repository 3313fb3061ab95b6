/*
 * Checks that a caption hands the focus to its linked input line and changes colour while that
 * line has it. Each test builds the same small box, where an OK button holds the focus at first so
 * that a move to the line can be seen. Events go directly to the box and no modal loop runs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/DialogTestSupport.h"
#include "ui/Button.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;
using uitest::ControlBox;

struct LabelledBox {
    ControlBox* Box = nullptr;
    InputLine* Line = nullptr;
    Label* Caption = nullptr;
    Button* Ok = nullptr;
};

// "~N~ame" at 0,0 captions the line at 10,0; an OK button below has the focus.
LabelledBox MakeBox(Program& program)
{
    LabelledBox b;
    b.Box = &program.Insert(std::make_unique<ControlBox>(Rect(0, 0, 30, 4)));
    b.Line = &b.Box->Insert(std::make_unique<InputLine>(Rect(10, 0, 20, 1), 8));
    // The label stores the line as its link, so the line has to exist first.
    b.Caption = &b.Box->Insert(std::make_unique<Label>(Rect(0, 0, 9, 1), "~N~ame", b.Line));
    b.Ok = &b.Box->Insert(std::make_unique<Button>(Rect(0, 2, 10, 4), "O~K~", cmOK, bfDefault));
    return b;
}

TEST(Label, HotLetterAndClickFocusTheLink)
{
    struct Case {
        const char* Name;
        Event Sent;
    };
    const Case cases[] = {
        {"alt and the hot letter", Event::KeyPress(kbAltN)},
        {"the plain hot letter while a button has the focus", Event::KeyPress(0x316E)},
        {"a click on the label", Event::MouseAt(EventKind::MouseDown, {3, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(30, 4);
        Program program(screen);
        LabelledBox b = MakeBox(program);
        // Guards the check below, which would prove nothing if the line had the focus from the
        // start.
        ASSERT_TRUE(b.Ok->Focused());
        // HandleEvent takes a modifiable event and the table is const, so a copy is sent.
        Event e = c.Sent;
        b.Box->HandleEvent(e);
        EXPECT_TRUE(b.Line->Focused());
    }
}

TEST(Label, LightsUpWhileItsLinkIsFocused)
{
    MemoryScreen screen(30, 4);
    Program program(screen);
    LabelledBox b = MakeBox(program);
    program.Flush();
    EXPECT_EQ(screen.RowText(0, 0, 9), " Name    ");
    EXPECT_EQ(screen.AttrAt(1, 0), 0x7E);  // hot letter
    EXPECT_EQ(screen.AttrAt(2, 0), 0x70);
    b.Line->Select();
    // The colour is read from the screen, so every change of focus needs a flush before it can be
    // checked.
    program.Flush();
    EXPECT_EQ(screen.AttrAt(2, 0), 0x7F);
    b.Ok->Select();
    program.Flush();
    EXPECT_EQ(screen.AttrAt(2, 0), 0x70);
}

}  // namespace
