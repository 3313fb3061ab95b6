#include "widgets/EditorKeys.h"

#include <array>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "widgets/EditorCommands.h"

namespace widgets {

namespace {

constexpr std::uint16_t Prefix(int table)
{
    return static_cast<std::uint16_t>(PrefixCommand + table);
}

constexpr std::array<KeyBinding, 46> FirstKeys{{
    {ui::kbCtrlA, cmWordLeft},      {ui::kbCtrlB, cmReformatParagraph},
    {ui::kbCtrlC, cmPageDown},      {ui::kbCtrlD, cmCharRight},
    {ui::kbCtrlE, cmLineUp},        {ui::kbCtrlF, cmWordRight},
    {ui::kbCtrlG, cmDelChar},       {ui::kbCtrlH, cmBackSpace},
    {ui::kbCtrlI, cmTabToStop},     {ui::kbCtrlJ, Prefix(4)},
    {ui::kbCtrlK, Prefix(2)},       {ui::kbCtrlL, cmSearchAgain},
    {ui::kbCtrlM, cmNewLine},       {ui::kbCtrlN, cmOpenLine},
    {ui::kbCtrlO, Prefix(3)},       {ui::kbCtrlQ, Prefix(1)},
    {ui::kbCtrlR, cmPageUp},        {ui::kbCtrlS, cmCharLeft},
    {ui::kbCtrlT, cmDelWord},       {ui::kbCtrlU, ui::cmUndo},
    {ui::kbCtrlV, cmInsMode},       {ui::kbCtrlW, cmScrollUp},
    {ui::kbCtrlX, cmLineDown},      {ui::kbCtrlY, cmDelLine},
    {ui::kbCtrlZ, cmScrollDown},    {ui::kbLeft, cmCharLeft},
    {ui::kbRight, cmCharRight},     {ui::kbCtrlLeft, cmWordLeft},
    {ui::kbCtrlRight, cmWordRight}, {ui::kbHome, cmLineStart},
    {ui::kbEnd, cmLineEnd},         {ui::kbCtrlHome, cmTopRow},
    {ui::kbCtrlEnd, cmBottomRow},   {ui::kbUp, cmLineUp},
    {ui::kbDown, cmLineDown},       {ui::kbPgUp, cmPageUp},
    {ui::kbPgDn, cmPageDown},       {ui::kbCtrlPgUp, cmTextStart},
    {ui::kbCtrlPgDn, cmTextEnd},    {ui::kbIns, cmInsMode},
    {ui::kbDel, cmDelChar},         {ui::kbCtrlBack, cmDelStart},
    {ui::kbShiftIns, ui::cmPaste},  {ui::kbShiftDel, ui::cmCut},
    {ui::kbCtrlIns, ui::cmCopy},    {ui::kbCtrlDel, ui::cmClear},
}};

constexpr std::uint16_t Digit(int d)
{
    return static_cast<std::uint16_t>('0' + d);
}
constexpr std::uint16_t Mark(std::uint16_t first, int d)
{
    return static_cast<std::uint16_t>(first + d);
}

// Ctrl+Q: jump to a mark, find, replace, line and text ends, deleting to the line's ends.
constexpr std::array<KeyBinding, 21> QuickKeys{{
    {Digit(0), Mark(cmJumpMark0, 0)},
    {Digit(1), Mark(cmJumpMark0, 1)},
    {Digit(2), Mark(cmJumpMark0, 2)},
    {Digit(3), Mark(cmJumpMark0, 3)},
    {Digit(4), Mark(cmJumpMark0, 4)},
    {Digit(5), Mark(cmJumpMark0, 5)},
    {Digit(6), Mark(cmJumpMark0, 6)},
    {Digit(7), Mark(cmJumpMark0, 7)},
    {Digit(8), Mark(cmJumpMark0, 8)},
    {Digit(9), Mark(cmJumpMark0, 9)},
    {'A', cmReplace},
    {'C', cmTextEnd},
    {'D', cmLineEnd},
    {'F', cmFind},
    {'H', cmDelStart},
    {'I', cmToggleIndent},
    {'L', ui::cmUndo},
    {'R', cmTextStart},
    {'S', cmLineStart},
    {'U', cmReformatDocument},
    {'Y', cmDelEnd},
}};

// Ctrl+K: set a mark, blocks.
constexpr std::array<KeyBinding, 20> BlockKeys{{
    {Digit(0), Mark(cmSetMark0, 0)},
    {Digit(1), Mark(cmSetMark0, 1)},
    {Digit(2), Mark(cmSetMark0, 2)},
    {Digit(3), Mark(cmSetMark0, 3)},
    {Digit(4), Mark(cmSetMark0, 4)},
    {Digit(5), Mark(cmSetMark0, 5)},
    {Digit(6), Mark(cmSetMark0, 6)},
    {Digit(7), Mark(cmSetMark0, 7)},
    {Digit(8), Mark(cmSetMark0, 8)},
    {Digit(9), Mark(cmSetMark0, 9)},
    {'B', cmStartSelect},
    {'C', ui::cmPaste},
    {'D', cmSaveText},
    {'F', cmSaveTextAs},
    {'H', cmHideSelect},
    {'K', ui::cmCopy},
    {'S', cmSaveText},
    {'T', cmSelectWord},
    {'Y', ui::cmCut},
    {'X', cmExitText},
}};

// Ctrl+O: centring, tabs, margin, word wrap. Ctrl+O T is the tab stop for
// terminals that send Ctrl+I as Tab, which leaves the editor.
constexpr std::array<KeyBinding, 5> OptionKeys{{
    {'C', cmCenterLine},
    {'I', cmTabSettings},
    {'R', cmRightMargin},
    {'T', cmTabToStop},
    {'W', cmToggleWrap},
}};

// Ctrl+J: jump to a line.
constexpr std::array<KeyBinding, 1> JumpKeys{{
    {'L', cmJumpLine},
}};

}  // namespace

// The spans point at constants that live as long as the program, so callers may keep them. An
// unknown number gives an empty table, in which no key is found.
std::span<const KeyBinding> EditorKeyTable(int table)
{
    switch (table) {
        case 0: return FirstKeys;
        case 1: return QuickKeys;
        case 2: return BlockKeys;
        case 3: return OptionKeys;
        case 4: return JumpKeys;
        default: return {};
    }
}

// Returns the command of the first matching entry, so order decides between overlapping entries. 0
// means no match and cannot serve as a command.
std::uint16_t ScanKeyTable(std::span<const KeyBinding> table, std::uint16_t key)
{
    const auto low = static_cast<std::uint8_t>(key & 0xFF);
    const auto high = static_cast<std::uint8_t>(key >> 8);
    for (const KeyBinding& entry : table) {
        const auto entryLow = static_cast<std::uint8_t>(entry.Key & 0xFF);
        const auto entryHigh = static_cast<std::uint8_t>(entry.Key >> 8);
        // An entry with a zero high byte matches on the character alone: 'B' (0x0042) accepts
        // 0x3042. Otherwise both bytes must agree.
        if (entryLow == low && (entryHigh == 0 || entryHigh == high))
            return entry.Command;
    }
    return 0;
}

KeyTranslation TranslateKey(ui::KeyEvent& key, int& prefixState)
{
    // Shift can make the keypad's Home to PgDn keys deliver digits. Clearing the character, as in
    // 0x4B34 to 0x4B00, lets them match by scan code as movement keys. This changes the caller's
    // event too.
    if ((key.Shift & ui::shift::AnyShift) != 0 && key.ScanCode() >= 0x47 && key.ScanCode() <= 0x51)
        key.KeyCode = static_cast<std::uint16_t>(key.KeyCode & 0xFF00);

    // The case conversion works on a copy, so an unbound second key keeps its typed character in
    // the event.
    std::uint16_t code = key.KeyCode;
    if (prefixState != 0) {
        // The second key is looked up as an upper-case letter: Ctrl+K Ctrl+B and Ctrl+K b both mean Ctrl+K B.
        if ((code & 0xFF) >= 0x01 && (code & 0xFF) <= 0x1A)
            code = static_cast<std::uint16_t>(code + 0x40);
        // Both forms reach the same entry: Ctrl+B is 0x02 + 0x40 = 0x42, and 'b' is 0x62 - 0x20 =
        // 0x42.
        if ((code & 0xFF) >= 'a' && (code & 0xFF) <= 'z')
            code = static_cast<std::uint16_t>(code - 0x20);
    }
    const std::uint16_t result = ScanKeyTable(EditorKeyTable(prefixState), code);
    // Cleared after the lookup that needs it but before the result is examined, so an unbound
    // second key also ends the sequence and is reported as an ordinary key.
    prefixState = 0;
    if (result == 0)
        return {KeyTranslationKind::Key, 0};
    if ((result & 0xFF00) == PrefixCommand) {
        // The low byte is the table number that Prefix put there; the next call looks its key up
        // in that table.
        prefixState = result & 0xFF;
        return {KeyTranslationKind::Prefix, 0};
    }
    return {KeyTranslationKind::Command, result};
}

}  // namespace widgets
