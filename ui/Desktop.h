#pragma once

#include <vector>

#include "ui/Group.h"

namespace ui {

class Background;

// The area between the menu bar and the status line that holds the
// windows, in front of the background pattern. It tiles and cascades the
// tileable windows and brings the next or previous one to the front. Owned
// by the application.
class Desktop : public Group {
public:
    explicit Desktop(const Rect& bounds);

    void HandleEvent(Event& event) override;
    void ChangeBounds(const Rect& bounds) override;

    void Tile(const Rect& area);
    void Cascade(const Rect& area);
    // F6: the window at the back comes to the front.
    void SelectNextWindow();
    // Shift-F6: the front window goes to the back.
    void SelectPrevWindow();

    // The visible tileable windows, front first.
    std::vector<View*> TileableWindows() const;
    // The visible selectable windows, front first.
    std::vector<View*> Windows() const;

    Background* Pattern = nullptr;

private:
    // Places the tileable windows in the rectangles a layout gives them.
    void Arrange(const Rect& area, std::vector<Rect> (*layout)(int, const Rect&, Point));
};

}  // namespace ui
