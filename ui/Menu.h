#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct MenuItem;

// The items of one menu, top to bottom (or left to right on the bar). The
// menu bar owns its menus; a submenu is owned by the item that opens it.
struct Menu {
    std::vector<MenuItem> Items;
};

// One menu entry. An empty Name is a separator; "~x~" in the Name marks the
// hot letter x. An item with a SubMenu opens it instead of giving a command.
// KeyCode is the key that gives Command from anywhere the menu bar sees keys;
// KeyText is what the menu shows for it, right-aligned.
struct MenuItem {
    std::string Name;
    std::uint16_t Command = 0;
    std::uint16_t KeyCode = 0;
    std::string KeyText;
    std::uint16_t HelpCtx = 0;
    std::unique_ptr<Menu> SubMenu;

    bool IsSeparator() const { return Name.empty(); }
};

MenuItem Item(std::string name, std::uint16_t command, std::uint16_t keyCode = 0, std::string keyText = "",
              std::uint16_t helpCtx = 0);
MenuItem Separator();
MenuItem SubMenu(std::string name, Menu menu, std::uint16_t keyCode = 0);

// The width of a "~"-marked text on the screen (the tildes take no room).
int MarkedTextWidth(std::string_view text);
// The hot character of a "~"-marked text (upper case for letters), or 0.
std::uint8_t HotCharOf(std::string_view text);
// True when a typed character or Alt key chooses an item with this hot
// character. Alt-Space stands for the system menu's hot character 0xF0.
bool MatchesHotChar(std::uint8_t hot, std::uint16_t keyCode);

}  // namespace ui
