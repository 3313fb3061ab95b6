#include "widgets/NumericInputLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Keys.h"
#include "ui/Label.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace widgets {
namespace {

class Field : public ::testing::Test {
protected:
    Field() : Screen(40, 6), App(Screen)
    {
        Dialog = &App.Insert(std::make_unique<ui::Group>(ui::Rect(0, 0, 40, 6)));
        Dialog->SetOptions(Dialog->Options() | ui::option::Selectable);
    }
    NumericInputLine& Make(int maxLen, std::int32_t lower, std::int32_t upper, std::uint16_t options)
    {
        auto& line = Dialog->Insert(
            std::make_unique<NumericInputLine>(ui::Rect(18, 1, 22, 2), maxLen, lower, upper, options,
                                               [this](const std::string& message) { Reports.push_back(message); }));
        return line;
    }
    ui::Label& LabelFor(ui::View& link, std::string text)
    {
        return Dialog->Insert(std::make_unique<ui::Label>(ui::Rect(1, 1, 17, 2), std::move(text), &link));
    }
    static ui::Event Send(ui::View& view, ui::Event event)
    {
        view.HandleEvent(event);
        return event;
    }
    static void Type(ui::View& view, std::string_view text)
    {
        for (char c : text)
            Send(view, ui::Event::KeyPress(
                           static_cast<std::uint16_t>((ui::ScanCodeFor(c) << 8) | static_cast<std::uint8_t>(c))));
    }

    ui::MemoryScreen Screen;
    ui::Program App;
    ui::Group* Dialog = nullptr;
    std::vector<std::string> Reports;
};

TEST(NumericText, ParsesDecimalAndHexadecimal)
{
    struct Case {
        const char* Text;
        std::optional<std::int32_t> Value;
    };
    const Case cases[] = {
        {"0", 0},
        {"99", 99},
        {"-5", -5},
        {"$1F", 31},
        {"$1f", 31},
        {"$-1F", -31},
        {"-$1F", -31},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"1A", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseNumber(c.Text), c.Value);
    }
    EXPECT_EQ(HexText(255), "$FF");
    EXPECT_EQ(HexText(0), "$0");
    EXPECT_EQ(HexText(-31), "$-1F");
    EXPECT_EQ(HexText(INT32_MIN), "$-80000000");
}

TEST_F(Field, CounterFieldTakesDigitsOnly)
{
    auto& line = Make(2, 0, 99, 0);
    Type(line, "a-$ .7");
    EXPECT_EQ(line.Data, "7");
    Type(line, "12");
    EXPECT_EQ(line.Data, "71");  // at most two characters
}

TEST_F(Field, MinusOnlyFirstAndOnlyWithANegativeLowerBound)
{
    auto& line = Make(6, -50, 50, 0);
    Type(line, "4-");
    EXPECT_EQ(line.Data, "4");
    Send(line, ui::Event::KeyPress(ui::kbHome));
    Type(line, "-");
    EXPECT_EQ(line.Data, "-4");
}

TEST_F(Field, HexadecimalDigitsFollowADollar)
{
    auto& line = Make(8, 0, 100000, numeric::HexInput);
    // The first a comes before the dollar and is refused; after it a and f go in as capitals, 9
    // follows, and g is no hexadecimal digit.
    Type(line, "a$af9g");
    EXPECT_EQ(line.Data, "$AF9");
    EXPECT_TRUE(line.CheckValue());
    EXPECT_EQ(line.Number(), 0xAF9);
}

TEST_F(Field, SetNumberClampsToTheBounds)
{
    auto& line = Make(2, 0, 99, 0);
    struct Case {
        std::int32_t In;
        const char* Shown;
    };
    for (const Case& c : {Case{150, "99"}, Case{-5, "0"}, Case{42, "42"}}) {
        SCOPED_TRACE(c.In);
        line.SetNumber(c.In);
        EXPECT_EQ(line.Data, c.Shown);
        EXPECT_EQ(line.Number(), std::stoi(c.Shown));
    }
}

