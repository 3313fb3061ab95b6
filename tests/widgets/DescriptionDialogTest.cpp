#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/NumericInputLine.h"

namespace widgets {
namespace {

// The file description dialog as its owner builds it, run modally on a
// scripted screen: the editor and the counter field inside a real dialog.
class DescriptionDialog : public ::testing::Test {
protected:
    DescriptionDialog() : Screen(80, 25), App(Screen)
    {
        App.MilliClock = [] { return std::uint64_t{0}; };
    }

    std::uint16_t Run(const std::string& description, std::int32_t counter)
    {
        auto dialog = std::make_unique<ui::Dialog>(ui::Rect(7, 6, 73, 19), "File description");
        // Insert returns a reference to the view, and the dialog keeps ownership. The order of
        // insertion sets the order in which Tab and Shift+Tab visit the fields.
        auto& name = dialog->Insert(std::make_unique<ui::InputLine>(ui::Rect(18, 2, 32, 3), 12));
        dialog->Insert(std::make_unique<ui::Label>(ui::Rect(1, 2, 10, 3), "Filename", &name));
        // The callback collects the field's complaints in Reports, where a test can count and read
        // them.
        auto& count = dialog->Insert(std::make_unique<NumericInputLine>(
            ui::Rect(18, 3, 22, 4), 2, 0, 99, 0, [this](const std::string& m) { Reports.push_back(m); }));
        dialog->Insert(std::make_unique<ui::Label>(ui::Rect(1, 3, 17, 4), "Downloadcounter", &count));
        auto& editor = dialog->Insert(std::make_unique<DescriptionEditor>(ui::Rect(18, 4, 64, 9), 1000));
        // Equal to the editor's width, 64 - 18 = 46 columns.
        editor.Model().Format.RightMargin = 46;
        dialog->Insert(std::make_unique<ui::Label>(ui::Rect(1, 4, 13, 5), "Description", &editor));
        dialog->Insert(std::make_unique<ui::Button>(ui::Rect(13, 10, 23, 12), "O~K~", ui::cmOK, ui::bfDefault));
        dialog->Insert(std::make_unique<ui::Button>(ui::Rect(37, 10, 47, 12), "Cancel", ui::cmCancel, ui::bfNormal));
        // Puts the focus in the editor once all views are in place; the scripts count on their
        // first key arriving there.
        editor.Select();
        Editor = &editor;

        // The values travel in and, unless cancelled, back out.
        Name = "A.ZIP";
        Count = counter;
        Text = description;
        // The dialog is moved away here, but the references to its fields stay valid for the
        // callbacks, since the views themselves do not move. On cancel the reading callback is not
        // run, so Text and Count keep the values set above.
        return App.ExecuteDialog(
            std::move(dialog),
            [&] {
                name.SetValue(Name);
                count.SetNumber(Count);
                editor.SetValue(Text);
            },
            [&] {
                Name = name.Value();
                Count = count.Number();
                Text = editor.Value();
            });
    }
    std::string Description() const { return Text; }
    std::int32_t Counter() const { return Count; }

    ui::MemoryScreen Screen;
    ui::Program App;
    DescriptionEditor* Editor = nullptr;
    std::string Name;
    std::int32_t Count = 0;
    std::string Text;
    std::vector<std::string> Reports;
};

TEST_F(DescriptionDialog, EnterBreaksTheLineAndTabLeavesTheEditor)
{
    Screen.PushKey(ui::kbCtrlPgDn);
    Screen.PushKey(ui::kbEnter);  // a line break, not the OK button
    Screen.PushText("More");
    Screen.PushKey(ui::kbTab);  // on to the OK button
    Screen.PushKey(ui::kbEnter);
    EXPECT_EQ(Run("Old text", 5), ui::cmOK);
    EXPECT_EQ(Description(), "Old text\r\nMore");
    EXPECT_EQ(Counter(), 5);
}

TEST_F(DescriptionDialog, EscapeInTheEditorCancels)
{
    // The typed letters do change the editor, so getting "Old" back proves that the edit was
    // dropped.
    Screen.PushText("xyz");
    Screen.PushKey(ui::kbEsc);
    EXPECT_EQ(Run("Old", 5), ui::cmCancel);
    EXPECT_EQ(Description(), "Old");
}

TEST_F(DescriptionDialog, AFullDescriptionComesBackWhole)
{
    const std::string full(1000, 'd');
    Screen.PushText("e");  // no room: refused
    Screen.PushKey(ui::kbTab);
    Screen.PushKey(ui::kbEnter);
    EXPECT_EQ(Run(full, 0), ui::cmOK);
    EXPECT_EQ(Description(), full);
}

TEST_F(DescriptionDialog, AnEmptyCounterKeepsTheDialogOpen)
{
    Screen.PushKey(ui::kbShiftTab);  // back to the counter (the label is not selectable)
    Screen.PushKey(ui::kbBack);
    Screen.PushKey(ui::kbBack);
    Screen.PushKey(ui::kbCtrlEnter);  // nothing
    Screen.PushCommand(ui::cmOK);     // refused: the counter is empty
    Screen.PushText("7");
    Screen.PushCommand(ui::cmOK);
    EXPECT_EQ(Run("Text", 42), ui::cmOK);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], "\"Downloadcounter\"\r\nValue not within range 0 to 99");
    EXPECT_EQ(Counter(), 7);
}

}  // namespace
}  // namespace widgets
