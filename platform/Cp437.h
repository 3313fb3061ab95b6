#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 437, the character set of every text the program holds: the
// glyph of each byte as a Unicode character, and the way back for typed
// characters. Byte 0 shows as a blank; the control bytes 0x01-0x1F and 0x7F
// show their PC glyphs (smileys, arrows, triangles) as the PC screen did.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The nearest ASCII character (0x20-0x7E) for a terminal that cannot show
// the glyph: the letter without its accent, "+" "-" "|" for lines, "#" for
// blocks, "^" "v" "<" ">" for arrows.
char Cp437ToAscii(std::uint8_t byte);

// The byte of code page 437 that shows this character, or nothing when the
// code page lacks it. A blank gives 0x20 (never byte 0), and a few look-alike
// characters that keyboards produce (the Greek small mu, beta, the ohm sign)
// give the byte whose glyph they resemble.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// The text with every byte written as the UTF-8 of its glyph, as the screen
// shows it: what a report in a UTF-8 locale prints for a name of the BBS.
std::string Cp437ToUtf8(std::string_view text);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) speaks UTF-8. The
// program's own locale is left as it was.
bool LocaleUsesUtf8();

}  // namespace platform
