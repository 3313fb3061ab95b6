#pragma once

#include <string>
#include <string_view>

#include "platform/ByteFile.h"
#include "platform/TextReader.h"
#include "platform/TextWriter.h"

namespace platform {

// Renames a file or directory; never replaces: false (error 80) when `to`
// exists, in any case variant, unless `to` names the very same entry in
// another case, which then just changes the case of its name.
bool RenameFile(std::string_view from, std::string_view to);

// Puts `from` in place of `to` in one atomic step, replacing `to` (or its
// case variant) when it exists; `to` keeps its permission bits. Meant for a
// fully written temporary file taking the place of the file it was made
// beside; both must lie on one file system.
bool ReplaceFile(std::string_view from, std::string_view to);

// Gives an existing file a second name (a hard link) without touching the
// first; false when `to` exists or the file system has no such links. A
// list's backup is made this way, so the list itself never goes missing.
bool LinkFile(std::string_view from, std::string_view to);

// Erases a file (not a directory: error 5); a missing file is error 2.
bool EraseFile(std::string_view path);

// True for an existing regular file whose name does not begin with "."
// (which find-first would not show without the hidden bit).
bool FileExistsPlain(std::string_view path);

// Creates a new, empty file with a unique name of the form "~KVxxxxx.TMP" in
// the directory of `dosDirectoryOrFilePath` (the path itself when it names an
// existing directory or ends in a separator or is a bare drive "X:"), and
// returns its DOS path: the given directory part as written plus the new
// name. The file exists from the moment of return, so no one else can take
// the name; the caller writes it (TextWriter::Create reuses it), then
// ReplaceFile()s it into place or erases it. "" on failure (error set).
std::string MakeTempNameIn(std::string_view dosDirectoryOrFilePath);

}  // namespace platform