TEST_F(Field, HexadecimalDisplayReadsBack)
{
    auto& line = Make(20, -1000, 1000, numeric::HexDisplay);
    // Only HexDisplay was asked for; HexInput comes along, since the field has to read back what
    // it shows, such as $FF for 255.
    EXPECT_EQ(line.NumericOptions, numeric::HexDisplay | numeric::HexInput);
    for (std::int32_t value : {255, -31, 0}) {
        SCOPED_TRACE(value);
        line.SetNumber(value);
        EXPECT_EQ(line.Data, HexText(value));
        EXPECT_EQ(line.Number(), value);
    }
}

TEST_F(Field, EmptyIsNotANumberUnlessOptionTwo)
{
    auto& plain = Make(2, 0, 99, 0);
    EXPECT_FALSE(plain.CheckValue());
    auto& zero = Make(2, 0, 99, numeric::EmptyIsZero);
    EXPECT_EQ(zero.Data, "0");
    zero.SetText("");
    EXPECT_TRUE(zero.CheckValue());
    EXPECT_EQ(zero.Data, "0");
    // An empty field would count as 0, which lies outside 1 to 99, so the check still fails.
    auto& positive = Make(2, 1, 99, numeric::EmptyIsZero);
    positive.SetText("");
    EXPECT_FALSE(positive.CheckValue());
}

TEST_F(Field, ClosingWithAnythingButCancelChecksTheValue)
{
    auto& line = Make(2, 0, 99, 0);
    LabelFor(line, "~D~ownloadcounter");
    line.SetText("");
    EXPECT_TRUE(line.Valid(ui::cmCancel));
    EXPECT_TRUE(line.Valid(ui::cmValid));
    EXPECT_TRUE(Reports.empty());

    Make(2, 0, 99, 0).Select();  // the focus is elsewhere
    ASSERT_FALSE(line.GetState(ui::state::Selected));
    EXPECT_FALSE(line.Valid(ui::cmOK));
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0], "\"Downloadcounter\"\r\nValue not within range 0 to 99");
    EXPECT_TRUE(line.GetState(ui::state::Selected));

    line.SetText("7");
    EXPECT_TRUE(line.Valid(ui::cmOK));
    line.SetText("99");
    EXPECT_TRUE(line.Valid(ui::cmOK));
    EXPECT_EQ(Reports.size(), 1u);
}

TEST_F(Field, TabWithABadValueKeepsTheFocus)
{
    auto& line = Make(2, 10, 99, 0);
    line.SetText("5");
    const ui::Event tab = Send(line, ui::Event::KeyPress(ui::kbTab));
    EXPECT_EQ(tab.What, ui::EventKind::Nothing);
    const ui::Event back = Send(line, ui::Event::KeyPress(ui::kbShiftTab));
    EXPECT_EQ(back.What, ui::EventKind::Nothing);
    EXPECT_EQ(Reports.size(), 2u);
    EXPECT_EQ(line.SelEnd - line.SelStart, 1);  // the whole text is selected

    line.SetText("50");
    EXPECT_EQ(Send(line, ui::Event::KeyPress(ui::kbTab)).What, ui::EventKind::KeyDown);
    EXPECT_EQ(Reports.size(), 2u);
}

TEST_F(Field, RangeMessageNamesTheLastLinkedLabel)
{
    auto& line = Make(4, -5, 300, numeric::HexInput);
    // HexInput adds each bound in hexadecimal (300 is 0x12C); with no label linked yet, the
    // message has no quoted name.
    EXPECT_EQ(line.RangeErrorText(), "\r\nValue not within range -5($-5) to 300($12C)");
    auto& other = Make(2, 0, 9, 0);
    LabelFor(other, "Other");
    LabelFor(line, "~F~irst");
    LabelFor(line, "Se~c~ond");
    EXPECT_EQ(line.RangeErrorText(), "\"Second\"\r\nValue not within range -5($-5) to 300($12C)");
}

