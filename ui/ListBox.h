#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/ListViewer.h"

namespace ui {

// A list viewer over a list of texts that it owns. Its dialog exchanges the
// focused index through Value and SetValue.
class ListBox : public ListViewer {
public:
    ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar);

    // Replaces the items and focuses the first one.
    void NewList(std::vector<std::string> items);
    std::string GetText(int item, int maxLen) override;

    // The focused index, -1 when the list is empty.
    int Value() const { return Focused; }
    // Focuses the item (an index beyond the end focuses the last one).
    void SetValue(int item);

    std::vector<std::string> Items;
};

}  // namespace ui
