#include "ui/TerminalCodes.h"

#include <utility>

#include "platform/Cp437.h"

namespace ui {

namespace {

TerminalCodes::Glyph Utf8Of(char32_t c)
{
    TerminalCodes::Glyph glyph;
    auto& b = glyph.Bytes;
    if (c < 0x80) {
        b[0] = static_cast<char>(c);
        glyph.Length = 1;
    } else if (c < 0x800) {
        b[0] = static_cast<char>(0xC0 | (c >> 6));
        b[1] = static_cast<char>(0x80 | (c & 0x3F));
        glyph.Length = 2;
    } else {
        b[0] = static_cast<char>(0xE0 | (c >> 12));
        b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (c & 0x3F));
        glyph.Length = 3;
    }
    return glyph;
}

// The PC colours in ANSI order (red and blue, cyan and brown trade places).
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// What a terminal without UTF-8 shows for a byte: the letter of a VT100
// line-drawing character where the glyph is one of them (0 otherwise).
char LineDrawingLetter(std::uint8_t byte)
{
    switch (byte) {
        case 0xB3:
        case 0xBA: return 'x';
        case 0xC4:
        case 0xCD: return 'q';
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6: return 'l';
        case 0xBF:
        case 0xBB:
        case 0xB7:
        case 0xB8: return 'k';
        case 0xC0:
        case 0xC8:
        case 0xD3:
        case 0xD4:
        case 0x1C: return 'm';
        case 0xD9:
        case 0xBC:
        case 0xBD:
        case 0xBE: return 'j';
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7: return 't';
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6: return 'u';
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2: return 'w';
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0: return 'v';
        case 0xC5:
        case 0xCE:
        case 0xD7:
        case 0xD8: return 'n';
        case 0xB0:
        case 0xB1:
        case 0xB2: return 'a';
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xDE:
        case 0xDF:
        case 0xFE:
        case 0x08: return '0';
        case 0x10:
        case 0x1A: return '+';
        case 0x11:
        case 0x1B: return ',';
        case 0x18:
        case 0x1E: return '-';
        case 0x19:
        case 0x1F: return '.';
        case 0x04: return '`';
        case 0x07:
        case 0xF9:
        case 0xFA: return '~';
        case 0x9C: return '}';
        case 0xE3: return '{';
        case 0xF1: return 'g';
        case 0xF2: return 'z';
        case 0xF3: return 'y';
        case 0xF8: return 'f';
        default: return 0;
    }
}

// The ASCII stand-in for a line-drawing character the terminal lacks, as
// curses has it.
char LineDrawingStandIn(char letter)
{
    switch (letter) {
        case 'x': return '|';
        case 'q': return '-';
        case 'a': return ':';
        case '0':
        case 'g': return '#';
        case '+':
        case 'z': return '>';
        case ',':
        case 'y': return '<';
        case '-': return '^';
        case '.': return 'v';
        case '~': return 'o';
        case '}': return 'f';
        case '{': return '*';
        case 'f': return '\'';
        default: return '+';
    }
}

}  // namespace

void AppendDecimal(std::string& out, int value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 11);
    while (n > 0)
        out.push_back(digits[--n]);
}

TerminalCodes TerminalCodes::Ansi()
{
    TerminalCodes codes;
    codes.ScrollRegion = [](std::string& out, int top, int bottom) {
        out += "\033[";
        AppendDecimal(out, top + 1);
        out.push_back(';');
        AppendDecimal(out, bottom + 1);
        out.push_back('r');
    };
    codes.ScrollUp = std::string("\n");
    codes.ScrollDown = std::string("\033M");
    codes.Reset = std::string("\033[m");
    codes.Clear = std::string("\033[H\033[2J");
    codes.Bold = std::string("\033[1m");
    codes.Reverse = std::string("\033[7m");
    for (int attr = 0; attr < 256; ++attr) {
        const int fg = attr & 0x0F;
        const int bg = (attr >> 4) & 0x07;
        std::string colours("\033[");
        AppendDecimal(colours, (fg & 8 ? 90 : 30) + AnsiColour[static_cast<std::size_t>(fg & 7)]);
        colours += "m\033[";
        AppendDecimal(colours, 40 + AnsiColour[static_cast<std::size_t>(bg)]);
        colours += "m";
        codes.Colours[static_cast<std::size_t>(attr)] = std::move(colours);
    }
    for (int byte = 0; byte < 256; ++byte)
        codes.Glyphs[static_cast<std::size_t>(byte)] = Utf8Glyph(static_cast<std::uint8_t>(byte));
    return codes;
}

TerminalCodes::Glyph TerminalCodes::Utf8Glyph(std::uint8_t byte)
{
    return Utf8Of(platform::Cp437ToUnicode(byte));
}

TerminalCodes::Glyph TerminalCodes::NarrowGlyph(std::uint8_t byte, const std::unordered_map<char, char>& lineDrawing)
{
    Glyph glyph;
    glyph.Bytes[0] = platform::Cp437ToAscii(byte);
    if (const char letter = LineDrawingLetter(byte); letter != 0) {
        glyph.Bytes[0] = LineDrawingStandIn(letter);
        if (const auto found = lineDrawing.find(letter); found != lineDrawing.end()) {
            glyph.Bytes[0] = found->second;
            glyph.LineDrawing = true;
        }
    }
    return glyph;
}

}  // namespace ui
