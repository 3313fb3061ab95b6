#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/ListBox.h"

namespace filelist {
class WindowNumberSet;
}
namespace ui {
class Program;
class ScrollBar;
}  // namespace ui

namespace app {

// One row of the Window List: an open list window's title and number.
struct WindowListItem {
    std::string Title;
    std::uint8_t Number = 0;
    bool operator==(const WindowListItem&) const = default;
};

// The Window List's list: each row is two blanks and a window's title. The
// items belong to whoever runs the dialog and outlive it.
class WindowListBox : public ui::ListBox {
public:
    WindowListBox(const ui::Rect& bounds, ui::ScrollBar* vScrollBar, const std::vector<WindowListItem>& windows);

    std::string GetText(int item, int maxLen) override;

private:
    const std::vector<WindowListItem>& Windows;
};

// The "Window List" dialog, 46 by 16 and centred, with the list focused on
// its first row and the buttons "O~K~" (default) and "Cancel".
class WindowListDialog : public ui::Dialog {
public:
    // The row the list focuses: -1 when the list is empty.
    struct Data {
        int Focused = 0;
    };

    explicit WindowListDialog(const std::vector<WindowListItem>& windows);

    Data GetData() const;
    void SetData(const Data& data);

    WindowListBox* List = nullptr;
};

// The open list windows of the set, in ascending number.
std::vector<WindowListItem> CollectWindowList(const filelist::WindowNumberSet& numbers);

// Runs the Window List; on OK with a row chosen, brings that window to the
// front of the desktop, where it becomes the active window. Gives the
// chosen window's number, or nothing when the dialog was cancelled or the
// list was empty.
std::optional<std::uint8_t> RunWindowListDialog(ui::Program& program, const filelist::WindowNumberSet& numbers);

}  // namespace app
