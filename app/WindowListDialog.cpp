#include "app/WindowListDialog.h"

#include <memory>

#include "filelist/ListTarget.h"
#include "filelist/WindowNumberSet.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace app {

WindowListBox::WindowListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar,
                             const std::vector<WindowListItem>& windows)
    : ui::ListBox(bounds, 1, vScrollBar), Windows(windows)
{
    // The range is taken once, here, while GetText reads the same vector later, so the vector must
    // not change while the box exists.
    SetRange(static_cast<int>(Windows.size()));
}

std::string WindowListBox::GetText(int item, int maxLen)
{
    // The sign tests matter because both values are cast to an unsigned type below.
    if (item < 0 || static_cast<std::size_t>(item) >= Windows.size() || maxLen <= 0)
        return {};
    std::string text = "  " + Windows[static_cast<std::size_t>(item)].Title;
    // The two leading blanks count towards the width: "LIST1" with maxLen 5 gives "  LIS".
    if (text.size() > static_cast<std::size_t>(maxLen))
        text.resize(static_cast<std::size_t>(maxLen));
    return text;
}

WindowListDialog::WindowListDialog(const std::vector<WindowListItem>& windows)
    : ui::Dialog(ui::Rect(0, 0, 46, 16), "Window List")
{
    SetOptions(Options() | ui::option::CenterX | ui::option::CenterY);
    auto& bar = Insert(std::make_unique<ui::ScrollBar>(ui::Rect(43, 2, 44, 12)));
    List = &Insert(std::make_unique<WindowListBox>(ui::Rect(3, 2, 43, 12), &bar, windows));
    Insert(std::make_unique<ui::Button>(ui::Rect(6, 13, 16, 15), "O~K~", ui::cmOK, ui::bfDefault));
    Insert(std::make_unique<ui::Button>(ui::Rect(29, 13, 39, 15), "Cancel", ui::cmCancel, ui::bfNormal));
    List->Select();
}

WindowListDialog::Data WindowListDialog::GetData() const
{
    return {List->Value()};
}

void WindowListDialog::SetData(const Data& data)
{
    List->SetValue(data.Focused);
}

std::vector<WindowListItem> CollectWindowList(const filelist::WindowNumberSet& numbers)
{
    std::vector<WindowListItem> items;
    for (int n = 0; n <= filelist::WindowNumberSet::Last; ++n)
        if (const filelist::ListTarget* window = numbers.WindowAt(n))
            items.push_back({window->ListTitle(), static_cast<std::uint8_t>(n)});
    return items;
}

std::optional<std::uint8_t> RunWindowListDialog(ui::Program& program, const filelist::WindowNumberSet& numbers)
{
    const std::vector<WindowListItem> items = CollectWindowList(numbers);
    WindowListDialog::Data data;
    const std::uint16_t result = program.ExecuteDialog(std::make_unique<WindowListDialog>(items), data);
    if (result != ui::cmOK || data.Focused < 0 || static_cast<std::size_t>(data.Focused) >= items.size())
        return std::nullopt;
    const std::uint8_t number = items[static_cast<std::size_t>(data.Focused)].Number;
    if (filelist::ListTarget* window = numbers.WindowAt(number))
        window->BringToFront();
    return number;
}

}  // namespace app
