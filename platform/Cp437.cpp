#include "platform/Cp437.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/Environment.h"

namespace platform {

namespace {

constexpr std::array<char32_t, 256> Glyphs = {
    // 0x00-0x1F: the PC's glyphs for the control codes (0x00 draws as a blank)
    U' ',
    U'\u263A',
    U'\u263B',
    U'\u2665',
    U'\u2666',
    U'\u2663',
    U'\u2660',
    U'\u2022',
    U'\u25D8',
    U'\u25CB',
    U'\u25D9',
    U'\u2642',
    U'\u2640',
    U'\u266A',
    U'\u266B',
    U'\u263C',
    U'\u25BA',
    U'\u25C4',
    U'\u2195',
    U'\u203C',
    U'\u00B6',
    U'\u00A7',
    U'\u25AC',
    U'\u21A8',
    U'\u2191',
    U'\u2193',
    U'\u2192',
    U'\u2190',
    U'\u221F',
    U'\u2194',
    U'\u25B2',
    U'\u25BC',
    // 0x20-0x7F: ASCII, with the house glyph for 0x7F
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'\u2302',
    // 0x80-0xFF
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// Characters that keyboards and input methods produce in place of the glyph
// the code page has.
constexpr std::array<std::pair<char32_t, std::uint8_t>, 5> LookAlikes = {{
    {U'\u03B2', 0xE1},  // Greek beta for the sharp s
    {U'\u03BC', 0xE6},  // Greek mu for the micro sign
    {U'\u2126', 0xEA},  // ohm sign for Omega
    {U'\u2211', 0xE4},  // n-ary sum for Sigma
    {U'\u2208', 0xEE},  // element-of for epsilon
}};

struct ReverseEntry {
    char32_t Character = 0;
    std::uint8_t Byte = 0;
};

// Sorted by character so that a typed character is found by binary search.
// Byte 0 is left out: its glyph is the blank, which belongs to 0x20.
constexpr std::array<ReverseEntry, 255 + LookAlikes.size()> BuildReverse()
{
    std::array<ReverseEntry, 255 + LookAlikes.size()> table{};
    std::size_t n = 0;
    for (std::size_t b = 1; b < Glyphs.size(); ++b)
        table[n++] = {Glyphs[b], static_cast<std::uint8_t>(b)};
    for (const auto& [character, byte] : LookAlikes)
        table[n++] = {character, byte};
    std::sort(table.begin(), table.end(),
              [](const ReverseEntry& a, const ReverseEntry& b) { return a.Character < b.Character; });
    return table;
}

constexpr auto Reverse = BuildReverse();

constexpr std::array<char, 256> BuildAsciiStandIns()
{
    std::array<char, 256> table{};
    const char* controls = " oov***.#oomfdd*><|!PS_|^v><L-^v";
    // 0x80-0xAF letters, 0xB0-0xDF lines and blocks, 0xE0-0xFF Greek and signs.
    const char* upper =
        "CueaaaaceeeiiiAAEaAooouuyOUc#YPfaiounNao?--?"
        "?!<>"
        "###|++++++|+++++"
        "++++-++++++++-++"
        "+++++++++++#####"
        "aBGpSsutFTOd8fen=+><()/~o..vn2# ";
    for (std::size_t i = 0; i < 32; ++i)
        table[i] = controls[i];
    for (std::size_t i = 32; i < 127; ++i)
        table[i] = static_cast<char>(i);
    table[127] = '^';
    for (std::size_t i = 128; i < 256; ++i)
        table[i] = upper[i - 128];
    return table;
}

constexpr std::array<char, 256> AsciiStandIns = BuildAsciiStandIns();

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte)
{
    return Glyphs[byte];
}

char Cp437ToAscii(std::uint8_t byte)
{
    return AsciiStandIns[byte];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character)
{
    const auto it = std::lower_bound(Reverse.begin(), Reverse.end(), character,
                                     [](const ReverseEntry& e, char32_t c) { return e.Character < c; });
    if (it == Reverse.end() || it->Character != character)
        return std::nullopt;
    return it->Byte;
}

std::string Cp437ToUtf8(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Every glyph of the code page lies in the basic plane.
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

bool LocaleUsesUtf8()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        const bool utf8 = codeset != nullptr && std::string_view(codeset) == "UTF-8";
        std::setlocale(LC_CTYPE, saved.c_str());
        return utf8;
    }
    // A locale that is named but not installed: its name still says what
    // the terminal speaks.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string value = UpperCaseAscii(GetEnv(variable));
        if (!value.empty())
            return value.find("UTF-8") != std::string::npos || value.find("UTF8") != std::string::npos;
    }
    return false;
}

}  // namespace platform
