#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "tests/ui/DialogTestSupport.h"
#include "ui/Commands.h"
#include "ui/InputLine.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;
using uitest::ControlBox;

// Text and cursor as one string: "AB|C" has the cursor before C.
std::string Encode(const InputLine& line)
{
    // Works on a copy: Data "ABC" with CurPos 2 gives "AB|C", and the line stays untouched.
    std::string s = line.Data;
    s.insert(static_cast<std::size_t>(line.CurPos), "|");
    return s;
}

struct Fixture {
    MemoryScreen Screen{20, 3};
    Program App{Screen};
    InputLine* Line = nullptr;

    explicit Fixture(int maxLen = 10, int width = 12)
    {
        auto& box = App.Insert(std::make_unique<ControlBox>(Rect(0, 0, 20, 3)));
        Line = &box.Insert(std::make_unique<InputLine>(Rect(0, 0, width, 1), maxLen));
    }
    void Load(std::string_view marked)
    {
        const std::size_t bar = marked.find('|');
        std::string text(marked);
        text.erase(bar, 1);
        Line->SetText(text);
        Line->CurPos = static_cast<int>(bar);
    }
    void Key(std::uint16_t code, std::uint8_t shiftState = 0)
    {
        Event e = Event::KeyPress(code, shiftState);
        Line->Owner()->HandleEvent(e);
    }
    void Type(std::string_view text)
    {
        for (char c : text)
            Key(static_cast<std::uint16_t>(static_cast<unsigned char>(c)));
    }
};

// The defaults let a case write just {kbLeft}. When Text is set, Key and Shift are ignored.
struct Step {
    std::uint16_t Key = 0;
    std::uint8_t Shift = 0;
    const char* Text = nullptr;  // typed instead of the key when set
};

TEST(InputLine, EditsAtTheCursor)
{
    struct Case {
        const char* Start;
        std::vector<Step> Steps;
        const char* Expected;
    };
    const Case cases[] = {
        {"AB|C", {{0, 0, "xy"}}, "ABxy|C"},
        {"AB|C", {{kbLeft}, {kbLeft}, {kbLeft}}, "|ABC"},
        {"A|BC", {{kbRight}, {kbRight}, {kbRight}}, "ABC|"},
        {"AB|C", {{kbHome}}, "|ABC"},
        {"A|BC", {{kbEnd}}, "ABC|"},
        {"AB|C", {{kbBack}}, "A|C"},
        {"|ABC", {{kbBack}}, "|ABC"},
        {"AB|C", {{kbDel}}, "AB|"},
        {"ABC|", {{kbDel}}, "ABC|"},
        {"A|BC", {{kbIns}, {0, 0, "xyz"}}, "Axyz|"},
        {"A|BC", {{kbIns}, {kbIns}, {0, 0, "x"}}, "Ax|BC"},
        {"ABCDEFGHI|", {{0, 0, "xyz"}}, "ABCDEFGHIx|"},  // at most 10
        {"ABC|D", {{kbLeft, shift::LeftShift}, {kbLeft, shift::LeftShift}, {0, 0, "z"}}, "Az|D"},
        {"A|BCD", {{kbRight, shift::LeftShift}, {kbRight, shift::LeftShift}, {kbBack}}, "A|D"},
        {"A|BCD", {{kbEnd, shift::RightShift}, {kbDel}}, "A|"},
        {"AB|C", {{0, 0, "\x81\xFF"}}, "AB\x81\xFF|C"},             // code page 437 bytes
        {"AB|C", {{kbEnter}, {kbEsc}, {kbTab}, {kbAltX}}, "AB|C"},  // left for the dialog
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        Fixture f;
        f.Load(c.Start);
        for (const Step& s : c.Steps) {
            if (s.Text != nullptr)
                f.Type(s.Text);
            else
                f.Key(s.Key, s.Shift);
        }
        EXPECT_EQ(Encode(*f.Line), c.Expected);
    }
}

TEST(InputLine, KeysForTheDialogAreNotConsumed)
{
    Fixture f;
    for (std::uint16_t code : {kbEnter, kbEsc, kbTab, kbShiftTab, kbAltX, kbF2}) {
        // Sent straight to the line, so the box cannot consume the key. A used event would no
        // longer be a KeyDown.
        Event e = Event::KeyPress(code);
        f.Line->HandleEvent(e);
        EXPECT_EQ(e.What, EventKind::KeyDown) << std::hex << code;
    }
}

TEST(InputLine, TextIsSelectedWhenTheLineGetsTheFocusAndTypingReplacesIt)
{
    Fixture f;
    auto& box = *f.Line->Owner();
    auto& other = box.Insert(std::make_unique<InputLine>(Rect(0, 1, 12, 2), 10));
    f.Line->SetText("old text");
    f.Line->Select();
    EXPECT_EQ(f.Line->SelStart, 0);
    EXPECT_EQ(f.Line->SelEnd, 8);
    f.Type("n");
    EXPECT_EQ(Encode(*f.Line), "n|");
    // A cursor key drops the selection instead.
    other.Select();
    f.Line->Select();
    f.Key(kbLeft);
    f.Type("e");
    EXPECT_EQ(Encode(*f.Line), "e|n");
}

