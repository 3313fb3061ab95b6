#include "ui/TerminalFrame.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using ui::Cell;
using ui::Point;
using ui::TerminalCodes;
using ui::TerminalFrame;

std::vector<Cell> Text(const std::string& text, std::uint8_t attr)
{
    std::vector<Cell> cells;
    for (char c : text)
        cells.push_back(Cell{static_cast<std::uint8_t>(c), attr});
    return cells;
}

std::string Render(TerminalFrame& frame, const Point* cursor = nullptr)
{
    std::string out;
    frame.Render(out, cursor);
    return out;
}

// A terminal that understands what TerminalCodes::Ansi() writes: it keeps
// the cells it was given (glyph bytes turned back into code page 437 bytes
// and the PC attribute made from the colour codes), so a test can compare
// the terminal's picture with the one the program wanted.
class AnsiTerminal {
public:
    explicit AnsiTerminal(Point size)
        : Size(size), Bottom(size.Y - 1), Cells(static_cast<std::size_t>(size.X * size.Y), Cell{'?', 0xEE})
    {
        const TerminalCodes codes = TerminalCodes::Ansi();
        for (int byte = 0; byte < 256; ++byte) {
            const auto& g = codes.Glyphs[static_cast<std::size_t>(byte)];
            Glyphs[std::string(g.Bytes.data(), g.Length)] = static_cast<std::uint8_t>(byte);
        }
    }

    void Feed(const std::string& bytes)
    {
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (bytes[i] == '\n') {
                if (Cursor.Y == Bottom)
                    Scroll(Top, Bottom, 1);
                else
                    ++Cursor.Y;
                ++i;
                continue;
            }
            if (bytes.compare(i, 2, "\033M") == 0) {
                if (Cursor.Y == Top)
                    Scroll(Top, Bottom, -1);
                else
                    --Cursor.Y;
                i += 2;
                continue;
            }
            if (bytes[i] == '\033') {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "at " << i;
                std::size_t j = i + 2;
                std::vector<int> params{0};
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    if (bytes[j] == ';')
                        params.push_back(0);
                    else
                        params.back() = params.back() * 10 + (bytes[j] - '0');
                    ++j;
                }
                ASSERT_LT(j, bytes.size());
                Control(bytes[j], params);
                i = j + 1;
                continue;
            }
            std::size_t length = 1;
            const auto lead = static_cast<unsigned char>(bytes[i]);
            if (lead >= 0xE0)
                length = 3;
            else if (lead >= 0xC0)
                length = 2;
            const auto found = Glyphs.find(bytes.substr(i, length));
            ASSERT_NE(found, Glyphs.end()) << "unknown glyph at " << i;
            ASSERT_TRUE(Cursor.X >= 0 && Cursor.X < Size.X && Cursor.Y >= 0 && Cursor.Y < Size.Y)
                << "a cell written outside the screen";
            Cells[static_cast<std::size_t>(Cursor.Y * Size.X + Cursor.X)] =
                Cell{found->second, static_cast<std::uint8_t>(Background << 4 | Foreground)};
            ++Cursor.X;
            i += length;
        }
    }

    Cell At(int x, int y) const { return Cells[static_cast<std::size_t>(y * Size.X + x)]; }
    Point Cursor;

private:
    void Control(char final, const std::vector<int>& params)
    {
        static constexpr int PcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        switch (final) {
            case 'H': Cursor = {params.size() > 1 ? params[1] - 1 : 0, params[0] > 0 ? params[0] - 1 : 0}; break;
            case 'J': std::fill(Cells.begin(), Cells.end(), Cell{' ', 0x07}); break;
            case 'r':
                Top = params[0] - 1;
                Bottom = params.size() > 1 ? params[1] - 1 : Size.Y - 1;
                Cursor = {0, 0};
                break;
            case 'm':
                for (int p : params) {
                    if (p == 0)
                        Foreground = 7, Background = 0;
                    else if (p >= 30 && p <= 37)
                        Foreground = PcOfAnsi[p - 30];
                    else if (p >= 90 && p <= 97)
                        Foreground = 8 + PcOfAnsi[p - 90];
                    else if (p >= 40 && p <= 47)
                        Background = PcOfAnsi[p - 40];
                }
                break;
            default: FAIL() << "unexpected control " << final;
        }
    }

    // Rows top to bottom move up (by 1) or down (by -1) a row; the row that
    // comes in is blank, in the background colour in force.
    void Scroll(int top, int bottom, int by)
    {
        const auto row = [&](int y) { return Cells.begin() + y * Size.X; };
        if (by > 0) {
            std::copy(row(top + 1), row(bottom + 1), row(top));
            std::fill(row(bottom), row(bottom + 1), Cell{' ', static_cast<std::uint8_t>(Background << 4 | 7)});
        } else {
            std::copy_backward(row(top), row(bottom), row(bottom + 1));
            std::fill(row(top), row(top + 1), Cell{' ', static_cast<std::uint8_t>(Background << 4 | 7)});
        }
    }

    Point Size;
    int Top = 0;
    int Bottom = 0;
    std::vector<Cell> Cells;
    std::map<std::string, std::uint8_t> Glyphs;
    int Foreground = 7, Background = 0;
};

