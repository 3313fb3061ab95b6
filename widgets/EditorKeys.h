#pragma once

#include <cstdint>
#include <span>

#include "ui/Event.h"

namespace widgets {

// One entry of a key table. A Key with scan code 0 matches every key with the
// same character code (Enter is Ctrl+M, Backspace is Ctrl+H); otherwise both
// bytes must match. A Command of 0xFF00 + n selects table n for the next key.
struct KeyBinding {
    std::uint16_t Key = 0;
    std::uint16_t Command = 0;
    bool operator==(const KeyBinding&) const = default;
};

constexpr int KeyTableCount = 5;
constexpr std::uint16_t PrefixCommand = 0xFF00;

// The editor's key tables: 0 for the first key, 1 to 4 for the second key
// after Ctrl+Q, Ctrl+K, Ctrl+O and Ctrl+J. The first matching entry wins.
std::span<const KeyBinding> EditorKeyTable(int table);

// The command bound to key in the given table, or 0.
std::uint16_t ScanKeyTable(std::span<const KeyBinding> table, std::uint16_t key);

enum class KeyTranslationKind {
    Prefix,   // the key started a two-key command; the event is consumed
    Command,  // the key became a command
    Key,      // no binding: the key stays an ordinary key
};

struct KeyTranslation {
    KeyTranslationKind Kind = KeyTranslationKind::Key;
    std::uint16_t Command = 0;
    bool operator==(const KeyTranslation&) const = default;
};

// Translates a key event with the tables and updates the prefix state. A
// shifted key of the keypad's cursor block loses its character code in key,
// so it reads as the cursor key it is.
KeyTranslation TranslateKey(ui::KeyEvent& key, int& prefixState);

}  // namespace widgets
