/*
 * Builds menu entries and interprets the "~" marks in their names. HotCharOf turns a name into its
 * hot character and MatchesHotChar compares a key with it. Both fold case through Upper, so the
 * two sides agree.
 */
#include "ui/Menu.h"

#include <cctype>

#include "ui/Keys.h"

namespace ui {

namespace {

// The system menu's title is this one CP437 byte; it is its own hot key.
constexpr std::uint8_t SystemMenuChar = 0xF0;

// Bytes from 0x80 up are left as they are, which lets SystemMenuChar pass through unchanged.
std::uint8_t Upper(std::uint8_t c)
{
    return c < 0x80 ? static_cast<std::uint8_t>(std::toupper(c)) : c;
}

}  // namespace

MenuItem Item(std::string name, std::uint16_t command, std::uint16_t keyCode, std::string keyText,
              std::uint16_t helpCtx)
{
    MenuItem item;
    item.Name = std::move(name);
    item.Command = command;
    item.KeyCode = keyCode;
    item.KeyText = std::move(keyText);
    item.HelpCtx = helpCtx;
    return item;
}

MenuItem Separator()
{
    return MenuItem{};
}

// The menu has to be moved, because its items hold unique_ptr members and can't be copied.
MenuItem SubMenu(std::string name, Menu menu, std::uint16_t keyCode)
{
    MenuItem item;
    item.Name = std::move(name);
    item.KeyCode = keyCode;
    item.SubMenu = std::make_unique<Menu>(std::move(menu));
    return item;
}

int MarkedTextWidth(std::string_view text)
{
    int width = 0;
    for (char c : text)
        if (c != '~')
            ++width;
    return width;
}

// "E~x~it" gives 'X'. A name with no tilde, with its first tilde at the end, or with "~~" there
// gives 0, which MatchesHotChar never matches.
std::uint8_t HotCharOf(std::string_view text)
{
    const auto at = text.find('~');
    if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] == '~')
        return 0;
    return Upper(static_cast<std::uint8_t>(text[at + 1]));
}

bool MatchesHotChar(std::uint8_t hot, std::uint16_t keyCode)
{
    if (hot == 0)
        return false;
    if (keyCode == kbAltSpace)
        return hot == SystemMenuChar;
    if (const char alt = CharForAltKey(keyCode); alt != 0)
        return Upper(static_cast<std::uint8_t>(alt)) == hot;
    // The low byte of a key code is its character; values below 0x20 are control keys and choose
    // nothing.
    const auto ch = static_cast<std::uint8_t>(keyCode & 0xFF);
    return ch >= 0x20 && Upper(ch) == hot;
}

}  // namespace ui
