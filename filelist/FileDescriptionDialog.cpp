#include "filelist/FileDescriptionDialog.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/NumericInputLine.h"

namespace filelist {

namespace {

constexpr int RightMargin = 46;

}  // namespace

FileDescriptionDialog::FileDescriptionDialog() : ui::Dialog(ui::Rect(0, 0, 66, 13), "File description")
{
    Options |= ui::option::Centered;
    Name = &Insert(std::make_unique<ui::InputLine>(ui::Rect(18, 2, 32, 3), static_cast<int>(DescriptionNameLength)));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 2, 10, 3), "Filename", Name));
    Counter = &Insert(std::make_unique<widgets::NumericInputLine>(ui::Rect(18, 3, 22, 4), 2, 0, 99, 0,
                                                                  [this](const std::string& message) {
                                                                      ShowRangeError(message);
                                                                  }));
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 3, 17, 4), "Downloadcounter", Counter));
    Description = &Insert(
        std::make_unique<widgets::DescriptionEditor>(ui::Rect(18, 4, 64, 9), static_cast<int>(DescriptionBufferSize)));
    Description->Model().RightMargin = RightMargin;
    Insert(std::make_unique<ui::Label>(ui::Rect(1, 4, 13, 5), "Description", Description));
    Insert(std::make_unique<ui::Button>(ui::Rect(13, 10, 23, 12), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(37, 10, 47, 12), "Cancel", ui::cmCancel, ui::bfNormal));
    // The dialog opens in the editor: three steps forward from the last
    // button, past the name and the counter. Stepping would ask the still
    // empty counter to let the focus go, which it refuses, so the editor is
    // selected directly.
    Description->Select();
}

void FileDescriptionDialog::ShowRangeError(const std::string& message)
{
    ui::ShowError(GetProgram(), message, ui::MessageLayout::AsWritten);
}

FileDescriptionDialog::Data FileDescriptionDialog::GetData() const
{
    return {Name->Value(), Counter->Number(), Description->Value()};
}

void FileDescriptionDialog::SetData(const Data& data)
{
    Name->SetValue(data.Name);
    Counter->SetNumber(data.Counter);
    Description->SetValue(std::string_view(data.Description).substr(0, DescriptionBufferSize));
}

std::uint16_t RunFileDescriptionDialog(ui::Program& program, std::string& name, std::uint8_t& counter,
                                       std::string& description)
{
    FileDescriptionDialog::Data data{name, counter, description};
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<FileDescriptionDialog>(), data);
    if (result != ui::cmOK)
        return ui::cmCancel;
    name = data.Name.substr(0, DescriptionNameLength);
    counter = static_cast<std::uint8_t>(std::clamp<std::int32_t>(data.Counter, 0, 99));
    description = data.Description.substr(0, DescriptionBufferSize);
    return ui::cmOK;
}

}  // namespace filelist
