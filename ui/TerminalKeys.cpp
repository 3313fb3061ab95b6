#include "ui/TerminalKeys.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/Cp437.h"
#include "ui/Keys.h"

namespace ui {

namespace {

// Scan codes of F1..F12 as plain keys and with Shift, Ctrl and Alt.
constexpr std::array<std::array<std::uint8_t, 12>, 4> FunctionScan = {{
    {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86},
    {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88},
    {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A},
    {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C},
}};

// The cursor and editing keys: the terminfo name stem, the xterm final
// character, and the PC codes plain, with Shift, Ctrl, Alt.
struct EditingKey {
    const char* Name;
    char Final;
    std::uint16_t Plain, Shifted, Ctrl, Alt;
};

constexpr std::array<EditingKey, 10> EditingKeys = {{
    {"kLFT", 'D', kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {"kRIT", 'C', kbRight, kbRight, kbCtrlRight, 0x9D00},
    {"kUP", 'A', kbUp, kbUp, 0x8D00, 0x9800},
    {"kDN", 'B', kbDown, kbDown, 0x9100, 0xA000},
    {"kHOM", 'H', kbHome, kbHome, kbCtrlHome, 0x9700},
    {"kEND", 'F', kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {"kPRV", 0, kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {"kNXT", 0, kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {"kIC", 0, kbIns, kbShiftIns, kbCtrlIns, 0xA200},
    {"kDC", 0, kbDel, kbShiftDel, kbCtrlDel, 0xA300},
}};

KeyEvent EditingEvent(const EditingKey& key, int mods)
{
    const std::uint16_t code = (mods & XtermCtrl)    ? key.Ctrl
                               : (mods & XtermAlt)   ? key.Alt
                               : (mods & XtermShift) ? key.Shifted
                                                     : key.Plain;
    return {code, XtermShiftBits(mods)};
}

const EditingKey& Editing(std::uint16_t plain)
{
    for (const auto& key : EditingKeys)
        if (key.Plain == plain)
            return key;
    return EditingKeys[0];
}

// The tilde numbers of the editing keys (VT220: 1 Find and 4 Select stand
// for Home and End, as rxvt's 7 and 8 do).
constexpr std::array<std::uint16_t, 9> TildeEditing = {0, kbHome, kbIns, kbDel, kbEnd, kbPgUp, kbPgDn, kbHome, kbEnd};

// The tilde numbers of F1..F12 (xterm sends F1..F4 with the finals P, Q,
// R, S; the VT220 numbers 11 to 14 are theirs too).
constexpr std::array<int, 12> FunctionTilde = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

// Ctrl with a character that is no letter: the control codes the PC (and
// the terminal's own legacy form) gives for them.
std::optional<std::uint16_t> CtrlPunctuation(std::uint32_t codepoint)
{
    switch (codepoint) {
        case '@':
        case '2': return kbNoKey;
        case '[': return kbEsc;
        case '\\': return 0x2B1C;
        case ']': return 0x1B1D;
        case '^':
        case '6': return 0x071E;
        case '_':
        case '-': return 0x0C1F;
        default: return std::nullopt;
    }
}

bool IsAsciiLetter(std::uint32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::uint8_t XtermShiftBits(int mods)
{
    std::uint8_t bits = 0;
    if (mods & XtermShift)
        bits |= shift::LeftShift;
    if (mods & XtermAlt)
        bits |= shift::Alt;
    if (mods & XtermCtrl)
        bits |= shift::Ctrl;
    return bits;
}

KeyEvent FunctionKey(int number, int mods)
{
    const int table = (mods & XtermCtrl) ? 2 : (mods & XtermAlt) ? 3 : (mods & XtermShift) ? 1 : 0;
    const auto scan = FunctionScan[static_cast<std::size_t>(table)][static_cast<std::size_t>(number - 1)];
    return {static_cast<std::uint16_t>(scan << 8), XtermShiftBits(mods)};
}

int FunctionKeyNumber(std::uint16_t keyCode)
{
    for (int n = 1; n <= 12; ++n)
        if (FunctionKey(n, 0).KeyCode == keyCode)
            return n;
    return 0;
}

std::optional<KeyEvent> CursorKey(char final, int mods)
{
    for (const auto& key : EditingKeys)
        if (key.Final == final)
            return EditingEvent(key, mods);
    return std::nullopt;
}

std::optional<KeyEvent> TildeKey(int number, int mods)
{
    if (number >= 1 && number < static_cast<int>(TildeEditing.size()))
        return EditingEvent(Editing(TildeEditing[static_cast<std::size_t>(number)]), mods);
    for (std::size_t n = 0; n < FunctionTilde.size(); ++n)
        if (FunctionTilde[n] == number)
            return FunctionKey(static_cast<int>(n) + 1, mods);
    return std::nullopt;
}

std::optional<KeyEvent> WithAlt(KeyEvent key)
{
    if (key.Shift == 0) {
        if (const int n = FunctionKeyNumber(key.KeyCode); n != 0)
            return FunctionKey(n, XtermAlt);
    }
    if (key.CharCode() != 0)
        return std::nullopt;
    key.Shift |= shift::Alt;
    return key;
}

std::optional<KeyEvent> CharacterKey(char32_t character)
{
    switch (character) {
        case 0: return KeyEvent{kbNoKey, shift::Ctrl};  // Ctrl-Space
        case 8: return KeyEvent{kbCtrlH, shift::Ctrl};  // also Ctrl-Backspace
        case 9: return KeyEvent{kbTab, 0};
        case 13: return KeyEvent{kbEnter, 0};
        case 27: return KeyEvent{kbEsc, 0};
        case 28: return KeyEvent{0x2B1C, shift::Ctrl};
        case 29: return KeyEvent{0x1B1D, shift::Ctrl};
        case 30: return KeyEvent{0x071E, shift::Ctrl};
        case 31: return KeyEvent{0x0C1F, shift::Ctrl};
        case 127: return KeyEvent{kbBack, 0};
        default: break;
    }
    if (character < 32)
        return KeyEvent{static_cast<std::uint16_t>(character), shift::Ctrl};
    if (character < 127) {
        const char c = static_cast<char>(character);
        const std::uint8_t bits = (c >= 'A' && c <= 'Z') ? shift::LeftShift : 0;
        return KeyEvent{static_cast<std::uint16_t>((ScanCodeFor(c) << 8) | character), bits};
    }
    // A typed glyph of a control byte would read as a Ctrl key, so only the
    // printable bytes are taken.
    const std::optional<std::uint8_t> byte = platform::UnicodeToCp437(character);
    if (!byte || *byte < 0x20 || *byte == 0x7F)
        return std::nullopt;
    return KeyEvent{*byte, 0};
}

std::optional<KeyEvent> CodepointKey(std::uint32_t codepoint, int mods)
{
    mods &= XtermShift | XtermAlt | XtermCtrl;  // Super, Hyper, Caps Lock and Num Lock have no PC key
    const bool alt = (mods & XtermAlt) != 0;
    const bool ctrl = (mods & XtermCtrl) != 0;
    const std::uint8_t bits = XtermShiftBits(mods);
    switch (codepoint) {
        case 9: return KeyEvent{alt ? kbAltTab : ctrl ? kbCtrlTab : (mods & XtermShift) ? kbShiftTab : kbTab, bits};
        case 13:
            if (alt)
                return std::nullopt;
            return KeyEvent{ctrl ? kbCtrlEnter : kbEnter, bits};
        case 27: return KeyEvent{kbEsc, bits};
        case 8:
        case 127:
            if (alt)
                return std::nullopt;
            return KeyEvent{ctrl ? kbCtrlBack : kbBack, bits};
        case 32: return KeyEvent{alt ? kbAltSpace : ctrl ? kbNoKey : kbSpace, bits};
        default: break;
    }
    // Codes above Unicode's, and the private area where terminals number
    // keys of their own (keypad keys, lone modifiers), are no characters.
    if (codepoint > 0x10FFFF || (codepoint >= 0xE000 && codepoint <= 0xF8FF))
        return std::nullopt;
    if (alt) {
        const std::uint16_t code = codepoint < 128 ? AltKeyFor(static_cast<char>(codepoint)) : 0;
        if (code == 0)
            return std::nullopt;
        return KeyEvent{code, bits};
    }
    if (ctrl && IsAsciiLetter(codepoint)) {
        const std::uint32_t upper = codepoint & ~0x20u;
        if (upper == 'I')
            return KeyEvent{kbCtrlIApartFromTab, bits};
        return KeyEvent{static_cast<std::uint16_t>(upper - 'A' + 1), bits};
    }
    if (ctrl) {
        if (const std::optional<std::uint16_t> code = CtrlPunctuation(codepoint))
            return KeyEvent{*code, bits};
    }
    if ((mods & XtermShift) && codepoint >= 'a' && codepoint <= 'z')
        codepoint -= 'a' - 'A';
    std::optional<KeyEvent> key = CharacterKey(static_cast<char32_t>(codepoint));
    if (key)
        key->Shift |= bits;
    return key;
}

void ForEachTerminfoKey(const std::function<void(const char* capability, KeyEvent key)>& add)
{
    const struct {
        const char* Capability;
        KeyEvent Key;
    } named[] = {
        {"kcuu1", {kbUp, 0}},
        {"kcud1", {kbDown, 0}},
        {"kcub1", {kbLeft, 0}},
        {"kcuf1", {kbRight, 0}},
        {"khome", {kbHome, 0}},
        {"kend", {kbEnd, 0}},
        {"kpp", {kbPgUp, 0}},
        {"knp", {kbPgDn, 0}},
        {"kich1", {kbIns, 0}},
        {"kdch1", {kbDel, 0}},
        {"ka1", {kbHome, 0}},
        {"kc1", {kbEnd, 0}},
        {"ka3", {kbPgUp, 0}},
        {"kc3", {kbPgDn, 0}},
        {"kfnd", {kbHome, 0}},
        {"kslt", {kbEnd, 0}},
        {"kent", {kbEnter, 0}},
        {"kcbt", {kbShiftTab, shift::LeftShift}},
        {"kri", EditingEvent(Editing(kbUp), XtermShift)},
        {"kind", EditingEvent(Editing(kbDown), XtermShift)},
    };
    for (const auto& key : named)
        add(key.Capability, key.Key);
    // The modified editing keys: kLFT is Shift-Left, kLFT3 Alt-Left, kLFT5
    // Ctrl-Left, and so on (the number is xterm's parameter).
    char name[16];
    for (const auto& key : EditingKeys) {
        add(key.Name, EditingEvent(key, XtermShift));
        for (int param = 2; param <= 8; ++param) {
            std::snprintf(name, sizeof name, "%s%d", key.Name, param);
            add(name, EditingEvent(key, param - 1));
        }
    }
    // kf13 is Shift-F1, kf25 Ctrl-F1, kf37 Ctrl-Shift-F1, kf49 Alt-F1.
    static constexpr std::array<int, 5> Mods = {0, XtermShift, XtermCtrl, XtermCtrl | XtermShift, XtermAlt};
    for (int n = 1; n <= 60; ++n) {
        std::snprintf(name, sizeof name, "kf%d", n);
        add(name, FunctionKey((n - 1) % 12 + 1, Mods[static_cast<std::size_t>((n - 1) / 12)]));
    }
}

}  // namespace ui
