#include "ui/Keys.h"

#include <array>
#include <cctype>

namespace ui {

namespace {

// Scan codes of the letters A to Z on a PC keyboard.
constexpr std::array<std::uint8_t, 26> LetterScan = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

}  // namespace

std::uint16_t AltKeyFor(char c)
{
    const unsigned char u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
    // The scan code goes into the high byte and the character byte stays 0: 'a' becomes 'A', whose
    // 0x1E gives 0x1E00, the value of kbAltA.
    if (u >= 'A' && u <= 'Z')
        return static_cast<std::uint16_t>(LetterScan[u - 'A'] << 8);
    if (u == '0')
        return kbAlt0;
    // '3' gives 0x7800 + 0x0200 = 0x7A00, which is kbAlt3. Zero is handled apart because its code
    // follows that of 9.
    if (u >= '1' && u <= '9')
        return static_cast<std::uint16_t>(kbAlt1 + ((u - '1') << 8));
    if (u == ' ')
        return kbAltSpace;
    if (u == '-')
        return kbAltMinus;
    if (u == '=')
        return kbAltEqual;
    return 0;
}

char CharForAltKey(std::uint16_t keyCode)
{
    // A plain letter has the same scan code as its Alt key, so only the empty character byte tells
    // them apart.
    if ((keyCode & 0xFF) != 0)
        return 0;
    for (int i = 0; i < 26; ++i)
        if (LetterScan[static_cast<std::size_t>(i)] == (keyCode >> 8))
            return static_cast<char>('A' + i);
    if (keyCode == kbAlt0)
        return '0';
    if (keyCode >= kbAlt1 && keyCode <= kbAlt9)
        return static_cast<char>('1' + ((keyCode - kbAlt1) >> 8));
    // Also the answer for Alt with space, minus or equal, which AltKeyFor does produce.
    return 0;
}

std::uint8_t ScanCodeFor(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
        return LetterScan[static_cast<std::size_t>(std::toupper(u) - 'A')];
    switch (u) {
        case '1':
        case '!': return 0x02;
        case '2':
        case '@': return 0x03;
        case '3':
        case '#': return 0x04;
        case '4':
        case '$': return 0x05;
        case '5':
        case '%': return 0x06;
        case '6':
        case '^': return 0x07;
        case '7':
        case '&': return 0x08;
        case '8':
        case '*': return 0x09;
        case '9':
        case '(': return 0x0A;
        case '0':
        case ')': return 0x0B;
        case '-':
        case '_': return 0x0C;
        case '=':
        case '+': return 0x0D;
        case '[':
        case '{': return 0x1A;
        case ']':
        case '}': return 0x1B;
        case ';':
        case ':': return 0x27;
        case '\'':
        case '"': return 0x28;
        case '`':
        case '~': return 0x29;
        case '\\':
        case '|': return 0x2B;
        case ',':
        case '<': return 0x33;
        case '.':
        case '>': return 0x34;
        case '/':
        case '?': return 0x35;
        case ' ': return 0x39;
        default: return 0;
    }
}

}  // namespace ui
