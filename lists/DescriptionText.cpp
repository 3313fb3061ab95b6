#include "lists/DescriptionText.h"

#include <algorithm>

#include "lists/ListFormat.h"
#include "platform/TextReader.h"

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
    const std::size_t close = row.find(']', counter);
    if (close == std::string_view::npos)
        return counter;
    return std::min(row.size(), close + (close + 1 < row.size() && row[close + 1] == ' ' ? 2 : 1));
}

bool LacksDescription(const LineStore& store, std::size_t line)
{
    if (line >= store.Count() || store.Kind(line) != LineKind::FileEntry || store.EntryBlockEnd(line) != line + 1)
        return false;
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
    const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& t) { return !t.empty(); });
    lines.erase(lines.begin(), first);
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

std::optional<std::vector<std::string>> ReadDescriptionFile(std::string_view dosPath, std::size_t maxLines)
{
    std::optional<platform::TextReader> reader = platform::TextReader::Open(dosPath);
    if (!reader)
        return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < maxLines && reader->ReadLine(line, 255 - ContinuationIndent))
        lines.push_back(line);
    if (reader->Failed())
        return std::nullopt;
    return lines;
}

}  // namespace lists
