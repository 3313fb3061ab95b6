#pragma once

#include "ui/MenuView.h"

namespace ui {

// A drop-down menu in a single-line frame: one row per item, key texts
// right-aligned, separators as lines. The menu bar (or the box above it)
// creates it in the program while the menu is open and runs it with Run.
class MenuBox : public MenuView {
public:
    MenuBox(const Rect& bounds, Menu* menu, MenuView* parent);

    // The bounds of a box for this menu with its top-left corner at, moved
    // back onto a screen of that size when it would stick out.
    static Rect BoundsFor(const Menu& menu, Point at, Point screen);

    void Draw() override;
    Rect GetItemRect(int index) const override;

    // Lets the user work in the box until it ends.
    MenuOutcome Run();

private:
    std::optional<MenuOutcome> OnKey(const Event& event);
    std::optional<MenuOutcome> OnMouse(const Event& event);
    std::optional<MenuOutcome> Activate(int index);
    void Highlight(int index);

    // An event handed back by the box below that belongs to this one.
    std::optional<Event> Replay;
};

}  // namespace ui
