#include "filelist/OpenFileListDialog.h"

#include <algorithm>
#include <memory>

#include "areas/AreaList.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace filelist {

AreaListBox::AreaListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, const areas::AreaList& areas)
    : ui::ListBox(bounds, 1, vScrollBar), Areas(areas)
{
    SetRange(static_cast<int>(Areas.Count()));
}

std::string AreaListBox::GetText(int item, int maxLen)
{
    if (item < 0 || static_cast<std::size_t>(item) >= Areas.Count() || maxLen <= 0)
        return {};
    std::string text = "  " + Areas.At(static_cast<std::size_t>(item)).Name;
    // The limit covers the two blanks as well: maxLen 5 shows three letters of the name.
    if (static_cast<int>(text.size()) > maxLen)
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

void AreaListBox::SelectItem(int item)
{
    // A double click (or Space) on an area opens it, as OK does.
    ui::ListBox::SelectItem(item);
    PutEvent(ui::Event::CommandEvent(ui::cmOK));
}

std::optional<int> RunOpenFileListDialog(ui::Program& program, areas::AreaList& areas, const std::string& title)
{
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, 46, 16), title);
    dialog->SetOptions(dialog->Options() | ui::option::Centered);
    auto& bar = dialog->Insert(std::make_unique<ui::ScrollBar>(ui::Rect(43, 2, 44, 12)));
    auto& list = dialog->Insert(std::make_unique<AreaListBox>(ui::Rect(3, 2, 43, 12), &bar, areas));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(6, 13, 16, 15), "O~K~", ui::cmOK, ui::bfDefault));
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(29, 13, 39, 15), "Cancel", ui::cmCancel, ui::bfNormal));
    list.Select();

    // The list focuses the last area chosen.
    int index =
        areas.IsEmpty()
            ? 0
            : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(areas.LastArea()), areas.Count() - 1));
    const std::uint16_t result = program.ExecuteDialog(
        std::move(dialog), [&] { list.SetValue(index); }, [&] { index = list.Value(); });
    if (result != ui::cmOK || areas.IsEmpty() || index < 0 || static_cast<std::size_t>(index) >= areas.Count())
        return std::nullopt;
    areas.SetLastArea(index);
    return index;
}

}  // namespace filelist
