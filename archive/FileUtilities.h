#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// True when a directory search for `dosPath` finds an ordinary file: not a
// directory and not a hidden file.
bool FileExists(std::string_view dosPath);

// Erases the file named by `text` up to its first blank. The name after the
// last separator must be a plain name ("." or ".." never reach the disk).
// True when the file was erased.
bool EraseListedFile(std::string_view text);

// Erases the file that a list line names in `directory` (a DOS path ending
// with a separator): the line's text up to its first blank must be a plain
// name, so a line can never reach outside the directory. True when erased.
bool EraseListedFile(std::string_view directory, std::string_view lineText);

struct MoveResult {
    bool Moved = false;
    std::vector<std::string> Warnings;   // for warning boxes, in this order
    bool operator==(const MoveResult&) const = default;
};

// Moves a file to another drive: copies it block by block through one buffer
// of 64000 bytes, gives the copy the source's modification time, then erases
// the source. A copy that fails half-way is removed and the source kept; a
// source that cannot be erased afterwards still counts as moved.
MoveResult MoveFileByCopy(std::string_view source, std::string_view target);

}  // namespace archive
