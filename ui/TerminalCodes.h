#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace ui {

// What the bytes of one terminal mean, worked out once from its terminfo
// entry: how to reset the attributes, clear the screen, move the cursor,
// show each PC attribute byte and each code page 437 byte. The ncursesw
// back-end fills it in; tests fill it with plain ANSI codes.
struct TerminalCodes {
    // One code page 437 byte as the terminal shows it: up to four bytes
    // (UTF-8), drawn in the line-drawing set where LineDrawing is set.
    struct Glyph {
        std::array<char, 4> Bytes{};
        std::uint8_t Length = 1;
        bool LineDrawing = false;
    };
    static constexpr std::uint8_t ModeBold = 1, ModeReverse = 2;

    std::string Reset;  // every attribute off (sgr0)
    std::string Clear;  // the screen cleared, the cursor at the top left
    std::string Bold;
    std::string Reverse;
    std::string EnterLineDrawing;
    std::string LeaveLineDrawing;
    // Per PC attribute byte: the modes it needs (ModeBold, ModeReverse) and
    // the colour codes that follow them (empty without colours).
    std::array<std::uint8_t, 256> Modes{};
    std::array<std::string, 256> Colours;
    std::array<Glyph, 256> Glyphs{};
    // The cursor goes to row, column (from 0) by ESC [ row ; column H
    // unless MoveCursor is given, which appends the terminal's own code.
    std::function<void(std::string& out, int row, int column)> MoveCursor;
    // Writing the bottom right cell would scroll the screen (automatic
    // margins without the newline glitch): that cell is left alone.
    bool SkipLastCell = false;
    // Scrolling rows top to bottom (from 0) of the screen: the code that
    // sets that scroll region (the whole screen afterwards), and the codes
    // that move the rows of the region up a line with the cursor on its
    // bottom row, and down a line with the cursor on its top row. Without a
    // region code, moved rows are written again.
    std::function<void(std::string& out, int top, int bottom)> ScrollRegion;
    std::string ScrollUp;
    std::string ScrollDown;

    // ANSI colours of the 16 PC colours, UTF-8 glyphs: what xterm and its
    // kin understand.
    static TerminalCodes Ansi();
    // The glyph of a code page 437 byte in UTF-8.
    static Glyph Utf8Glyph(std::uint8_t byte);
    // The glyph of a code page 437 byte on a terminal without UTF-8: the
    // terminal's line-drawing character for a line or block glyph where its
    // table of them (pairs of a VT100 letter and the terminal's character)
    // has it, otherwise an ASCII stand-in.
    static Glyph NarrowGlyph(std::uint8_t byte, const std::unordered_map<char, char>& lineDrawing);
};

// Appends a number in decimal.
void AppendDecimal(std::string& out, int value);

}  // namespace ui
