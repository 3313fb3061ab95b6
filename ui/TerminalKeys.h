#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/Event.h"

namespace ui {

// The PC key codes of the keys that terminals send as sequences, with the
// modifiers as xterm counts them in its sequences (the parameter less 1:
// 1 Shift, 2 Alt, 4 Ctrl). The input decoder builds its events with them.
constexpr int XtermShift = 1, XtermAlt = 2, XtermCtrl = 4;

std::uint8_t XtermShiftBits(int mods);

// F1..F12 (number 1..12) with modifiers.
KeyEvent FunctionKey(int number, int mods);
// The number (1..12) of a plain function key's code, or 0.
int FunctionKeyNumber(std::uint16_t keyCode);

// The cursor and editing keys, by the final character of their xterm
// sequence (A B C D H F) or their tilde number (1 to 8: Home Ins Del End
// PgUp PgDn Home End), with modifiers.
std::optional<KeyEvent> CursorKey(char final, int mods);
std::optional<KeyEvent> TildeKey(int number, int mods);
// The same key with Alt added, where the key has an Alt form.
std::optional<KeyEvent> WithAlt(KeyEvent key);

// A key reported by its character (the CSI u form, xterm's modifyOtherKeys
// form): the key that character gives with those modifiers, as the PC
// keyboard would, or nothing when the PC has no such key. Ctrl-I comes out
// as kbCtrlIApartFromTab.
std::optional<KeyEvent> CodepointKey(std::uint32_t codepoint, int mods);

// A character typed as itself (no sequence, no modifier the terminal
// reported): ASCII and control bytes as the PC keyboard gives them, any
// other character as its code page 437 byte; nothing for a character code
// page 437 lacks or whose glyph would read as a control key.
std::optional<KeyEvent> CharacterKey(char32_t character);

// Calls `add` for each terminfo key capability the decoder knows, with the
// key it stands for: the terminal's own strings for the keys (terminfo
// numbers the modified function keys as xterm does, Shift-F1 being F13).
void ForEachTerminfoKey(const std::function<void(const char* capability, KeyEvent key)>& add);

}  // namespace ui
