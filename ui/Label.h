#pragma once

#include <string>

#include "ui/View.h"

namespace ui {

// The caption of another control (its link), owned by the same dialog: its
// hot letter or a click focuses the link, and it lights up while the link
// has the focus.
class Label : public View {
public:
    Label(const Rect& bounds, std::string text, View* link);

    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;

    std::string Text;
    View* Link;

private:
    void FocusLink(Event& event);

    bool Light = false;
};

}  // namespace ui
