/*
 * Handles the tilde markup in control texts: finding the hot letter, stripping or drawing the
 * marks, and matching a key press against the letter that HotKey gave.
 */
#include "ui/HotText.h"

#include <cctype>

#include "ui/Keys.h"

namespace ui {

char HotKey(std::string_view text)
{
    const std::size_t at = text.find('~');
    // A tilde at the very end, or two in a row at the start of the markup, names no letter.
    if (at == std::string_view::npos || at + 1 >= text.size() || text[at + 1] == '~')
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

std::string WithoutTildes(std::string_view text)
{
    std::string shown;
    for (char c : text)
        if (c != '~')
            shown.push_back(c);
    return shown;
}

void PutHotText(std::vector<Cell>& row, int x, std::string_view text, std::uint8_t normalAttr, std::uint8_t hotAttr)
{
    bool hot = false;
    for (char c : text) {
        if (c == '~') {
            hot = !hot;
            continue;
        }
        if (x >= 0 && x < static_cast<int>(row.size()))
            row[static_cast<std::size_t>(x)] = Cell{static_cast<std::uint8_t>(c), hot ? hotAttr : normalAttr};
        // Counts dropped cells too, so text starting left of column 0 is clipped and not shifted.
        ++x;
    }
}

bool IsHotKeyPress(const KeyEvent& key, char hot, bool plainToo)
{
    if (hot == 0)
        return false;
    const std::uint16_t altCode = AltKeyFor(hot);
    if (altCode != 0 && key.KeyCode == altCode)
        return true;
    if (!plainToo || key.CharCode() == 0)
        return false;
    return std::toupper(key.CharCode()) == static_cast<unsigned char>(hot);
}

}  // namespace ui
