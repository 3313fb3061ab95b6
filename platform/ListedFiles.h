#pragma once

#include <string>
#include <string_view>
#include <vector>

// The files that list lines name, as the list operations act on them: the
// look at such a file, erasing it, and moving it to another drive.
namespace platform {

// True when a directory search for `dosPath` finds an ordinary file: not a
// directory and not a hidden file.
bool FileExists(std::string_view dosPath);

// What an operation does with a listed file: erase or move it, or rename,
// copy or read it (which a read-only file allows).
enum class FileUse { EraseOrMove, RenameCopyOrRead };

// Why a listed file may not be used so; None when it may, and for a missing
// file, whose operation fails on its own.
enum class FileRefusal { None, Directory, HiddenFile, Device, Fifo, Socket, NotRegular, ReadOnly };

// The refusal in words for a message, after the file's name: "is a
// directory", "is a hidden file", ..., "is read-only"; "" for None.
std::string RefusalWords(FileRefusal refusal);

// One look at a listed file, for everything a command asks of it: whether
// a directory search finds it (Exists, as FileExists) and why it may not
// be used as asked.
struct FileCheck {
    bool Exists = false;
    FileRefusal Refusal = FileRefusal::None;
    bool operator==(const FileCheck&) const = default;
};
FileCheck CheckListedFile(std::string_view dosPath, FileUse use);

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
// plain regular file, or is read-only, is refused. A copy that fails
// half-way is removed and the source kept; a source that cannot be erased
// afterwards still counts as moved.
MoveResult MoveFileByCopy(std::string_view source, std::string_view target);
// The same for a source that the caller has looked at already
// (CheckListedFile for EraseOrMove): it is not looked at again.
MoveResult MoveFileByCopy(std::string_view source, std::string_view target, const FileCheck& sourceCheck);

}  // namespace platform
