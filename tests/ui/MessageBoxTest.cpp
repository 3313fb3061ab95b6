#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/SnapshotProgram.h"
#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/MessageBox.h"
#include "ui/Program.h"
#include "ui/StaticText.h"

namespace {

using namespace ui;

using karvo::test::SnapshotProgram;

TEST(MessageBox, FormatsItsText)
{
    struct Case {
        const char* Text;
        // An initializer_list does not own its elements. They live as long as the array of cases
        // because that is filled directly with braces; cases copied into a longer-lived container
        // would be left with dangling lists.
        std::initializer_list<long> Args;
        const char* Expected;
    };
    // Only "%d" and "%%" are replaced. A "%d" with no number left stays as written, numbers left
    // over are ignored, and "%s" or a lone "%" passes through.
    const Case cases[] = {
        {"%d files", {12}, "12 files"},
        {"%d of %d", {3, -4}, "3 of -4"},
        {"100%% done", {}, "100% done"},
        {"1.00%% Non-Ascii", {7}, "1.00% Non-Ascii"},
        {"%d%%", {50}, "50%"},
        {"no argument left: %d", {}, "no argument left: %d"},
        {"%s and a lone %", {}, "%s and a lone %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatMessage(c.Text, c.Args), c.Expected);
    }
}

TEST(StaticText, WrapsAtBlanksBreaksAtReturnsAndCentresMarkedParagraphs)
{
    struct Case {
        const char* Text;
        int Width;
        std::vector<TextRow> Rows;
    };
    const Case cases[] = {
        {"one two three", 9, {{"one two", 0}, {"three", 0}}},
        {"abcdefghijkl", 5, {{"abcde", 0}, {"fghij", 0}, {"kl", 0}}},
        {"a\rb\nc\r\nd", 9, {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}}},
        {"a\n\nb", 9, {{"a", 0}, {"", 0}, {"b", 0}}},
        {"\x03"
         "abc",
         9,
         {{"abc", 3}}},
        {"\x03"
         "one two three",
         9,
         {{"one two", 1}, {"three", 2}}},
        {"left\r\x03mid", 9, {{"left", 0}, {"mid", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Text)));
        EXPECT_EQ(WrapText(c.Text, c.Width, 10), c.Rows);
    }
    EXPECT_EQ(WrapText("a b c d", 1, 2).size(), 2u);
}

TEST(MessageBox, ShowsKindTextAndButtonsCentred)
{
    MemoryScreen screen(40, 9);
    SnapshotProgram program(screen);
    screen.PushIdle();
    screen.PushKey(kbAltN);
    EXPECT_EQ(MessageBox(program,
                         "\x03"
                         "Delete %d files?",
                         mfConfirmation | mfYesNoCancel, {3}),
              cmNo);
    ASSERT_EQ(program.Rows.size(), 9u);
    EXPECT_NE(program.Rows[0].find(" Confirm "), std::string::npos);
    // The text spans columns 3 to 37; centred, it starts at 13.
    EXPECT_EQ(program.Rows[2].substr(3, 35), "          Delete 3 files?          ");
    // Three buttons of ten columns, two apart, centred: they start at 3, 15 and 27.
    EXPECT_EQ(program.Rows[6].substr(3, 34), "   Yes   \xDC      No   \xDC    Cancel \xDC");
    EXPECT_EQ(
        program.Rows[7].substr(3, 34),
        "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF    \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF    \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
}

TEST(MessageBox, GivesTheCommandOfTheButtonPressed)
{
    struct Case {
        const char* Name;
        std::uint16_t Options;
        std::vector<std::uint16_t> Keys;
        std::uint16_t Expected;
    };
    // Escape gives cmCancel even when the box has no such button. Enter presses the first button
    // until Tab moves on to the next.
    const Case cases[] = {
        {"enter presses the first button", mfYesNoCancel, {kbEnter}, cmYes},
        {"escape cancels", mfYesNoCancel, {kbEsc}, cmCancel},
        {"escape cancels without a cancel button", mfOKButton, {kbEsc}, cmCancel},
        {"enter on a single button", mfOKButton, {kbEnter}, cmOK},
        {"tab to the second button", mfOKCancel, {kbTab, kbEnter}, cmCancel},
        {"the plain hot letter", mfYesNoCancel, {0x3179}, cmYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(60, 20);
        Program program(screen);
        for (std::uint16_t k : c.Keys)
            screen.PushKey(k);
        EXPECT_EQ(MessageBox(program, "Question", mfWarning | c.Options), c.Expected);
        // The box must have left the program again, whichever way it ended.
        EXPECT_TRUE(program.Subviews().empty());
    }
}

TEST(MessageBox, RectPlacesTheBoxAndTitlesFollowTheKind)
{
    const std::pair<std::uint16_t, const char*> kinds[] = {{mfWarning, " Warning "},
                                                           {mfError, " Error "},
                                                           {mfInformation, " Information "},
                                                           {mfConfirmation, " Confirm "}};
    for (const auto& [kind, title] : kinds) {
        SCOPED_TRACE(title);
        MemoryScreen screen(60, 20);
        SnapshotProgram program(screen);
        screen.PushIdle();
        MessageBoxRect(program, Rect(5, 3, 55, 12), "text", kind | mfOKButton);
        ASSERT_EQ(program.Rows.size(), 20u);
        EXPECT_EQ(program.Rows[3].find(title) != std::string::npos, true);
        EXPECT_EQ(program.Rows[5].substr(8, 4), "text");
    }
}

// A question's lines are its text's "\n"s, each centred (or each where it
// starts); a "%" in a path shows as it is.
TEST(MessageBox, AskShowsEachLineOfPlainText)
{
    for (const MessageLayout layout : {MessageLayout::Centred, MessageLayout::AsWritten}) {
        SCOPED_TRACE(layout == MessageLayout::Centred ? "centred" : "as written");
        MemoryScreen screen(40, 9);
        SnapshotProgram program(screen);
        screen.PushIdle();
        screen.PushKey(kbEnter);
        EXPECT_EQ(Ask(program, "C:\\100%\\FILES.BBS\nSave it?", mfWarning | mfYesButton | mfNoButton, layout), cmYes);
        ASSERT_EQ(program.Rows.size(), 9u);
        const bool centred = layout == MessageLayout::Centred;
        // The text spans columns 3 to 37.
        EXPECT_EQ(program.Rows[2].find("C:\\100%\\FILES.BBS"), centred ? 3 + (35 - 17) / 2 : 3u);
        EXPECT_EQ(program.Rows[3].find("Save it?"), centred ? 3 + (35 - 8) / 2 : 3u);
    }
}

TEST(MessageBox, WarningsAndErrorsShowPlainTextCentredOrAsWritten)
{
    struct Case {
        const char* Name;
        void (*Show)(Program&, std::string_view, MessageLayout);
        MessageLayout Layout;
        const char* Title;
        std::size_t Column;  // where the text starts in its row of the 40-column box
    };
    // "50%% of %d files" is 16 columns; the text area is columns 3 to 37.
    const Case cases[] = {
        {"warning, centred", ShowWarning, MessageLayout::Centred, " Warning ", 3 + (35 - 16) / 2},
        {"error, centred", ShowError, MessageLayout::Centred, " Error ", 3 + (35 - 16) / 2},
        {"warning as written", ShowWarning, MessageLayout::AsWritten, " Warning ", 3},
        {"error as written", ShowError, MessageLayout::AsWritten, " Error ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(40, 9);
        SnapshotProgram program(screen);
        screen.PushIdle();
        screen.PushKey(kbEnter);
        c.Show(program, "50%% of %d files", c.Layout);
        ASSERT_EQ(program.Rows.size(), 9u);
        EXPECT_NE(program.Rows[0].find(c.Title), std::string::npos);
        // Every "%" shows as it is: the text is never a format.
        EXPECT_EQ(program.Rows[2].find("50%% of %d files"), c.Column);
        EXPECT_NE(program.Rows[6].find("OK"), std::string::npos);
        EXPECT_TRUE(program.Subviews().empty());
    }
}

}  // namespace
