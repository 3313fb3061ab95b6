#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Event.h"
#include "ui/ScreenBackend.h"

// Texts of controls mark their hot letter between tildes ("O~K~", "~Y~es").
namespace ui {

// The hot letter (upper case) of a text, or 0 when it has none.
char HotKey(std::string_view text);
// The text as shown: without the tildes.
std::string WithoutTildes(std::string_view text);
// Writes text into row from column x: the parts between tildes in hotAttr,
// the rest in normalAttr; cells beyond the row are dropped.
void PutHotText(std::vector<Cell>& row, int x, std::string_view text, std::uint8_t normalAttr, std::uint8_t hotAttr);
// True when the key is Alt plus the hot letter, or (with plainToo) the
// letter itself in either case.
bool IsHotKeyPress(const KeyEvent& key, char hot, bool plainToo);

}  // namespace ui
