#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ui/ListViewer.h"

namespace ui {

// A list viewer over a list of texts that it owns. Its data record is the
// focused index as 16 bits.
class ListBox : public ListViewer {
public:
    ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar);

    // Replaces the items and focuses the first one.
    void NewList(std::vector<std::string> items);
    std::string GetText(int item, int maxLen) override;

    std::size_t DataSize() override;
    void GetData(void* record) override;
    void SetData(const void* record) override;

    std::vector<std::string> Items;
};

}  // namespace ui
