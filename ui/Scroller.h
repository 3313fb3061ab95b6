#pragma once

#include "ui/View.h"

namespace ui {

class ScrollBar;

// A view onto a larger area: Delta is the offset of the area's top-left
// cell, Limit the area's size. It follows its scroll bars (siblings in the
// same window, not owned) and sets their ranges to Limit minus its own size.
class Scroller : public View {
public:
    Scroller(const Rect& bounds, ScrollBar* h, ScrollBar* v);

    void HandleEvent(Event& event) override;
    void ChangeBounds(const Rect& bounds) override;
    void SetState(std::uint16_t flag, bool enable) override;
    std::string_view GetPalette() const override;

    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);
    // Takes Delta from the bars and redraws; the text cursor moves with the
    // text it stood on.
    virtual void ScrollDraw();

    ScrollBar* HScrollBar;
    ScrollBar* VScrollBar;
    Point Delta;
    Point Limit;

private:
    void CheckDraw();
    void ShowScrollBar(ScrollBar* bar);

    // While above 0, changes of several bar values are drawn once, at the end.
    int DrawLock = 0;
    bool DrawFlag = false;
};

}  // namespace ui