TEST(InputLine, ScrollsWithArrowsAtTheEnds)
{
    Fixture f(20, 8);  // six characters show between the arrow columns
    f.Line->SetText("ABCDEFGHIJ");
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 8),
              "\x11"
              "EFGHIJ ");
    EXPECT_EQ(f.Screen.AttrAt(0, 0), 0x1A);
    EXPECT_EQ(f.Screen.AttrAt(1, 0), 0x1F);
    EXPECT_EQ(f.Screen.CursorAt(), (Point{7, 0}));
    f.Key(kbHome);
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 8), " ABCDEF\x10");
    EXPECT_EQ(f.Screen.CursorAt(), (Point{1, 0}));
    f.Key(kbRight);
    f.Key(kbEnd, shift::LeftShift);
    f.App.Flush();
    EXPECT_EQ(f.Screen.RowText(0, 0, 8),
              "\x11"
              "EFGHIJ ");
    EXPECT_EQ(f.Screen.AttrAt(1, 0), 0x2F);  // selected from B to the end
    EXPECT_EQ(f.Screen.AttrAt(6, 0), 0x2F);
    EXPECT_EQ(f.Line->SelStart, 1);
    EXPECT_EQ(f.Line->SelEnd, 10);
}

TEST(InputLine, ValueHoldsAtMostMaxLenCharacters)
{
    Fixture f(12);
    f.Line->SetText("FILE.ZIP");
    EXPECT_EQ(f.Line->Value(), "FILE.ZIP");

    // The 16 characters are cut to 12, and the whole remaining text is selected, ready to be
    // replaced by typing.
    f.Line->SetValue("LONGERTHANTWELVE");
    EXPECT_EQ(f.Line->Data, "LONGERTHANTW");
    EXPECT_EQ(f.Line->SelStart, 0);
    EXPECT_EQ(f.Line->SelEnd, 12);

    // A text put into the field directly, longer than the field holds.
    f.Line->Data = std::string(20, 'Z');
    // Value applies the limit itself and does not rely on Data having been set through SetText.
    EXPECT_EQ(f.Line->Value(), std::string(12, 'Z'));
}

// A program that keeps what the screen showed at each idle tick, so that a
// test can read a message box that is gone when it looks.
class WatchingProgram : public Program {
public:
    explicit WatchingProgram(MemoryScreen& screen) : Program(screen), Watched(screen) {}
    void Idle() override
    {
        Flush();
        std::string text;
        for (int y = 0; y < Watched.Size().Y; ++y)
            text += Watched.RowText(y) + " ";
        Shown.push_back(text);
    }
    // The box's text as one line of words.
    std::string Note() const
    {
        std::string words;
        for (const std::string& screen : Shown) {
            for (const char c : screen) {
                const bool blank = c == ' ' || c == '\0' || static_cast<unsigned char>(c) > 127;
                if (!blank)
                    words += c;
                else if (!words.empty() && words.back() != ' ')
                    words += ' ';
            }
        }
        return words;
    }
    MemoryScreen& Watched;
    std::vector<std::string> Shown;
};

TEST(InputLine, APasteGoesInAsTypingWouldWithANoteOnTheRest)
{
    struct Case {
        const char* Name;
        const char* Start;
        bool Selected;
        bool Overwrite;
        std::string Pasted;
        const char* Expected;
        const char* Note;  // nullptr: no note
    };
    const Case cases[] = {
        {"fits", "ab|", false, false, "cde", "abcde|", nullptr},
        {"replaces the selection", "old|", true, false, "new", "new|", nullptr},
        {"line ends and TABs are blanks, a last line end goes", "a|z", false, false, "b\tc\r\nd\ne\r\n", "ab c d e|z",
         nullptr},
        {"cut at the field's length", "|", false, false, "http://example.org/files\n", "http://exa|",
         "10 of the 24 pasted characters went in: the field holds 10 characters."},
        {"overwrite replaces what it meets", "ab|cdefghij", false, true, "XYZ", "abXYZ|fghij", nullptr},
        {"control characters are not typed", "|", false, false,
         "a\x1b"
         "b",
         "ab|", "2 of the 3 pasted characters went in: the field takes no control characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryScreen screen(60, 12);
        WatchingProgram app(screen);
        auto& box = app.Insert(std::make_unique<ControlBox>(Rect(0, 0, 60, 12)));
        auto& line = box.Insert(std::make_unique<InputLine>(Rect(0, 0, 12, 1), 10));
        const std::string start = c.Start;
        const std::size_t bar = start.find('|');
        line.SetText(start.substr(0, bar) + start.substr(bar + 1));
        line.CurPos = static_cast<int>(bar);
        if (c.Selected)
            line.SelectAll(true);
        line.SetState(state::CursorIns, c.Overwrite);
        screen.PushIdle();
        screen.PushKey(kbEnter);  // answers the note, if one comes
        Event paste = Event::TextCommand(cmPasteText, c.Pasted);
        line.HandleEvent(paste);
        EXPECT_EQ(paste.What, EventKind::Nothing);
        EXPECT_EQ(Encode(line), c.Expected);
        EXPECT_EQ(screen.ScriptLeft(), c.Note != nullptr ? 0u : 2u);
        if (c.Note != nullptr) {
            EXPECT_NE(app.Note().find(c.Note), std::string::npos) << app.Note();
        }
    }
}

}  // namespace
