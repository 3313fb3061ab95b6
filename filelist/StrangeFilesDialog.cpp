#include "filelist/StrangeFilesDialog.h"

#include <memory>
#include <utility>

#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace filelist {

StrangeFilesList::StrangeFilesList(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, std::vector<std::string> names)
    : ui::ListBox(bounds, 1, vScrollBar)
{
    NewList(std::move(names));
}

std::string StrangeFilesList::GetText(int item, int maxLen)
{
    if (item < 0 || static_cast<std::size_t>(item) >= Items.size() || maxLen <= 0)
        return {};
    std::string text = "  " + Items[static_cast<std::size_t>(item)];
    // The two blanks count towards maxLen: with maxLen 5, "ABC.TXT" comes out as the blanks and
    // "ABC".
    if (static_cast<int>(text.size()) > maxLen)
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

StrangeFilesDialog::StrangeFilesDialog(std::vector<std::string> names)
    : ui::Dialog(ui::Rect(0, 0, 46, 16), "Strange files")
{
    SetOptions(Options() | ui::option::Centered);
    auto& bar = Insert(std::make_unique<ui::ScrollBar>(ui::Rect(43, 2, 44, 12)));
    List = &Insert(std::make_unique<StrangeFilesList>(ui::Rect(3, 2, 43, 12), &bar, std::move(names)));
    Insert(std::make_unique<ui::Button>(ui::Rect(6, 13, 16, 15), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(29, 13, 39, 15), "Cancel", ui::cmCancel, ui::bfNormal));
    List->Select();
}

void ShowStrangeFiles(ui::Program& program, std::vector<std::string> names)
{
    program.ExecuteDialog(std::make_unique<StrangeFilesDialog>(std::move(names)));
}

}  // namespace filelist
