#include "filelist/EditCommentDialog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/Program.h"

namespace filelist {

EditCommentDialog::EditCommentDialog() : ui::Dialog(ui::Rect(0, 0, 52, 8), "Edit comment")
{
    Options |= ui::option::Centered;
    Comment = &Insert(std::make_unique<ui::InputLine>(ui::Rect(2, 3, 50, 4), CommentLength));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 2, 10, 3), "Comment:", Comment));
    Insert(std::make_unique<ui::Button>(ui::Rect(11, 5, 21, 7), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(30, 5, 40, 7), "Cancel", ui::cmCancel, ui::bfNormal));
    Comment->Select();
}

std::uint16_t RunEditCommentDialog(ui::Program& program, std::string& text)
{
    // The input line's record: a length byte and the characters.
    std::array<unsigned char, CommentLength + 1> record{};
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(CommentLength));
    record[0] = static_cast<unsigned char>(length);
    std::memcpy(record.data() + 1, text.data(), length);
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<EditCommentDialog>(), record.data());
    if (result == ui::cmOK)
        text.assign(reinterpret_cast<const char*>(record.data() + 1), std::min<std::size_t>(record[0], CommentLength));
    return result;
}

}  // namespace filelist