TEST(TerminalFrame, FirstRenderClearsAndWritesEveryCellThenOnlyWhatChanged)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({4, 2});
    frame.Put(0, 0, Text("ab", 0x1F));
    frame.Put(2, 0, Text("cd", 0x1F));
    frame.Put(0, 1, Text("ef\xC4\xC4", 0x07));
    EXPECT_EQ(Render(frame),
              "\033[m\033[37m\033[40m\033[H\033[2J"
              "\033[97m\033[44mabcd"
              "\033[2;1H\033[37m\033[40mef\xE2\x94\x80\xE2\x94\x80");
    EXPECT_EQ(Render(frame), "");  // nothing changed

    frame.Put(1, 1, Text("f", 0x07));  // the same cell again
    EXPECT_EQ(Render(frame), "");
    frame.Put(1, 1, Text("X", 0x07));
    EXPECT_EQ(Render(frame), "\033[2;2HX");
    frame.Put(2, 1, Text("Y", 0x4E));  // the cursor is already there
    EXPECT_EQ(Render(frame), "\033[93m\033[41mY");
}

TEST(TerminalFrame, ShortGapsAreWrittenThroughAndLongOnesSkipped)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({20, 1});
    frame.Put(0, 0, Text(std::string(20, '.'), 0x07));
    Render(frame);
    frame.Put(1, 0, Text("A", 0x07));
    frame.Put(4, 0, Text("B", 0x07));   // a gap of two: written through
    frame.Put(15, 0, Text("C", 0x07));  // a gap of ten: the cursor moves
    EXPECT_EQ(Render(frame), "\033[1;2HA..B\033[1;16HC");
}

TEST(TerminalFrame, PlacesTheCursorOnlyWhenShownAndForgetsItPastTheLastColumn)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({3, 2});
    frame.Put(0, 0, Text("abc", 0x07));
    frame.Put(0, 1, Text("def", 0x07));
    const Point at{1, 0};
    Render(frame, &at);
    frame.Put(1, 0, Text("X", 0x07));
    EXPECT_EQ(Render(frame, &at), "X\033[1;2H");  // the write started where the cursor was
    frame.Put(2, 1, Text("Z", 0x07));
    // After the last column the terminal may have wrapped: the cursor is
    // placed again even on the same cell.
    const Point end{2, 1};
    EXPECT_EQ(Render(frame, &end), "\033[2;3HZ\033[2;3H");
    frame.Put(0, 1, Text("W", 0x07));
    EXPECT_EQ(Render(frame), "\033[2;1HW");  // hidden: left where the drawing ended
}

TEST(TerminalFrame, ForgetAndResizeRedrawEverything)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({2, 1});
    frame.Put(0, 0, Text("ab", 0x07));
    Render(frame);
    frame.Forget();
    EXPECT_EQ(Render(frame), "\033[m\033[37m\033[40m\033[H\033[2Jab");
    frame.Resize({3, 1});
    frame.Put(0, 0, Text("xyz", 0x70));
    EXPECT_EQ(Render(frame), "\033[m\033[37m\033[40m\033[H\033[2J\033[30m\033[47mxyz");
    // Attributes changed behind the frame's back are set again.
    frame.ForgetAttributes();
    frame.Put(0, 0, Text("q", 0x70));
    EXPECT_EQ(Render(frame), "\033[1;1H\033[m\033[30m\033[47mq");
}

