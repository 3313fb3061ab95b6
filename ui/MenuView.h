#pragma once

#include <cstdint>
#include <optional>

#include "ui/Event.h"
#include "ui/Menu.h"
#include "ui/View.h"

namespace ui {

// How a drop-down menu ended: a command was chosen, the user stepped back to
// the menu above (Escape), everything is to close (a click outside), or the
// event belongs to a menu above (a key for the bar, a click on the bar).
struct MenuOutcome {
    enum class Kind { Chosen, Back, CloseAll, PassUp };
    Kind What = Kind::CloseAll;
    std::uint16_t Command = 0;
    Event Pending;

    static MenuOutcome Chosen(std::uint16_t command) { return {Kind::Chosen, command, {}}; }
    static MenuOutcome Back() { return {Kind::Back, 0, {}}; }
    static MenuOutcome CloseAll() { return {Kind::CloseAll, 0, {}}; }
    static MenuOutcome PassUp(const Event& event) { return {Kind::PassUp, 0, event}; }
};

// What the menu bar and its drop-down boxes share: the menu they show, the
// highlighted item, colours, hot letters and the search for key codes. The
// menu data belongs to the bar; a box only points into it.
class MenuView : public View {
public:
    MenuView(const Rect& bounds, Menu* menu, MenuView* parent);

    std::string_view GetPalette() const override;

    // The item at a screen position, or -1 (separators count as none).
    int ItemAt(Point global) const;
    // The rectangle of an item in local coordinates.
    virtual Rect GetItemRect(int index) const = 0;

    // The item of this menu whose hot character the key chooses, or -1.
    int FindHotItem(std::uint16_t keyCode) const;
    // The enabled command whose KeyCode is this key, searched through the
    // menu and all its submenus, or 0.
    std::uint16_t FindKeyCommand(std::uint16_t keyCode) const;
    bool IsEnabled(const MenuItem& item) const;

    Menu* MenuData;
    MenuView* ParentMenu;
    int CurrentItem = -1;

protected:
    // The colour of an item's text and of its hot letter.
    std::uint8_t ItemColor(const MenuItem& item, bool selected, bool hot) const;
    // Writes a "~"-marked text, the marked letter in the hot colour.
    void WriteMarked(int x, int y, std::string_view text, std::uint8_t normal, std::uint8_t hot);
    // True when the point lies in one of the menus above this one.
    bool InParentMenu(Point global) const;
    // Reads the next event for the menu's own loop; none once a test script
    // has run dry.
    std::optional<Event> NextMenuEvent();
    int StepItem(int from, int step) const;
};

}  // namespace ui
