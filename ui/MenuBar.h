#pragma once

#include <cstdint>
#include <optional>

#include "ui/Menu.h"
#include "ui/MenuView.h"

namespace ui {

// The menu bar on the top row: it owns the menus. As a pre-process view it
// sees every key before the focused window: F10 (or cmMenu) enters the bar,
// Alt plus a hot letter opens that menu, and an item's key code gives the
// item's command. The chosen command is put into the event queue.
class MenuBar : public MenuView {
public:
    MenuBar(const Rect& bounds, Menu menu);

    void Draw() override;
    void HandleEvent(Event& event) override;
    Rect GetItemRect(int index) const override;

    // Runs the menu from the keyboard or from the mouse event that opened
    // it, and gives the chosen command or 0. With open, the menu of the
    // current item drops down at once.
    std::uint16_t RunMenu(std::optional<Event> first, int item, bool open);

    Menu Items;

private:
    std::optional<std::uint16_t> OnBarKey(const Event& event, bool& open);
    std::optional<std::uint16_t> OnBarMouse(const Event& event, bool& open);
    MenuOutcome OpenBox(int index);
    void Highlight(int index);
    void Choose(std::uint16_t command);
    // F10, Alt plus a title's hot letter, or an item's key: false when the
    // key is none of these.
    bool AnswerKey(std::uint16_t keyCode);
};

}  // namespace ui
