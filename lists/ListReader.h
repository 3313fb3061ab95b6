#pragma once

#include "lists/LineStore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lists {

// The longest list line read: a file that holds a longer one is no list,
// and a file without line ends must not fill the memory.
constexpr std::size_t MaxListLineLength = 64 * 1024;

struct LoadResult {
    bool Opened = false;   // false: the list file could not be opened ("Nothing found")
    bool TooLong = false;  // the list does not fit in the store; the store is left empty
    // A line is longer than MaxListLineLength, or would be once written back;
    // the store is left empty.
    bool LineTooLong = false;
    bool ReadFailed = false;  // reading stopped on an error; the store is left empty
    bool Cancelled = false;   // the progress callback stopped the reading; the store is left empty
    // The list exists but cannot be read (no permission, a directory, a
    // device, a FIFO); the store is left empty and Problem says why.
    bool Unreadable = false;
    std::string Problem = {};
    // Why the file directory could not be read, when it could not: its
    // entries then show as unknown, not as missing.
    std::string DirectoryProblem = {};
    // Whether the window may show the list: a list that was only read in part
    // must never be saved over the whole one.
    bool Usable() const { return !TooLong && !LineTooLong && !ReadFailed && !Unreadable && !Cancelled; }
    bool operator==(const LoadResult&) const = default;
};

// Reads the list file into the (emptied) store, each line as a row, every
// file entry with the date and size of its file in fileDirectory (a DOS path
// ending in a backslash). Lines are kept whole; every list read ends with an
// empty Comment line, unless it fills the store without one. A list file that does not exist gives the two lines
// "Nothing found" and an empty line.
//
// A long read calls `progress` after every LoadProgressLines lines with the
// count read so far, and in the look-up of the listed files that follows
// at the first name of the directory and every 256th, and every
// LoadProgressLines files stated; when it answers false the reading stops,
// the store is left empty and the result says Cancelled.
using LoadProgress = std::function<bool(std::size_t linesRead)>;
constexpr std::size_t LoadProgressLines = 1024;
LoadResult LoadList(LineStore& store, std::string_view listPath, std::string_view fileDirectory,
                    const LoadProgress& progress = {});

// The same without a look at the file directory: every entry shows the
// missing mark. What a program needs that adds entries and saves the list,
// whose written lines hold no date or size.
LoadResult LoadListText(LineStore& store, std::string_view listPath);

// The names of a list's lines, read in one pass without building a row:
// what a comparison with the file directory needs of the list.
struct ListNames {
    struct Line {
        std::uint32_t Start = 0;   // of the name in Block
        std::uint32_t Length = 0;  // of the name
        bool IsEntry = false;      // a FileEntry; else a Comment whose row begins with a name
    };
    std::string Block = {};        // the names, one after the other
    std::vector<Line> Lines = {};  // each line whose row has a name (RowName), in list order
    std::size_t LineCount = 0;     // the lines the store holds once the list is read
    std::string_view NameOf(const Line& line) const { return std::string_view(Block).substr(line.Start, line.Length); }
    // No lines, the room kept for the next list.
    void Clear()
    {
        Block.clear();
        Lines.clear();
        LineCount = 0;
    }
};

// Reads the list as LoadList does, with the same result and refusals, but
// keeps only the names its rows would begin with.
LoadResult ReadListNames(ListNames& names, std::string_view listPath);

}  // namespace lists
