#include "lists/ListSearch.h"

#include <algorithm>

#include "lists/ListFormat.h"

namespace lists {

unsigned char FoldCase437(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    switch (c) {
        case 0x87: return 0x80;  // ç
        case 0x81: return 0x9A;  // ü
        case 0x82: return 0x90;  // é
        case 0x84: return 0x8E;  // ä
        case 0x86: return 0x8F;  // å
        case 0x91: return 0x92;  // æ
        case 0x94: return 0x99;  // ö
        case 0xA4: return 0xA5;  // ñ
        default: return c;
    }
}

namespace {

bool Holds(std::string_view haystack, std::string_view needle)
{
    const auto equal = [](char a, char b) {
        return FoldCase437(static_cast<unsigned char>(a)) == FoldCase437(static_cast<unsigned char>(b));
    };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal) != haystack.end();
}

}  // namespace

bool LineHolds(const LineStore& store, std::size_t line, std::string_view text)
{
    const std::string_view row = store.Text(line);
    if (store.Kind(line) != LineKind::FileEntry)
        return Holds(row, text);
    // Name and description are searched apart, so a text that spans both is not found. A row that
    // ends before the description column is matched by name alone; the size test also keeps substr
    // from throwing.
    const std::string_view name = RowName(row);
    const std::size_t description = NameFieldWidth(name.size()) + FileBlockWidth;
    return Holds(name, text) || (row.size() > description && Holds(row.substr(description), text));
}

std::optional<SearchHit> FindNextLine(const LineStore& store, std::size_t after, std::string_view text)
{
    const std::size_t count = store.Count();
    if (text.empty() || count == 0)
        return std::nullopt;
    // With 10 lines, an `after` of 50 becomes 9: the first loop then has nothing to do and the
    // search starts at the top.
    after = std::min(after, count - 1);
    for (std::size_t line = after + 1; line < count; ++line) {
        if (LineHolds(store, line, text))
            return SearchHit{line, false};
    }
    // Line `after` comes last, so a sole match there is found again, with Wrapped set.
    for (std::size_t line = 0; line <= after; ++line) {
        if (LineHolds(store, line, text))
            return SearchHit{line, true};
    }
    return std::nullopt;
}

}  // namespace lists
