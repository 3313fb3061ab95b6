#include "lists/DescriptionText.h"

#include <algorithm>

#include "lists/ListFormat.h"
#include "platform/ByteFile.h"

namespace lists {

namespace {

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::size_t DescriptionStart(std::string_view row)
{
    const std::size_t counter = NameFieldWidth(RowName(row).size()) + FileBlockWidth;
    if (row.size() <= counter)
        return row.size();
    if (row[counter] != '[')
        return counter;
    // If "[12] " opens at column c, the bracket closes at c + 3 and the text starts at c + 5, or
    // at c + 4 without the blank. An unclosed bracket counts as description text.
    const std::size_t close = row.find(']', counter);
    if (close == std::string_view::npos)
        return counter;
    return std::min(row.size(), close + (close + 1 < row.size() && row[close + 1] == ' ' ? 2 : 1));
}

bool LacksDescription(const LineStore& store, std::size_t line)
{
    if (line >= store.Count() || store.Kind(line) != LineKind::FileEntry || store.EntryBlockEnd(line) != line + 1)
        return false;
    // DescriptionStart is at most row.size(), so substr cannot throw on a short row.
    const std::string_view row = store.Text(line);
    const std::string_view text = TrimBlanks(row.substr(DescriptionStart(row)));
    return text.empty() || text == NoDescriptionText;
}

std::vector<std::size_t> EntriesLackingDescription(const LineStore& store)
{
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < store.Count(); ++i) {
        if (LacksDescription(store, i))
            lines.push_back(i);
    }
    return lines;
}

bool ReplaceDescription(LineStore& store, std::size_t line, std::vector<std::string> lines)
{
    for (std::string& text : lines)
        text = std::string(TrimBlanks(text));
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Blank lines inside the text survive: "", "A", "", "B", "" becomes "A", "", "B".
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& t) { return !t.empty(); });
    lines.erase(lines.begin(), first);
    // Everything is checked before the first write, so the insertions below cannot run out of room
    // halfway. The first line reuses the entry row, hence the minus one.
    if (lines.empty() || line >= store.Count() || store.Kind(line) != LineKind::FileEntry ||
        store.Count() + lines.size() - 1 > LineStore::MaxLines)
        return false;
    const std::string& row = store.Text(line);
    std::string counter = row.substr(0, DescriptionStart(row));
    if (!counter.empty() && counter.back() != ' ')
        counter += ' ';
    store.SetText(line, counter + lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i)
        store.InsertLineAt(line + i, std::string(ContinuationIndent, ' ') + lines[i], LineKind::Continuation);
    return true;
}

std::vector<std::string> DescriptionLinesOf(std::string_view text, std::size_t maxLines)
{
    constexpr std::size_t MaxLine = 255 - ContinuationIndent;
    if (const std::size_t end = text.find('\x1A'); end != std::string_view::npos)
        text = text.substr(0, end);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < maxLines) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(at, std::min(end - at, MaxLine)));
        at = end;
        if (at < text.size() && text[at++] == '\r' && at < text.size() && text[at] == '\n')
            ++at;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadDescriptionFile(std::string_view dosPath, std::size_t maxLines)
{
    std::optional<platform::ByteFile> file = platform::ByteFile::Open(dosPath, platform::ByteFile::Mode::Read);
    if (!file)
        return std::nullopt;
    std::string text(MaxDescriptionBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::size_t read = file->Read(text.data() + got, text.size() - got);
        if (read == 0)
            break;
        got += read;
    }
    if (file->Failed() || got > MaxDescriptionBytes)
        return std::nullopt;
    text.resize(got);
    return DescriptionLinesOf(text, maxLines);
}

}  // namespace lists
