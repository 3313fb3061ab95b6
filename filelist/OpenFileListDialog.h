#pragma once

#include <optional>
#include <string>

#include "ui/ListBox.h"

namespace ui {
class Program;
}

namespace areas {
class AreaList;
}

namespace filelist {

// The list of the Open filelist dialog: one row per area, the name behind
// two blanks.
class AreaListBox : public ui::ListBox {
public:
    AreaListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, const areas::AreaList& areas);
    std::string GetText(int item, int maxLen) override;
    void SelectItem(int item) override;

private:
    const areas::AreaList& Areas;
};

// Runs the Open filelist dialog on the area list; gives the chosen area's
// index (remembered as the last area), or nothing on Cancel or when the list
// is empty. The same chooser picks the area lines move to, under its own
// title.
constexpr const char* OpenFileListTitle = "Open filelist";
constexpr const char* MoveToAreaTitle = "Move to area";
std::optional<int> RunOpenFileListDialog(ui::Program& program, areas::AreaList& areas,
                                         const std::string& title = OpenFileListTitle);

}  // namespace filelist
