/*
 * Supplies ListViewer with texts from a vector it owns, while focus and scrolling stay with the
 * base class.
 */
#include "ui/ListBox.h"

#include <cstdint>
#include <cstring>

namespace ui {

ListBox::ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar)
    : ListViewer(bounds, numCols, nullptr, vScrollBar)
{
    SetRange(0);
}

void ListBox::NewList(std::vector<std::string> items)
{
    Items = std::move(items);
    TopItem = 0;
    // Reset before SetRange, which would otherwise keep an old focus that still fits the new
    // range.
    Focused = 0;
    SetRange(static_cast<int>(Items.size()));
    if (Range > 0)
        FocusItem(0);
    DrawView();
}

std::string ListBox::GetText(int item, int maxLen)
{
    if (item < 0 || item >= static_cast<int>(Items.size()) || maxLen <= 0)
        return {};
    return Items[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(maxLen));
}

void ListBox::SetValue(int item)
{
    FocusItemNum(item);
}

}  // namespace ui
