#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace {

TEST(Cp437, ShowsKnownGlyphs)
{
    const struct {
        std::uint8_t Byte;
        char32_t Glyph;
    } rows[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x18, U'\u2191'}, {0x1E, U'\u25B2'},
        {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'},
        {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
        {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
        {0xE6, U'\u00B5'}, {0xF0, U'\u2261'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Byte));
        EXPECT_EQ(platform::Cp437ToUnicode(row.Byte), row.Glyph);
    }
}

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack)
{
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char32_t glyph = platform::Cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(glyph).second) << "glyph used twice";
        EXPECT_EQ(platform::UnicodeToCp437(glyph), std::optional<std::uint8_t>(static_cast<std::uint8_t>(b)));
    }
}

TEST(Cp437, TypedCharactersBecomeBytesOrAreRefused)
{
    const struct {
        char32_t Typed;
        std::optional<std::uint8_t> Byte;
    } rows[] = {
        {U' ', 0x20},
        {U'a', 0x61},
        {U'\u00E9', 0x82},
        {U'\u00DC', 0x9A},
        {U'\u03BC', 0xE6},
        {U'\u03B2', 0xE1},
        {U'\u2126', 0xEA},
        {U'\u20AC', std::nullopt},
        {U'\u4E2D', std::nullopt},
        {U'\u00C0', std::nullopt},
        {U'\U0001F600', std::nullopt},
        {U'\0', std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.Typed));
        EXPECT_EQ(platform::UnicodeToCp437(row.Typed), row.Byte);
    }
}

TEST(Cp437, AsciiStandInsAreNearestPrintableCharacters)
{
    const struct {
        std::uint8_t Byte;
        char Ascii;
    } rows[] = {
        {0x00, ' '}, {0x10, '>'}, {0x18, '^'}, {0x1F, 'v'}, {0x41, 'A'}, {0x7E, '~'}, {0x7F, '^'},
        {0x80, 'C'}, {0x82, 'e'}, {0x9A, 'U'}, {0xA5, 'N'}, {0xAF, '>'}, {0xB0, '#'}, {0xB3, '|'},
        {0xBA, '|'}, {0xC4, '-'}, {0xCD, '-'}, {0xC9, '+'}, {0xD9, '+'}, {0xDB, '#'}, {0xDF, '#'},
        {0xE1, 'B'}, {0xF0, '='}, {0xFD, '2'}, {0xFF, ' '},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Byte));
        EXPECT_EQ(platform::Cp437ToAscii(row.Byte), row.Ascii);
    }
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const char c = platform::Cp437ToAscii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
    }
}

TEST(Cp437, TextBecomesTheUtf8OfItsGlyphs)
{
    EXPECT_EQ(platform::Cp437ToUtf8("F\x81r caf\x82"), "F\xC3\xBCr caf\xC3\xA9");
    // Box drawing (three bytes), the control glyphs a name may hold, and
    // byte 0 as a blank.
    EXPECT_EQ(platform::Cp437ToUtf8(std::string("\xC9\xCD\t\x01\x00", 5)),
              "\xE2\x95\x94\xE2\x95\x90\xE2\x97\x8B\xE2\x98\xBA ");
    EXPECT_EQ(platform::Cp437ToUtf8("plain ASCII"), "plain ASCII");
}

}  // namespace
