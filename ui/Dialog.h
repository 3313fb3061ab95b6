#pragma once

#include <string>

#include "ui/Window.h"

namespace ui {

// A grey, unnumbered window for modal use: Esc cancels, Enter presses the
// default button, Tab and Shift-Tab move the focus in insertion order, and
// OK, Cancel, Yes or No end the modal run. Whoever runs it owns it (the
// program's ExecuteDialog inserts it and destroys it afterwards).
class Dialog : public Window {
public:
    Dialog(const Rect& bounds, std::string title);

    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;
    // Every control is asked, except for Cancel, which always closes.
    bool Valid(std::uint16_t command) override;

private:
    void HandleKey(Event& event);
    void HandleCommand(Event& event);
};

}  // namespace ui
