#include "ui/StaticText.h"

#include "ui/Palette.h"

namespace ui {

namespace {

constexpr char CentreMark = '\x03';

// Splits one paragraph (no line breaks in it) into rows: a row ends at the
// last blank that fits, a word longer than the width is cut, and the
// blanks at a break are dropped.
void WrapParagraph(std::string_view para, int width, bool centred, std::vector<TextRow>& rows, int maxRows)
{
    std::size_t p = 0;
    // The body runs at least once, so an empty paragraph still takes one empty row.
    do {
        if (static_cast<int>(rows.size()) >= maxRows)
            return;
        const std::size_t start = p;
        std::size_t end = std::min(para.size(), start + static_cast<std::size_t>(width));
        std::size_t next = end;
        // When the row would end inside a word, it goes back to the last blank. "hello world" at
        // width 8 would end before the "r", so it ends at the blank at 5, and the next row starts
        // at 6. If the row has no blank after its start, the word is cut at the width.
        if (end < para.size() && para[end] != ' ') {
            const std::size_t blank = para.find_last_of(' ', end);
            if (blank != std::string_view::npos && blank > start) {
                end = blank;
                next = blank;
            }
        }
        while (end > start && para[end - 1] == ' ')
            --end;
        std::string text(para.substr(start, end - start));
        // Half of the free cells, rounded down: "abc" in a width of 10 is indented by 3.
        const int indent = centred ? std::max(0, (width - static_cast<int>(text.size())) / 2) : 0;
        rows.push_back(TextRow{std::move(text), indent});
        p = next;
        while (p < para.size() && para[p] == ' ')
            ++p;
    } while (p < para.size());
}

}  // namespace

std::vector<TextRow> WrapText(std::string_view text, int width, int maxRows)
{
    std::vector<TextRow> rows;
    if (width <= 0)
        return rows;
    std::size_t p = 0;
    // The test lets p equal the size, so a text that ends in a line break gets an empty last row,
    // and an empty text gives one empty row.
    while (p <= text.size() && static_cast<int>(rows.size()) < maxRows) {
        std::size_t stop = text.find_first_of("\r\n", p);
        if (stop == std::string_view::npos)
            stop = text.size();
        std::string_view para = text.substr(p, stop - p);
        const bool centred = !para.empty() && para.front() == CentreMark;
        if (centred)
            para.remove_prefix(1);
        WrapParagraph(para, width, centred, rows, maxRows);
        if (stop >= text.size())
            break;
        p = stop + 1;
        // A carriage return with a line feed after it counts as one break. The reverse order
        // counts as two.
        if (text[stop] == '\r' && p < text.size() && text[p] == '\n')
            ++p;
    }
    return rows;
}

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), Text(std::move(text)) {}

std::string_view StaticText::GetPalette() const
{
    return palette::StaticText;
}

void StaticText::Draw()
{
    const std::uint8_t color = GetColor(1);
    const std::vector<TextRow> rows = WrapText(GetText(), Size().X, Size().Y);
    for (int y = 0; y < Size().Y; ++y) {
        WriteChar(0, y, ' ', color, Size().X);
        if (y < static_cast<int>(rows.size()))
            WriteText(rows[static_cast<std::size_t>(y)].Indent, y, rows[static_cast<std::size_t>(y)].Text, color);
    }
}

}  // namespace ui
