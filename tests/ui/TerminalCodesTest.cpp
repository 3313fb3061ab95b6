#include "ui/TerminalCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ui::TerminalCodes;

std::string Shown(const TerminalCodes::Glyph& glyph)
{
    return std::string(glyph.Bytes.data(), glyph.Length) + (glyph.LineDrawing ? " (lines)" : "");
}

TEST(TerminalCodes, GlyphsInUtf8AndOnATerminalWithoutIt)
{
    // The line-drawing characters this terminal has: lines and corners, no
    // block and no arrows.
    const std::unordered_map<char, char> lineDrawing = {{'q', 'q'}, {'x', 'x'}, {'l', 'l'}, {'k', 'k'}};
    const struct {
        std::uint8_t Byte;
        std::string Utf8;
        std::string Narrow;
    } rows[] = {
        {'A', "A", "A"},
        {0xC4, "\u2500", "q (lines)"},  // a single horizontal line
        {0xCD, "\u2550", "q (lines)"},  // a double one: the terminal has one kind only
        {0xC9, "\u2554", "l (lines)"},
        {0xDB, "\u2588", "#"},  // a block, which the terminal lacks
        {0x1A, "\u2192", ">"},  // an arrow, the same
        {0xD9, "\u2518", "+"},  // a corner the terminal lacks
        {0x82, "\u00e9", "e"},  // an accented letter without its accent
        {0x00, " ", " "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.Byte));
        EXPECT_EQ(Shown(TerminalCodes::Utf8Glyph(row.Byte)), row.Utf8);
        EXPECT_EQ(Shown(TerminalCodes::NarrowGlyph(row.Byte, lineDrawing)), row.Narrow);
    }
}

}  // namespace