TEST(TerminalFrame, LeavesTheLastCellAloneWhereWritingItWouldScroll)
{
    TerminalCodes codes = TerminalCodes::Ansi();
    codes.SkipLastCell = true;
    TerminalFrame frame(std::move(codes));
    frame.Resize({3, 2});
    frame.Put(0, 0, Text("abc", 0x07));
    frame.Put(0, 1, Text("def", 0x07));
    const std::string out = Render(frame);
    EXPECT_NE(out.find("abc"), std::string::npos);
    EXPECT_TRUE(out.ends_with("de")) << out;
}

// Rows that moved by a line are moved by the terminal; then only what still
// differs is written: the row that came in and the cells that changed on
// rows that moved.
TEST(TerminalFrame, RowsThatMovedAreScrolledByTheTerminal)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({4, 7});
    const auto put = [&](const std::vector<std::string>& rows) {
        for (std::size_t y = 0; y < rows.size(); ++y)
            frame.Put(0, static_cast<int>(y), Text(rows[y], 0x07));
    };
    put({"menu", "aaa|", "bbb|", "ccc|", "ddd|", "eee#", "stat"});
    Render(frame);
    // Up a line: b, c, d move up; the mark of the right column stays where
    // it is, so e and f are written.
    put({"menu", "bbb|", "ccc|", "ddd|", "eee|", "fff#", "stat"});
    EXPECT_EQ(Render(frame), "\033[2;5r\033[5;1H\n\033[1;7r\033[5;1Heee|\033[6;1Hfff");
    // And down again.
    put({"menu", "aaa|", "bbb|", "ccc|", "ddd|", "eee#", "stat"});
    EXPECT_EQ(Render(frame), "\033[2;5r\033[2;1H\033M\033[1;7r\033[2;1Haaa|\033[6;1Heee");
    // Two rows that moved are not worth a scroll.
    put({"menu", "bbb|", "ccc|", "xxx|", "yyy|", "zzz#", "stat"});
    EXPECT_EQ(Render(frame).find('r'), std::string::npos);
}

TEST(TerminalFrame, RowsWithAFewChangedCellsMoveWithTheRest)
{
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize({16, 7});
    const auto put = [&](const std::vector<std::string>& rows) {
        for (std::size_t y = 0; y < rows.size(); ++y)
            frame.Put(0, static_cast<int>(y), Text(rows[y], 0x07));
    };
    const auto row = [](char c, char mark) { return std::string(15, c) + mark; };
    put({"menu", row('a', '#'), row('b', '|'), row('c', '|'), row('d', '|'), row('e', '|'), "stat"});
    Render(frame);
    // The box of the scroll bar stays on the first row while the text moves
    // up: that row moves too and gets its box back.
    put({"menu", row('b', '#'), row('c', '|'), row('d', '|'), row('e', '|'), row('f', '|'), "stat"});
    EXPECT_EQ(Render(frame), "\033[2;6r\033[6;1H\n\033[1;7r\033[2;16H#\033[6;1H" + row('f', '|'));
}

// A terminal of fewer colours: bright foregrounds are bold, a light
// background is reverse video. A mode goes off only by resetting all of
// them, and the line-drawing set is entered for line glyphs and left before
// other text and at the end of the update.
TEST(TerminalFrame, ModesGoOffByAResetAndLineDrawingIsLeftBehind)
{
    TerminalCodes codes;
    codes.Reset = "<0>";
    codes.Clear = "<clear>";
    codes.Bold = "<b>";
    codes.Reverse = "<r>";
    codes.EnterLineDrawing = "<in>";
    codes.LeaveLineDrawing = "<out>";
    codes.MoveCursor = [](std::string& out, int row, int column) {
        out += "<" + std::to_string(row) + "," + std::to_string(column) + ">";
    };
    for (int attr = 0; attr < 256; ++attr) {
        codes.Modes[static_cast<std::size_t>(attr)] = static_cast<std::uint8_t>(
            (attr & 0x08 ? TerminalCodes::ModeBold : 0) | (attr & 0x70 ? TerminalCodes::ModeReverse : 0));
        codes.Glyphs[static_cast<std::size_t>(attr)].Bytes[0] = static_cast<char>(attr < 128 ? attr : 'q');
        codes.Glyphs[static_cast<std::size_t>(attr)].LineDrawing = attr >= 128;
    }
    TerminalFrame frame(std::move(codes));
    frame.Resize({6, 1});
    std::vector<Cell> row = Text("ab", 0x0F);
    row.push_back(Cell{0xC4, 0x0F});
    row.push_back(Cell{0xC4, 0x1F});
    row.push_back(Cell{'c', 0x07});
    row.push_back(Cell{0xC4, 0x07});
    frame.Put(0, 0, row);
    EXPECT_EQ(Render(frame), "<0><clear><b><out>ab<in>q<r>q<0><out>c<in>q<out>");
}

