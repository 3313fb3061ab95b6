#pragma once

#include <string>
#include <vector>

#include "ui/Window.h"

namespace ui {

// A grey, unnumbered window for modal use: Esc cancels, Enter presses the
// default button, Tab and Shift-Tab move the focus in insertion order, and
// OK, Cancel, Yes or No end the modal run. Whoever runs it owns it (the
// program's ExecuteDialog inserts it and destroys it afterwards).
class Dialog : public Window {
public:
    Dialog(const Rect& bounds, std::string title);

    // A centred dialog is centred again when its owner changes size, at its
    // own size where the owner has room for it and never beyond the owner.
    void CalcBounds(Rect& bounds, Point delta) override;
    // Back at its own size, its controls get back the places they had.
    void ChangeBounds(const Rect& bounds) override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;
    // Every control is asked, except for Cancel, which always closes.
    bool Valid(std::uint16_t command) override;

private:
    void HandleKey(Event& event);
    void HandleCommand(Event& event);

    Point OwnSize;
    std::vector<Rect> OwnLayout;  // the controls' bounds at the own size, while the dialog is smaller
};

}  // namespace ui
