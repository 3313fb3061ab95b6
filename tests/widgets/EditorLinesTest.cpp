#include "widgets/EditorLines.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "widgets/EditorText.h"

namespace widgets {
namespace {

EditorText Loaded(std::string_view text, int size = 100)
{
    EditorText store(size);
    store.Load(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return store;
}

// Text ends at its first NUL, so a case cannot hold a zero byte.
struct PrimitiveCase {
    const char* Text;
    int P;
    int Expected;
};

// Runs each case twice, as loaded and with the gap at the end of the text, so that a primitive
// which reads across the gap wrongly shows up.
void CheckPrimitive(const char* name, int (*primitive)(const EditorText&, int),
                    std::initializer_list<PrimitiveCase> cases)
{
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(std::string(name) + " of \"" + c.Text + "\" at " + std::to_string(c.P));
        EditorText text = Loaded(c.Text);
        EXPECT_EQ(primitive(text, c.P), c.Expected);
        // The gap's place must not matter, except where the start of a line meets the cursor between CR and LF.
        text.MoveGapTo(text.Length());
        EXPECT_EQ(primitive(text, c.P), c.Expected);
    }
}

TEST(EditorLines, LinePrimitives)
{
    CheckPrimitive("EndOfLine", &EndOfLine,
                   {{"ab\r\ncd", 0, 2}, {"ab\r\ncd", 2, 2}, {"ab\r\ncd", 4, 6}, {"", 0, 0}, {"a\nb", 0, 3}});
    CheckPrimitive("StartOfLine", &StartOfLine,
                   {{"ab\r\ncd", 1, 0},
                    {"ab\r\ncd", 5, 4},
                    {"ab\r\ncd", 4, 4},
                    {"ab\rcd", 4, 3},
                    {"a\nb", 3, 0},
                    {"\r\n\r\n", 4, 4},
                    {"", 0, 0}});
    CheckPrimitive("CharAfter", &CharAfter,
                   {{"ab\r\ncd", 0, 1}, {"ab\r\ncd", 2, 4}, {"ab\r\ncd", 6, 6}, {"a\r", 1, 2}, {"a\nb", 1, 2}});
    CheckPrimitive("CharBefore", &CharBefore,
                   {{"ab\r\ncd", 0, 0}, {"ab\r\ncd", 4, 2}, {"ab\r\ncd", 5, 4}, {"a\nb", 2, 1}, {"\rb", 1, 0}});
    CheckPrimitive("LineBelow", &LineBelow, {{"ab\r\ncd", 1, 4}, {"ab\r\ncd", 5, 6}, {"ab\rcd", 0, 3}});
    CheckPrimitive("LineAbove", &LineAbove,
                   {{"ab\r\ncd", 4, 0}, {"ab\r\ncd", 5, 4}, {"ab\r\ncd", 1, 0}, {"ab\r\ncd\r\nef", 8, 4}});
}

TEST(EditorLines, WordPrimitives)
{
    CheckPrimitive("WordAfter", &WordAfter,
                   {{"one two", 0, 4},
                    {"one two", 2, 4},
                    {"one two", 3, 4},
                    {"one two", 4, 7},
                    {"one\r\n  two", 0, 7},
                    {"a,b", 0, 3},
                    {"\xE9t\xE9 x", 0, 4},
                    {"a\x01"
                     "b",
                     0, 2}});
    CheckPrimitive(
        "WordBefore", &WordBefore,
        {{"one two", 7, 4}, {"one two", 4, 0}, {"one two", 5, 4}, {"one\r\n  two", 7, 0}, {"  x", 2, 0}, {"", 0, 0}});
}

TEST(EditorLines, ColumnsExpandTabsToMultiplesOfEight)
{
    const EditorText text = Loaded("a\tb\tc\r\nxy");
    EXPECT_EQ(ColumnAt(text, 0, 1), 1);
    EXPECT_EQ(ColumnAt(text, 0, 2), 8);
    EXPECT_EQ(ColumnAt(text, 0, 3), 9);
    EXPECT_EQ(ColumnAt(text, 0, 4), 16);
    EXPECT_EQ(PositionAtColumn(text, 0, 8), 2);
    EXPECT_EQ(PositionAtColumn(text, 0, 5), 1);   // inside the tab: the position before it
    EXPECT_EQ(PositionAtColumn(text, 0, 40), 5);  // stops at the CR
    EXPECT_EQ(PositionAtColumn(text, 7, 40), 9);  // stops at the text end
}

TEST(EditorLines, MoveByLinesKeepsTheColumn)
{
    struct Case {
        const char* Text;
        int P;
        int Count;
        int Expected;
    };
    const Case cases[] = {
        {"abcd\r\nxy\r\nabcd", 3, 1, 8},  // column 3 on a short line: its end
        {"abcd\r\nxy\r\nabcd", 3, 2, 13}, {"abcd\r\nxy\r\nabcd", 13, -2, 3},
        {"abcd\r\nxy", 2, -1, 0},                                            // up on the first line: the text start
        {"abcd\r\nxy", 7, 1, 8},                                             // down on the last line: the text end
        {"abcd\r\nxy", 1, 5, 8},          {"a\tb\r\nabcdefghij", 2, 1, 13},  // column 8 after the tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + " from " + std::to_string(c.P) + " by " + std::to_string(c.Count));
        const EditorText text = Loaded(c.Text);
        EXPECT_EQ(MoveByLines(text, c.P, c.Count), c.Expected);
    }
}

}  // namespace
}  // namespace widgets
