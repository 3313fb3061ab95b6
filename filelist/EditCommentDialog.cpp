#include "filelist/EditCommentDialog.h"

#include <memory>

#include "filelist/DiscardQuestion.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/Program.h"

namespace filelist {

EditCommentDialog::EditCommentDialog() : ui::Dialog(ui::Rect(0, 0, 52, 8), "Edit comment")
{
    SetOptions(Options() | ui::option::Centered);
    Comment = &Insert(std::make_unique<ui::InputLine>(ui::Rect(2, 3, 50, 4), CommentLength));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 2, 10, 3), "Comment:", Comment));
    Insert(std::make_unique<ui::Button>(ui::Rect(11, 5, 21, 7), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(30, 5, 40, 7), "Cancel", ui::cmCancel, ui::bfNormal));
    Comment->Select();
}

EditCommentDialog::Data EditCommentDialog::GetData() const
{
    return {Comment->Value()};
}

void EditCommentDialog::SetData(const Data& data)
{
    Comment->SetValue(data.Text);
    Loaded = Comment->Data;
}

bool EditCommentDialog::Valid(std::uint16_t command)
{
    if (command == ui::cmCancel && Comment->Data != Loaded && !ConfirmDiscard(*this))
        return false;
    return ui::Dialog::Valid(command);
}

std::uint16_t RunEditCommentDialog(ui::Program& program, std::string& text)
{
    // A working copy, so that Cancel leaves the caller's text alone.
    EditCommentDialog::Data data{text};
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<EditCommentDialog>(), data);
    if (result == ui::cmOK)
        text = data.Text;
    return result;
}

}  // namespace filelist
