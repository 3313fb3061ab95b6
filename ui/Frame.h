#pragma once

#include <string>

#include "ui/View.h"

namespace ui {

class Window;

// The border of a window, drawn from the window's state: a double line
// when the window is active, a single one when not, the title centred on
// the top line, the number at the top right, the close and zoom icons, and a "*" at the
// left of the bottom line while the window has unsaved changes.
// Its mouse handling closes, zooms, moves and resizes the window. Owned by
// its window as the first subview.
class Frame : public View {
public:
    explicit Frame(const Rect& bounds);

    void Draw() override;
    void HandleEvent(Event& event) override;
    std::string_view GetPalette() const override;
    void SetState(std::uint16_t flag, bool enable) override;

    // The window this frame borders, or none.
    Window* OwnerWindow() const;
    // Draws the bottom edge alone, for a new position text of the window.
    void DrawBottomEdge();
    // The columns the position text takes at the right of the bottom edge,
    // with a blank either side (0 without one); a bar on that edge must end
    // before them.
    static int PositionTextColumns(const std::string& text)
    {
        return text.empty() ? 0 : static_cast<int>(text.size()) + 2;
    }

private:
    void DrawTop(Window* window, std::uint8_t frameAttr, std::uint8_t titleAttr, bool active);
    void DrawBottom(Window* window, std::uint8_t frameAttr, bool active);
    // Follows the mouse after a press on the icon at column x; true when
    // the button was released over it.
    bool TrackIcon(const Event& press, int x);
};

}  // namespace ui
