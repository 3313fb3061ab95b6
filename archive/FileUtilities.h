#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace archive {

// True when a directory search for `dosPath` finds an ordinary file: not a
// directory and not a hidden file.
bool FileExists(std::string_view dosPath);

// Why the file at `dosPath` may not be erased or moved (erasingOrMoving) or
// renamed, copied or read: "is a directory", "is a hidden file", "is a
// FIFO", ..., and for erasing and moving "is read-only"; "" when it may.
std::string ListedFileProblem(std::string_view dosPath, bool erasingOrMoving);

// Erases the file named by `text` up to its first blank; only a regular file
// that is neither hidden nor read-only is erased. The name after the
// last separator must be a plain name ("." or ".." never reach the disk).
// True when the file was erased.
bool EraseListedFile(std::string_view text);

// Erases the file that a list line names in `directory` (a DOS path ending
// with a separator): the line's text up to its first blank must be a plain
// name, so a line can never reach outside the directory. True when erased.
bool EraseListedFile(std::string_view directory, std::string_view lineText);

struct MoveResult {
    bool Moved = false;
    std::vector<std::string> Warnings;  // for warning boxes, in this order
    bool operator==(const MoveResult&) const = default;
};

// Moves a file to another drive: copies it block by block through one buffer
// of 64000 bytes, gives the copy the source's mode and times and flushes it
// and its directory to disk, then erases the source. A source that is not a
// plain regular file, or is read-only, is refused. A copy that fails half-way is removed and the source kept; a
// source that cannot be erased afterwards still counts as moved.
MoveResult MoveFileByCopy(std::string_view source, std::string_view target);

}  // namespace archive
