#include "widgets/EditorBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"

namespace widgets {
namespace {

using test::CharKey;
using test::EncodeMarked;
using test::Key;
using test::LoadMarked;
using test::Press;
using test::Type;

// Nine words of four letters and a blank: 45 columns.
const std::string NineWords = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii ";

std::size_t LongestLine(const std::string& text)
{
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        longest = std::max(longest, end - start);
        start = end + 2;
    }
    return longest;
}

std::vector<std::string> Words(const std::string& text)
{
    std::string spaced = text;
    std::replace_if(
        spaced.begin(), spaced.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

class Formatting : public ::testing::Test {
protected:
    Formatting()
        : Editor(1000, 46, 5, [this](EditorRequest& r) {
              Requests.push_back(r.Code);
              Last = r;
              return RequestCancelled;
          })
    {
        Editor.Format.RightMargin = 46;
    }
    void Chord(std::uint16_t prefix, char second)
    {
        Press(Editor, Key(prefix));
        Press(Editor, CharKey(second));
    }
    EditorBuffer Editor;
    std::vector<std::uint16_t> Requests;
    EditorRequest Last;
};

TEST_F(Formatting, WithoutWordWrapTypingScrollsSideways)
{
    LoadMarked(Editor, "|");
    Type(Editor, NineWords + "jjjj kkkk");
    EXPECT_EQ(Editor.Store().LineCount(), 1);
    // The cursor stands at column 54 after 54 characters. With 46 visible columns the view starts
    // at 9, the smallest shift that still shows the cursor, in the last column.
    EXPECT_EQ(Editor.View().Column(), 54 - 46 + 1);
}

// The line already fills 46 columns, so the k is the 47th. The blank before "j" gives way to the
// line break, and the whole word moves, not just the new letter.
TEST_F(Formatting, WrapMovesTheLastWordToANewLine)
{
    Editor.Format.WordWrap = true;
    LoadMarked(Editor, NineWords + "j|");
    Type(Editor, "k");
    EXPECT_EQ(EncodeMarked(Editor), "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\r\njk|");
    EXPECT_TRUE(Requests.empty());
}

// A blank that would be the 47th character is not carried over: it turns into the break, and the
// new line starts empty.
TEST_F(Formatting, WrapOnABlankDropsItAndStartsANewLine)
{
    Editor.Format.WordWrap = true;
    LoadMarked(Editor, NineWords + "j|");
    Type(Editor, " ");
    EXPECT_EQ(EncodeMarked(Editor), "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii j\r\n|");
}

TEST_F(Formatting, WrapNeverBreaksBeforeTheFirstWord)
{
    // A word longer than the margin (a URL) keeps its own line and loses
    // nothing typed; a blank after it starts the next word on a new line.
    struct Case {
        std::string Marked;
        std::string Typed;
        std::string Expected;
        std::vector<std::uint16_t> Requests;
    };
    const std::string url = "http://" + std::string(45, 'u');
    const std::uint16_t tooLong = request::WordTooLong;
    const Case cases[] = {
        {std::string(46, 'x') + "|", "y", std::string(46, 'x') + "y|", {tooLong}},
        {std::string(46, 'x') + "|", " next", std::string(46, 'x') + "\r\nnext|", {}},
        {"|", url + " and more", url + "\r\nand more|", std::vector<std::uint16_t>(url.size() - 46, tooLong)},
        {"ab " + std::string(43, 'c') + "|", "d", "ab\r\n" + std::string(43, 'c') + "d|", {}},
        {url + " mo|", "re", url + "\r\nmore|", {}},
        {url + "\r\nx|", " y", url + "\r\nx y|", {}},
        {"  " + url + "|", "v", "  " + url + "v|", {tooLong}},
        {"  " + url + "|", " w", "  " + url + "\r\nw|", {}},
        {"see " + url + " and|", "so", "see\r\n" + url + "\r\nandso|", {}},
        {url.substr(0, 50) + "|" + url.substr(50), " ", url.substr(0, 50) + "\r\n|" + url.substr(50), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Marked + " + " + c.Typed);
        Requests.clear();
        Editor.Format.WordWrap = true;
        LoadMarked(Editor, c.Marked);
        Type(Editor, c.Typed);
        EXPECT_EQ(EncodeMarked(Editor), c.Expected);
        EXPECT_EQ(Requests, c.Requests);
    }
}

// The blank after the long word becomes the break, and the two indent blanks of the first line are
// repeated before the w.
TEST_F(Formatting, WrapWithAutoIndentKeepsTheIndentAfterALongWord)
{
    const std::string url = "http://" + std::string(45, 'u');
    Editor.Format.WordWrap = true;
    Editor.Format.AutoIndent = true;
    LoadMarked(Editor, "  " + url + "|");
    Type(Editor, " w");
    EXPECT_EQ(EncodeMarked(Editor), "  " + url + "\r\n  w|");
}

TEST_F(Formatting, AWrapTurnsTheBlankIntoTheLineBreak)
{
    // The blank before the word that moves down becomes the CR LF: a wrap
    // costs one byte, and a text with no byte left stays one line.
    struct Case {
        int Buffer;
        std::string After;
    };
    const Case cases[] = {
        {48, "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\r\njk|"},
        {47, NineWords + "jk|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Buffer);
        EditorBuffer small(c.Buffer, 46, 5);
        small.Format.RightMargin = 46;
        small.Format.WordWrap = true;
        LoadMarked(small, NineWords + "j|");
        Type(small, "k");
        EXPECT_EQ(EncodeMarked(small), c.After);
    }
}

TEST_F(Formatting, WrapIsSwitchedOnByItsCommands)
{
    LoadMarked(Editor, "|");
    Chord(ui::kbCtrlO, 'w');
    EXPECT_TRUE(Editor.Format.WordWrap);
    // Each command is tried from the off state, since Ctrl+O W is a toggle while the other two
    // switch wrapping on.
    Editor.Format.WordWrap = false;
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_TRUE(Editor.Format.WordWrap);
    Editor.Format.WordWrap = false;
    Chord(ui::kbCtrlQ, 'u');
    EXPECT_TRUE(Editor.Format.WordWrap);
}

TEST_F(Formatting, ReformatOnAnEmptyLineOnlyMovesDown)
{
    // There is no paragraph to join on an empty line, so the cursor moves on without touching "b
    // c" and "d" below.
    LoadMarked(Editor, "a\r\n|\r\nb c\r\nd");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(EncodeMarked(Editor), "a\r\n\r\n|b c\r\nd");
    EXPECT_TRUE(Editor.Format.WordWrap);
}

TEST_F(Formatting, ReformatJoinsWithOneBlankOrTwoAfterSentenceEnds)
{
    // Blanks around an old line break are discarded, and the joint is set anew: two blanks after .
    // ! ? and :, otherwise one. The empty line ends the paragraph, and the cursor stops on it, so
    // "next" and "line" stay apart.
    LoadMarked(Editor, "|one\r\ntwo.\r\n  three!\r\nfour?  \r\nfive:\r\nsix\r\n\r\nnext\r\nline");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(EncodeMarked(Editor), "one two.  three!  four?  five:  six\r\n|\r\nnext\r\nline");
}

TEST_F(Formatting, ReformatWrapsAtTheMargin)
{
    // The nine words up to "iiii" take 44 columns. Another blank and "jjjj" would make 49, beyond
    // the margin of 46, so the break goes before "jjjj".
    LoadMarked(Editor, "|aaaa bbbb cccc dddd eeee\r\nffff gggg hhhh iiii jjjj kkkk\r\nllll\r\n\r\nnext");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(EncodeMarked(Editor), "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\r\njjjj kkkk llll\r\n|\r\nnext");
}

std::size_t ParagraphBreaks(const std::string& text)
{
    std::size_t count = 0;
    // Continuing four bytes further keeps matches from overlapping: three line ends in a row count
    // as one break.
    for (std::size_t at = text.find("\r\n\r\n"); at != std::string::npos; at = text.find("\r\n\r\n", at + 4))
        ++count;
    return count;
}

TEST_F(Formatting, ReformatOnAFullBufferDoesEveryJoinInPlace)
{
    // Two paragraphs of short lines, the first ending in sentences, padded
    // to leave `free` bytes of the 1000. Each join turns CR LF into one or
    // two blanks and each wrap a blank into CR LF, so the whole paragraph
    // is done even without a byte to spare.
    std::string first;
    for (int i = 0; i < 12; ++i)
        first += "word" + std::to_string(i) + " text" + (i % 2 == 0 ? "." : "") + "\r\n";
    const std::string second = "tail words\r\nof the second\r\n";
    for (int free : {0, 1, 2, 5}) {
        SCOPED_TRACE("free bytes: " + std::to_string(free));
        const std::string padding(1000 - free - first.size() - 2 - second.size(), 'p');
        const std::string text = first + "\r\n" + second + padding;
        Requests.clear();
        LoadMarked(Editor, "|" + text);
        Press(Editor, Key(ui::kbCtrlB));
        const std::string after = Editor.Text();
        EXPECT_EQ(Words(after), Words(text));
        EXPECT_EQ(ParagraphBreaks(after), 1u);
        EXPECT_LE(after.size(), 1000u);
        EXPECT_LE(LongestLine(after.substr(0, after.find("\r\n\r\n"))), 46u);
        EXPECT_EQ(after.find("text\r\nword"), std::string::npos) << after;  // every line of it joined
        EXPECT_TRUE(Requests.empty());
    }
}

TEST_F(Formatting, ReformatOfAFullTextJoinsWhatFitsAndStopsBeforeAJoinThatGrows)
{
    // "alpha"/"beta" become "alpha beta" in a full text. A lone CR between
    // a sentence and the next line must become two blanks, one more than
    // it frees: there the reformat stops and says so, the words apart.
    struct Case {
        const char* Name;
        std::string Paragraph;
        std::string Joined;
        bool Stops;
    };
    const Case cases[] = {
        {"a join that shortens", "alpha\r\nbeta", "alpha beta", false},
        {"a sentence end", "alpha.\r\nbeta", "alpha.  beta", false},
        {"a join that grows", "alpha.\rbeta", "alpha.\rbeta", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string rest = "\r\n\r\n" + std::string(1000 - c.Paragraph.size() - 4, 'p');
        Requests.clear();
        LoadMarked(Editor, "|" + c.Paragraph + rest);
        Press(Editor, Key(ui::kbCtrlB));
        EXPECT_EQ(Editor.Text().substr(0, c.Joined.size()), c.Joined);
        EXPECT_EQ(Editor.Text().substr(Editor.Text().size() - rest.size() + 2), rest.substr(2));
        EXPECT_EQ(Requests, c.Stops ? std::vector<std::uint16_t>{request::BufferFull} : std::vector<std::uint16_t>{});
    }
}

TEST_F(Formatting, APasteLargerThanTheRoomIsCutWithOneMessage)
{
    // The message counts the pasted characters as the sysop sees them (a
    // TAB or a line end is one), those that went in and those that did not.
    struct Case {
        int Free;
        std::string Pasted;
        std::string Lands;
        bool Cut;
        int In;
        int Out;
    };
    const Case cases[] = {
        {10, "one\ttwo\r\nthree", "one two\r\nt", true, 9, 4},  // the TAB is blanks to the stop at column 5
        {10, "abcdefghi\r\nj", "abcdefghi", true, 9, 2},        // never half a line end
        {10, "a\tb\nc", "a   b\r\nc", false, 0, 0},             // fits: no message
        {0, "xyz", "", true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pasted + " into " + std::to_string(c.Free) + " free bytes");
        Requests.clear();
        const std::string filler(static_cast<std::size_t>(1000 - c.Free) - 4, 'f');
        LoadMarked(Editor, "|\r\n" + filler + "\r\n");
        Editor.Format.Paste(Editor, c.Pasted, false);
        EXPECT_EQ(Editor.Text(), c.Lands + "\r\n" + filler + "\r\n");
        EXPECT_EQ(Requests, c.Cut ? std::vector<std::uint16_t>{request::PasteCut} : std::vector<std::uint16_t>{});
        if (c.Cut) {
            EXPECT_EQ(Last.Accepted, c.In);
            EXPECT_EQ(Last.Options, c.Out);
        }
    }
}

TEST_F(Formatting, APasteWithWordWrapOnIsWrappedAsTypingWouldBe)
{
    // A pasted paragraph of 538 characters lands in lines the margin holds,
    // exactly as the same text typed; its line ends stay line ends.
    std::string paragraph;
    for (int i = 0; paragraph.size() < 538; ++i)
        paragraph += "word" + std::to_string(i) + (i % 7 == 6 ? ". " : " ");
    paragraph.resize(538);
    const std::string pasted = paragraph + "\nsecond line";
    EditorBuffer typed(1000, 46, 5);
    typed.Format.RightMargin = 46;
    typed.Format.WordWrap = true;
    LoadMarked(typed, "|");
    Type(typed, paragraph);
    Press(typed, Key(ui::kbEnter));
    Type(typed, "second line");

    Editor.Format.WordWrap = true;
    LoadMarked(Editor, "|");
    Editor.Format.Paste(Editor, pasted, false);
    EXPECT_EQ(Editor.Text(), typed.Text());
    EXPECT_LE(LongestLine(Editor.Text()), 46u);
    EXPECT_EQ(Words(Editor.Text()), Words(pasted));
    EXPECT_TRUE(Requests.empty());
}

// The blanks of a joint are added after the line even though no further line is joined to it: two
// after the full stop, one after a plain word.
TEST_F(Formatting, ReformatOfOneLineLeavesItsBlanks)
{
    LoadMarked(Editor, "one two.|\r\n\r\nnext");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(EncodeMarked(Editor), "one two.  \r\n|\r\nnext");
    LoadMarked(Editor, "one| two\r\n\r\nnext");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(EncodeMarked(Editor), "one two \r\n|\r\nnext");
}

// The first word takes 45 of the 46 columns. The command gives up before it changes anything and
// reports this once.
TEST_F(Formatting, ReformatRefusesAFirstWordThatReachesTheMargin)
{
    LoadMarked(Editor, "|" + std::string(45, 'x') + " y\r\nz");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(Editor.Text(), std::string(45, 'x') + " y\r\nz");
    EXPECT_EQ(Requests, std::vector<std::uint16_t>{request::CannotWrap});
}

// Ctrl+K B makes cursor moves select, and typed text replaces a selection. The moves that
// reformatting makes itself must therefore not extend it, or the next inserted blank or break
// would swallow words.
TEST_F(Formatting, ReformatWithAnOpenSelectionKeepsTheText)
{
    LoadMarked(Editor, "one |two\r\nthree\r\n\r\nx");
    Chord(ui::kbCtrlK, 'b');
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(Editor.Text(), "one two three\r\n\r\nx");
}

// The second line is 49 columns wide, so breaking before "cccc" leaves it as it was. The test also
// shows that the command ends with a single request instead of trying the same line again and
// again.
TEST_F(Formatting, ReformatGivesUpOnALineThatCannotGetShorter)
{
    // The second line's only break point is a run of control characters:
    // no word follows "cccc", so it runs past the margin on its own and
    // reformatting stops there.
    const std::string controls(44, '\x01');
    LoadMarked(Editor, "|aa bb\r\ncccc " + controls + "\r\n\r\nz");
    Press(Editor, Key(ui::kbCtrlB));
    EXPECT_EQ(Editor.Text(), "aa bb\r\ncccc " + controls + "\r\n\r\nz");
    EXPECT_EQ(Requests, std::vector<std::uint16_t>{request::WordTooLong});
}

TEST_F(Formatting, CentreLine)
{
    struct Case {
        const char* Name;
        std::string Before;
        std::string After;
    };
    const Case cases[] = {
        {"an empty line is left alone", "a\r\n|\r\nb", "a\r\n|\r\nb"},
        {"45 characters get no blanks", std::string(45, 'x') + "|", std::string(45, 'x') + "|"},
        {"40 characters get 3 blanks", "|" + std::string(40, 'x'), "   " + std::string(40, 'x') + "|"},
        {"leading blanks are replaced", "     ab|c", std::string(21, ' ') + "abc|"},
        {"trailing blanks are dropped first", "|abc      ", std::string(21, ' ') + "abc|"},
        {"a line past the margin is left", "|" + std::string(47, 'x'), "|" + std::string(47, 'x')},
        {"blanks and a long line", "  " + std::string(47, 'x') + "|", "|  " + std::string(47, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadMarked(Editor, c.Before);
        Chord(ui::kbCtrlO, 'c');
        EXPECT_EQ(EncodeMarked(Editor), c.After);
    }
}

TEST_F(Formatting, CentreWithAnOpenSelectionKeepsTheText)
{
    LoadMarked(Editor, "   abc|def");
    Chord(ui::kbCtrlK, 'b');
    Chord(ui::kbCtrlO, 'c');
    // The old indent is replaced by (46 - 6) / 2 = 20 blanks, and no letter is lost to the open
    // selection.
    EXPECT_EQ(Editor.Text(), std::string(20, ' ') + "abcdef");
}

TEST_F(Formatting, TabStopsEveryFiveColumnsUpToTheMargin)
{
    struct Case {
        int Column;
        int Expected;
    };
    const Case cases[] = {{0, 4}, {3, 4}, {4, 9}, {8, 9}, {9, 14}, {40, 44}, {43, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from column " + std::to_string(c.Column));
        LoadMarked(Editor, std::string(static_cast<std::size_t>(c.Column), 'x') + "|\r\nnext");
        Press(Editor, Key(ui::kbCtrlI));
        EXPECT_EQ(Editor.Motion.GetCursorColumn(), c.Expected);
        EXPECT_EQ(Editor.Motion.GetCursorLine(), 0);
    }
    LoadMarked(Editor, std::string(44, 'x') + "|\r\nnext");
    Press(Editor, Key(ui::kbCtrlI));
    EXPECT_EQ(EncodeMarked(Editor), std::string(44, 'x') + "\r\n|next");
    LoadMarked(Editor, "ab\r\n" + std::string(45, 'x') + "|");
    Press(Editor, Key(ui::kbCtrlI));
    EXPECT_EQ(EncodeMarked(Editor), "ab\r\n|" + std::string(45, 'x'));
}

TEST_F(Formatting, TabInOverwriteModeMovesOverTheText)
{
    LoadMarked(Editor, "|abcdefghij\r\nxy");
    // Overwriting turns the tab into a pure move, from 0 to 4 to 9. The next stop, 14, lies past
    // the ten characters of the line, so the third press goes to the next line.
    Editor.Edit.Overwrite = true;
    Press(Editor, Key(ui::kbCtrlI));
    EXPECT_EQ(EncodeMarked(Editor), "abcd|efghij\r\nxy");
    Press(Editor, Key(ui::kbCtrlI));
    EXPECT_EQ(EncodeMarked(Editor), "abcdefghi|j\r\nxy");
    Press(Editor, Key(ui::kbCtrlI));
    EXPECT_EQ(EncodeMarked(Editor), "abcdefghij\r\n|xy");
}

TEST_F(Formatting, TheTabKeyItselfIsCtrlIInTheModel)
{
    // The view keeps Tab for the dialog; the model treats 0x0F09 like Ctrl+I.
    LoadMarked(Editor, "|");
    Press(Editor, Key(ui::kbTab));
    EXPECT_EQ(EncodeMarked(Editor), "    |");
}

}  // namespace
}  // namespace widgets
