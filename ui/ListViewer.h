#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class ScrollBar;

// A list of Range items in one or more columns that keeps one item
// focused, owned by its dialog or window; the scroll bars (siblings in the
// same owner) follow it and it follows them. Derived lists supply the texts.
class ListViewer : public View {
public:
    ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;
    void ChangeBounds(const Rect& bounds) override;

    void SetRange(int range);
    virtual std::string GetText(int item, int maxLen);
    virtual bool IsSelected(int item);
    virtual void FocusItem(int item);
    // Tells the owner that the item was chosen (cmListItemSelected, Subject =
    // this list).
    virtual void SelectItem(int item);
    // Focuses the item, kept within the list.
    void FocusItemNum(int item);

    ScrollBar* HScrollBar;
    ScrollBar* VScrollBar;
    int NumCols;
    int TopItem = 0;
    int Focused = 0;
    int Range = 0;

private:
    void SetBarSteps();
    // Fills one column's cells of a row.
    void DrawCell(std::vector<Cell>& row, int y, int col);
    int ItemAt(Point local) const;
    void TrackMouse(Event& event);
    bool HandleKey(const KeyEvent& key);
    void FollowScrollBar(const Event& event);
};

}  // namespace ui