// Whatever is written in whatever order, the terminal ends up showing the
// wanted picture, with the cursor where it was asked for.
TEST(TerminalFrame, TheTerminalShowsTheWantedPictureAfterRandomUpdates)
{
    constexpr Point ScreenSize{17, 8};
    std::mt19937 random(20240624);
    TerminalFrame frame(TerminalCodes::Ansi());
    frame.Resize(ScreenSize);
    AnsiTerminal terminal(ScreenSize);
    std::vector<Cell> wanted(static_cast<std::size_t>(ScreenSize.X * ScreenSize.Y));
    int scrolls = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        if (round % 50 == 25)
            frame.Forget();
        if (round % 3 == 1) {
            // The rows of a band move by a few rows, as a list scrolls.
            const int top = static_cast<int>(random() % 3);
            const int bottom = ScreenSize.Y - 1 - static_cast<int>(random() % 2);
            const int by = static_cast<int>(random() % 5) - 2;
            std::vector<Cell> moved = wanted;
            for (int y = top; y <= bottom; ++y) {
                const int from = y + by;
                if (from >= top && from <= bottom)
                    std::copy_n(wanted.begin() + from * ScreenSize.X, ScreenSize.X, moved.begin() + y * ScreenSize.X);
            }
            // Only rows that changed are written, as the program does.
            for (int y = top; y <= bottom; ++y)
                if (!std::equal(moved.begin() + y * ScreenSize.X, moved.begin() + (y + 1) * ScreenSize.X,
                                wanted.begin() + y * ScreenSize.X))
                    frame.Put(
                        0, y,
                        std::vector<Cell>(moved.begin() + y * ScreenSize.X, moved.begin() + (y + 1) * ScreenSize.X));
            wanted = moved;
        }
        // A whole screen at first (every other row blank, so that some rows
        // are alike, as the lines of a list), then a few runs.
        const int writes = round == 0 ? ScreenSize.Y / 2 : static_cast<int>(random() % 6);
        for (int w = 0; w < writes; ++w) {
            const int y = round == 0 ? 2 * w : static_cast<int>(random() % ScreenSize.Y);
            const int x = round == 0 ? 0 : static_cast<int>(random() % ScreenSize.X);
            const int length = round == 0 ? ScreenSize.X : 1 + static_cast<int>(random() % 8);
            std::vector<Cell> cells;
            for (int i = 0; i < length; ++i)
                cells.push_back(
                    Cell{static_cast<std::uint8_t>(random() % 4 == 0 ? 0xB0 + random() % 40 : 'a' + random() % 26),
                         static_cast<std::uint8_t>(random() % 3 == 0 ? 0x1F : 0x07)});
            frame.Put(x, y, cells);
            for (int i = 0; i < length && x + i < ScreenSize.X; ++i)
                wanted[static_cast<std::size_t>(y * ScreenSize.X + x + i)] = cells[static_cast<std::size_t>(i)];
        }
        const Point cursor{static_cast<int>(random() % ScreenSize.X), static_cast<int>(random() % ScreenSize.Y)};
        const std::string out = Render(frame, &cursor);
        scrolls += out.find("r\033[") != std::string::npos ? 1 : 0;
        terminal.Feed(out);
        ASSERT_FALSE(HasFatalFailure());
        for (int y = 0; y < ScreenSize.Y; ++y)
            for (int x = 0; x < ScreenSize.X; ++x)
                ASSERT_EQ(terminal.At(x, y), wanted[static_cast<std::size_t>(y * ScreenSize.X + x)]) << x << "," << y;
        EXPECT_EQ(terminal.Cursor, cursor);
    }
    EXPECT_GT(scrolls, 10);  // the terminal did move rows
}

}  // namespace
