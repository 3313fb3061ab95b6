#include "archiveview/ArchiveMessages.h"

#include <algorithm>

#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace archiveview {

std::uint16_t ShowWholeText(ui::Program& program, const std::string& text, std::uint16_t options)
{
    constexpr int Width = 64;  // the text takes the box's width less 5
    const ui::Point room = program.DialogOwner().Size();
    const int width = std::min(Width, room.X);
    const int rows = static_cast<int>(ui::WrapText(text, width - 5, room.Y).size());
    const int height = std::min(rows + 5, room.Y);
    const int left = (room.X - width) / 2;
    const int top = (room.Y - height) / 2;
    return ui::AskIn(program, ui::Rect(left, top, left + width, top + height), text, options,
                     ui::MessageLayout::AsWritten);
}

void ShowArchiveWarning(ui::Program& program, const std::string& text)
{
    // The standard box has four rows of 35 columns.
    if (ui::WrapText(text, 35, 5).size() <= 4)
        ui::ShowWarning(program, text);
    else
        ShowWholeText(program, text, ui::mfWarning | ui::mfOKButton);
}

}  // namespace archiveview
