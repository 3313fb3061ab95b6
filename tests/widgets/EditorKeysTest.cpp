#include "widgets/EditorKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "widgets/EditorCommands.h"

namespace widgets {
namespace {

TEST(EditorKeys, TablesHoldTheirEntriesInOrder)
{
    EXPECT_EQ(EditorKeyTable(0).size(), 46u);
    EXPECT_EQ(EditorKeyTable(1).size(), 21u);
    EXPECT_EQ(EditorKeyTable(2).size(), 20u);
    EXPECT_EQ(EditorKeyTable(3).size(), 5u);
    EXPECT_EQ(EditorKeyTable(4).size(), 1u);
    // Table 0: Ctrl+A to Ctrl+Z without Ctrl+P, then the special keys.
    auto first = EditorKeyTable(0);
    int i = 0;
    for (std::uint16_t c = 1; c <= 26; ++c) {
        if (c == 0x10)
            continue;
        EXPECT_EQ(first[static_cast<std::size_t>(i++)].Key, c);
    }
    const std::uint16_t special[] = {
        ui::kbLeft,    ui::kbRight, ui::kbCtrlLeft, ui::kbCtrlRight, ui::kbHome,     ui::kbEnd,      ui::kbCtrlHome,
        ui::kbCtrlEnd, ui::kbUp,    ui::kbDown,     ui::kbPgUp,      ui::kbPgDn,     ui::kbCtrlPgUp, ui::kbCtrlPgDn,
        ui::kbIns,     ui::kbDel,   ui::kbCtrlBack, ui::kbShiftIns,  ui::kbShiftDel, ui::kbCtrlIns,  ui::kbCtrlDel};
    for (std::uint16_t key : special)
        EXPECT_EQ(first[static_cast<std::size_t>(i++)].Key, key);
    // The second-key tables: digits first, then the letters.
    const std::string quick = "0123456789ACDFHILRSUY";
    const std::string block = "0123456789BCDFHKSTYX";
    for (std::size_t k = 0; k < quick.size(); ++k)
        EXPECT_EQ(EditorKeyTable(1)[k].Key, static_cast<std::uint16_t>(quick[k]));
    for (std::size_t k = 0; k < block.size(); ++k)
        EXPECT_EQ(EditorKeyTable(2)[k].Key, static_cast<std::uint16_t>(block[k]));
}

// One call of TranslateKey: the prefix state and key going in, then the result and prefix state
// expected back. Command is 0 in the cases whose kind is Prefix or Key.
struct TranslationCase {
    const char* Name;
    int Prefix;
    std::uint16_t Key;
    std::uint8_t Shift;
    KeyTranslationKind Kind;
    std::uint16_t Command;
    int PrefixAfter;
};

TEST(EditorKeys, TranslatesKeysThroughTheTables)
{
    using K = KeyTranslationKind;
    const TranslationCase cases[] = {
        {"Enter is Ctrl+M", 0, ui::kbEnter, 0, K::Command, cmNewLine, 0},
        {"Backspace is Ctrl+H", 0, ui::kbBack, 0, K::Command, cmBackSpace, 0},
        {"Tab is Ctrl+I", 0, ui::kbTab, 0, K::Command, cmTabToStop, 0},
        {"Ctrl+I told apart from Tab", 0, ui::kbCtrlIApartFromTab, 0, K::Command, cmTabToStop, 0},
        {"Ctrl+Backspace", 0, ui::kbCtrlBack, 0, K::Command, cmDelStart, 0},
        {"Left", 0, ui::kbLeft, 0, K::Command, cmCharLeft, 0},
        {"Shift+Left from the keypad", 0, 0x4B34, ui::shift::LeftShift, K::Command, cmCharLeft, 0},
        {"Ctrl+PgUp", 0, ui::kbCtrlPgUp, 0, K::Command, cmTextStart, 0},
        {"Shift+Del", 0, ui::kbShiftDel, 0, K::Command, ui::cmCut, 0},
        {"Ctrl+Q starts table 1", 0, ui::kbCtrlQ, 0, K::Prefix, 0, 1},
        {"Ctrl+K starts table 2", 0, ui::kbCtrlK, 0, K::Prefix, 0, 2},
        {"Ctrl+O starts table 3", 0, ui::kbCtrlO, 0, K::Prefix, 0, 3},
        {"Ctrl+J starts table 4", 0, ui::kbCtrlJ, 0, K::Prefix, 0, 4},
        {"a letter", 0, 0x1E61, 0, K::Key, 0, 0},
        {"Escape", 0, ui::kbEsc, 0, K::Key, 0, 0},
        {"Ctrl+Space", 0, ui::kbNoKey, 0, K::Key, 0, 0},
        {"Alt+X", 0, ui::kbAltX, 0, K::Key, 0, 0},
        {"Ctrl+Q y", 1, 0x1579, 0, K::Command, cmDelEnd, 0},
        {"Ctrl+Q Ctrl+Y", 1, ui::kbCtrlY, 0, K::Command, cmDelEnd, 0},
        {"Ctrl+Q 0", 1, 0x0B30, 0, K::Command, cmJumpMark0, 0},
        {"Ctrl+Q 9", 1, 0x0A39, 0, K::Command, cmJumpMark0 + 9, 0},
        {"Ctrl+K 1", 2, 0x0231, 0, K::Command, cmSetMark0 + 1, 0},
        {"Ctrl+K B", 2, 0x3062, 0, K::Command, cmStartSelect, 0},
        {"Ctrl+K D", 2, 0x2064, 0, K::Command, cmSaveText, 0},
        {"Ctrl+K Z is unbound", 2, 0x2C7A, 0, K::Key, 0, 0},
        {"Ctrl+K Escape is unbound", 2, ui::kbEsc, 0, K::Key, 0, 0},
        {"Ctrl+O W", 3, 0x1177, 0, K::Command, cmToggleWrap, 0},
        {"Ctrl+O Ctrl+C", 3, ui::kbCtrlC, 0, K::Command, cmCenterLine, 0},
        {"Ctrl+O t", 3, 0x1474, 0, K::Command, cmTabToStop, 0},
        {"Ctrl+O Ctrl+T", 3, ui::kbCtrlT, 0, K::Command, cmTabToStop, 0},
        {"Ctrl+J L", 4, 0x264C, 0, K::Command, cmJumpLine, 0},
        {"Ctrl+J Ctrl+J does not chain", 4, ui::kbCtrlJ, 0, K::Key, 0, 0},
    };
    for (const TranslationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int prefix = c.Prefix;
        ui::KeyEvent key{c.Key, c.Shift};
        const KeyTranslation result = TranslateKey(key, prefix);
        EXPECT_EQ(result.Kind, c.Kind);
        EXPECT_EQ(result.Command, c.Command);
        EXPECT_EQ(prefix, c.PrefixAfter);
    }
}

TEST(EditorKeys, UnboundSecondKeyStaysAsTyped)
{
    int prefix = 2;
    ui::KeyEvent key{0x2C7A, 0};  // z
    TranslateKey(key, prefix);
    EXPECT_EQ(key.KeyCode, 0x2C7A);  // lower case still: the upper-casing is only for the lookup

    ui::KeyEvent shifted{0x4B34, ui::shift::RightShift};
    TranslateKey(shifted, prefix);
    EXPECT_EQ(shifted.KeyCode, 0x4B00);
}

}  // namespace
}  // namespace widgets