// Looks at the screen on the idle tick, while the message box is up.
class WatchingProgram : public ui::Program {
public:
    WatchingProgram(ui::MemoryScreen& screen) : ui::Program(screen), Watched(screen) {}
    void Idle() override
    {
        Flush();
        for (int y = 0; y < Watched.Size().Y; ++y)
            Rows.push_back(Watched.RowText(y));
    }
    ui::MemoryScreen& Watched;
    std::vector<std::string> Rows;
};

TEST(NumericField, ShowsTheRangeErrorInAnErrorBox)
{
    ui::MemoryScreen screen(80, 25);
    WatchingProgram app(screen);
    auto& dialog = app.Insert(std::make_unique<ui::Group>(ui::Rect(0, 0, 80, 25)));
    dialog.SetOptions(dialog.Options() | ui::option::Selectable);
    auto& line = dialog.Insert(std::make_unique<NumericInputLine>(ui::Rect(18, 1, 22, 2), 2, 0, 99, 0));
    dialog.Insert(std::make_unique<ui::Label>(ui::Rect(1, 1, 17, 2), "100% counter", &line));
    screen.PushIdle();
    screen.PushKey(ui::kbEnter);
    EXPECT_FALSE(line.Valid(ui::cmOK));
    EXPECT_EQ(screen.ScriptLeft(), 0u);  // the box ran and took the Enter
    auto shows = [&](const std::string& text) {
        return std::any_of(app.Rows.begin(), app.Rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(shows("\"100% counter\""));
    EXPECT_TRUE(shows("Value not within range 0 to 99"));
}

}  // namespace
}  // namespace widgets

namespace widgets {
namespace {

TEST(NumericField, APasteTakesWhatTypingWouldAndSaysWhatWasLeftOut)
{
    // The counter of the description dialog: two digits, 0 to 99.
    struct Case {
        std::string Pasted;
        const char* Expected;
        const char* Note;  // nullptr: no note
    };
    const Case cases[] = {
        {"42", "42", nullptr},
        {"7\n", "7", nullptr},
        {" 42 ", "42", "2 of the 4 pasted characters went in: the field takes digits only."},
        {"123", "12", "2 of the 3 pasted characters went in: the field holds 2 characters."},
        {"a1b2c3", "12", "2 of the 6 pasted characters went in: the field takes digits only and holds 2 characters."},
        {"-5", "5", "1 of the 2 pasted characters went in: the field takes digits only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pasted);
        ui::MemoryScreen screen(60, 12);
        WatchingProgram app(screen);
        auto& dialog = app.Insert(std::make_unique<ui::Group>(ui::Rect(0, 0, 60, 12)));
        dialog.SetOptions(dialog.Options() | ui::option::Selectable);
        auto& line = dialog.Insert(std::make_unique<NumericInputLine>(ui::Rect(18, 1, 22, 2), 2, 0, 99, 0));
        line.SetNumber(3);  // selected, as the dialog opens it: the paste replaces it
        screen.PushIdle();
        screen.PushKey(ui::kbEnter);
        ui::Event paste = ui::Event::TextCommand(ui::cmPasteText, c.Pasted);
        line.HandleEvent(paste);
        EXPECT_EQ(line.Data, c.Expected);
        std::string shown;
        for (const std::string& row : app.Rows)
            shown += row + " ";
        if (c.Note == nullptr) {
            EXPECT_EQ(screen.ScriptLeft(), 2u);
        } else {
            EXPECT_EQ(screen.ScriptLeft(), 0u);
            std::string words;  // the box's rows as one line of words
            for (const char ch : shown) {
                const bool blank = ch == ' ' || ch == '\0' || static_cast<unsigned char>(ch) > 127;
                if (!blank)
                    words += ch;
                else if (!words.empty() && words.back() != ' ')
                    words += ' ';
            }
            EXPECT_NE(words.find(c.Note), std::string::npos) << words;
        }
    }
}

}  // namespace
}  // namespace widgets
