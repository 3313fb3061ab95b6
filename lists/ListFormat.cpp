#include "lists/ListFormat.h"

#include <algorithm>

#include "platform/AsciiText.h"

namespace lists {

namespace {

constexpr std::uint64_t KiB = 1024;
constexpr std::uint64_t MiB = 1024 * KiB;
constexpr std::uint64_t GiB = 1024 * MiB;
constexpr std::uint64_t MaxFigure = 9999;

// Joins two texts; also keeps GCC 12 from a false -Wrestrict alarm that
// `"literal" + std::string` raises at -O3.
std::string Joined(std::string_view first, std::string_view second)
{
    std::string text;
    text.reserve(first.size() + second.size());
    text.append(first).append(second);
    return text;
}

std::string PaddedName(std::string_view name)
{
    std::string field(name);
    field.resize(NameFieldWidth(name.size()), ' ');
    return field;
}

constexpr std::size_t DateWidth = 8;
constexpr std::size_t SizeWidth = FileBlockWidth - DateWidth;
constexpr std::string_view MissingBlock = "   <MISSING>  ";
static_assert(MissingBlock.size() == FileBlockWidth);

void PutTwoDigits(char* at, unsigned value)
{
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// DD/MM/YY of a packed DOS date-time, in the 8 characters at `at`.
void PutDate(char* at, std::uint32_t packedTime)
{
    const unsigned date = packedTime >> 16;
    PutTwoDigits(at, date & 0x1F);
    at[2] = '/';
    PutTwoDigits(at + 3, (date >> 5) & 0x0F);
    at[5] = '/';
    PutTwoDigits(at + 6, (1980 + (date >> 9)) % 100);
}

// The size in the 6 characters at `at`: a figure of at most four digits,
// right-aligned, its unit and a blank ("   1k ", "  12M ").
void PutSize(char* at, std::uint64_t size)
{
    std::uint64_t figure = size / KiB + 1;
    char unit = 'k';
    if (figure > MaxFigure) {
        figure = size / MiB + 1;
        unit = 'M';
    }
    if (figure > MaxFigure) {
        // The block is 6 columns wide whatever the size; the writer relies on it.
        figure = std::min(size / GiB + 1, MaxFigure);
        unit = 'G';
    }
    for (int digit = 3; digit >= 0; --digit) {
        at[digit] = figure > 0 || digit == 3 ? static_cast<char>('0' + figure % 10) : ' ';
        figure /= 10;
    }
    at[4] = unit;
    at[5] = ' ';
}

std::string_view WithoutLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// The row of a FileEntry line: the name field, the file block, then the
// counter and the description from the text that followed the name on
// disk. A counter is a "[" right at the start (after blanks) up to the
// first "]"; the blanks before it go, so the counter starts right after the
// date and size. Text without one gets "[00] " and stays whole, so a
// bracket inside the description stays where it was. A "[" that is never
// closed is kept as it stands, also without its blanks: otherwise every
// save would add the blanks of the name field to them again. The row is
// made in one piece, its room taken once: a list of 100,000 entries is read
// without a passing allocation per line.
ListRow FileEntryRow(std::string_view line, const FileLookup& lookup)
{
    const std::size_t blank = line.find(' ');
    const std::string_view name = line.substr(0, blank);
    const std::string_view rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    const DirectoryEntry* file = lookup ? lookup(name) : nullptr;
    const std::string_view trimmed = WithoutLeadingBlanks(rest);
    const bool counted = !trimmed.empty() && trimmed.front() == '[';
    constexpr std::string_view NoCounter = "[00] ";
    const std::size_t field = NameFieldWidth(name.size());
    std::string row;
    row.reserve(field + FileBlockWidth + (counted ? trimmed.size() : NoCounter.size() + rest.size()));
    row.append(name).append(field - name.size(), ' ');
    if (file) {
        row.resize(field + FileBlockWidth);
        PutDate(row.data() + field, file->Time);
        PutSize(row.data() + field + DateWidth, file->Size);
    } else {
        row.append(MissingBlock);
    }
    if (counted)
        row.append(trimmed);
    else
        row.append(NoCounter).append(rest);
    return {std::move(row), LineKind::FileEntry};
}

std::string Indented(std::string_view text, std::size_t indent = ContinuationIndent)
{
    std::string row;
    row.reserve(indent + text.size());
    row.append(indent, ' ').append(text);
    return row;
}

}  // namespace

std::size_t NameFieldWidth(std::size_t nameLength)
{
    return std::max(NameFieldMin, nameLength + 1);
}

std::string FormatDate(std::uint32_t packedTime)
{
    std::string text(DateWidth, ' ');
    PutDate(text.data(), packedTime);
    return text;
}

std::string FormatSize(std::uint64_t size)
{
    std::string text(SizeWidth, ' ');
    PutSize(text.data(), size);
    return text;
}

std::string FoundPrefix(std::string_view name, std::uint32_t packedTime, std::uint64_t size)
{
    std::string prefix = PaddedName(name);
    const std::size_t field = prefix.size();
    prefix.resize(field + FileBlockWidth);
    PutDate(prefix.data() + field, packedTime);
    PutSize(prefix.data() + field + DateWidth, size);
    return prefix;
}

std::string MissingPrefix(std::string_view name)
{
    return PaddedName(name).append(MissingBlock);
}

void PutFileBlock(std::string& row, std::uint32_t packedTime, std::uint64_t size)
{
    const std::size_t field = NameFieldWidth(RowName(row).size());
    if (row.size() < field + FileBlockWidth)
        row.resize(field + FileBlockWidth, ' ');
    PutDate(row.data() + field, packedTime);
    PutSize(row.data() + field + DateWidth, size);
}

void PutFileBlock(std::string& row, const DirectoryEntry& file)
{
    PutFileBlock(row, file.Time, file.Size);
}

std::string UnknownRow(std::string_view row)
{
    const std::size_t field = NameFieldWidth(std::min(row.find(' '), row.size()));
    if (RowName(row).empty() || field > row.size())
        return std::string(row);
    std::string text(row);
    text.replace(field, std::min(FileBlockWidth, text.size() - field), "   <UNKNOWN>  ");
    return text;
}

std::string NoDescriptionRow(const DirectoryEntry& file)
{
    return FoundPrefix(file.Name, file.Time, file.Size) + "[00] No description available";
}

std::string_view RowName(std::string_view row)
{
    const std::size_t blank = row.find(' ');
    return blank == std::string_view::npos ? std::string_view{} : row.substr(0, blank);
}

bool CanStandInListLine(std::string_view name)
{
    // A line that begins with "+" or a TAB continues the entry above it.
    return !name.empty() && name.size() <= 255 && name.front() != '+' && name.front() != '\t' &&
           name.find_first_of(std::string_view(" \r\n\x1A\\/", 6)) == std::string_view::npos;
}

std::string WrittenLine(std::string_view row, LineKind kind)
{
    if (row.empty())
        return {};
    switch (kind) {
        case LineKind::FileEntry: {
            std::string line(row);
            const std::size_t field = NameFieldWidth(std::min(row.find(' '), row.size()));
            if (field < line.size())
                line.erase(field, FileBlockWidth);
            return line;
        }
        case LineKind::Continuation: {
            // Only the indent goes, so a row that lost part of it keeps its text.
            const std::size_t text = std::min(row.find_first_not_of(' '), ContinuationIndent);
            const std::string_view rest = row.substr(std::min(text, row.size()));
            // Only a row read from a TAB-led line goes back without its "+";
            // any other text that begins with a TAB keeps the "+", or a
            // reader that takes TAB-led lines for entries would see one.
            if (text == TabLedIndent && !rest.empty() && rest.front() == '\t')
                return std::string(rest);
            return Joined("+", rest);
        }
        case LineKind::Comment: break;
    }
    return std::string(row);
}

ListRow BuildListRow(std::string_view line, ReaderState& state, const FileLookup& lookup)
{
    const bool inside = state == ReaderState::InsideEntry;
    if (line.empty()) {
        state = ReaderState::OutsideEntry;
        return {{}, LineKind::Comment};
    }
    // Real lists indent continuations with TABs too; the TABs stay, so the
    // line is written back as it was read.
    if (line.front() == '\t') {
        if (!inside)
            return {std::string(line), LineKind::Comment};
        return {Indented(line, TabLedIndent), LineKind::Continuation};
    }
    if (line.front() == ' ') {
        if (!inside)
            return {std::string(line), LineKind::Comment};
        return {Indented(WithoutLeadingBlanks(line)), LineKind::Continuation};
    }
    if (line.front() == '+') {
        if (!inside)
            return {Joined(" ", line), LineKind::Comment};
        return {Indented(line.substr(1)), LineKind::Continuation};
    }
    state = ReaderState::InsideEntry;
    return FileEntryRow(line, lookup);
}

}  // namespace lists
