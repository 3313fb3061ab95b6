#include "filelist/InsertModeDialog.h"

#include <memory>

#include "filelist/DiscardQuestion.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace filelist {

InsertModeDialog::InsertModeDialog() : ui::Dialog(ui::Rect(0, 0, 49, 7), "Dialog Design")
{
    SetOptions(Options() | ui::option::Centered);
    Insert(std::make_unique<ui::StaticText>(ui::Rect(4, 2, 45, 3),
                                            "\x03"
                                            "Insert as file-description or as comment?"));
    auto& description = Insert(std::make_unique<ui::Button>(ui::Rect(6, 4, 16, 6), "~D~esc", ui::cmYes, ui::bfDefault));
    auto comment = std::make_unique<ui::Button>(ui::Rect(19, 4, 30, 6), "~C~omment", ui::cmNo, ui::bfNormal);
    comment->SetOptions(comment->Options() | ui::option::CenterX);
    Insert(std::move(comment));
    Insert(std::make_unique<ui::Button>(ui::Rect(32, 4, 42, 6), "Cancel", ui::cmCancel, ui::bfNormal));
    description.Select();
}

bool InsertModeDialog::Valid(std::uint16_t command)
{
    if (command == ui::cmCancel && !ConfirmDiscard(*this))
        return false;
    return ui::Dialog::Valid(command);
}

std::uint16_t RunInsertModeDialog(ui::Program& program)
{
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<InsertModeDialog>());
    // Folds whatever else ended the dialog into cmCancel, so callers need to tell just three
    // results apart.
    return result == ui::cmYes || result == ui::cmNo ? result : ui::cmCancel;
}

}  // namespace filelist
