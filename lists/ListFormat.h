#pragma once

#include "lists/DirectoryEntry.h"
#include "lists/LineStore.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lists {

// The row form of a FileEntry: the name field (the name padded with blanks to
// 13 columns, or the name and one blank when it is longer than 12), a block of
// 14 columns (date and size, or the missing marker), then the counter and the
// description. Continuation rows are 32 blanks and the text.
constexpr std::size_t NameFieldMin = 13;
constexpr std::size_t FileBlockWidth = 14;
constexpr std::size_t ContinuationIndent = 32;
// A continuation read from a TAB-led line is indented one blank less: the
// row alone tells the writer to give the line back as it was, without the
// "+" that every other continuation is written with.
constexpr std::size_t TabLedIndent = ContinuationIndent - 1;
// The longest row an entry is written with.
constexpr std::size_t MaxRowLength = 255;

std::size_t NameFieldWidth(std::size_t nameLength);

// Name field, date DD/MM/YY, size in 6 columns ("   1k ", "  12M ").
std::string FoundPrefix(std::string_view name, std::uint32_t packedTime, std::uint64_t size);
// Name field followed by "   <MISSING>  ".
std::string MissingPrefix(std::string_view name);
// The row with its date and size block replaced by "   <UNKNOWN>  ": its
// file's directory could not be read, so whether the file is there is not
// known.
std::string UnknownRow(std::string_view row);
std::string FormatDate(std::uint32_t packedTime);
// Writes the date and size of the file into the block of a FileEntry row,
// over the missing marker or an older date and size, in place.
void PutFileBlock(std::string& row, const DirectoryEntry& file);
void PutFileBlock(std::string& row, std::uint32_t packedTime, std::uint64_t size);
std::string FormatSize(std::uint64_t size);

// The row of a file found on disk that has no description yet.
std::string NoDescriptionRow(const DirectoryEntry& file);

// The text before the first blank of a row; empty when the row has no blank
// (such a row never names a file).
std::string_view RowName(std::string_view row);

// Whether a file name can head a list line and read back as the same entry
// of the same file: no blank, no line end or Ctrl-Z, no path separator, not
// beginning with "+" or a TAB, at most 255 bytes.
bool CanStandInListLine(std::string_view name);

// The line written to the list file for a row of the given kind.
std::string WrittenLine(std::string_view row, LineKind kind);

// The reader's state between lines: only an empty line ends an entry.
enum class ReaderState { OutsideEntry, InsideEntry };

struct ListRow {
    std::string Text;
    LineKind Kind = LineKind::Comment;
    bool operator==(const ListRow&) const = default;
};

// Finds the file a list line names in the area's file directory (nullptr
// when it is not there).
using FileLookup = std::function<const DirectoryEntry*(std::string_view name)>;

// Classifies one list line read from disk and builds its row, updating the
// reader's state.
ListRow BuildListRow(std::string_view line, ReaderState& state, const FileLookup& lookup);

}  // namespace lists
