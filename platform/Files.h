#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ByteFile.h"
#include "platform/FileHandle.h"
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

// Erases a file; a directory, device, FIFO or socket is refused (error 5),
// a missing file is error 2.
bool EraseFile(std::string_view path);

// What a path names, a symbolic link followed.
enum class FileKind { Missing, Regular, Directory, Device, Fifo, Socket, Other };

struct FileStatus {
    FileKind Kind = FileKind::Missing;
    bool Hidden = false;    // the name begins with "." (hidden on DOS)
    bool ReadOnly = false;  // the owner's write bit is off (read-only on DOS)
};

// The status of the entry a DOS path names (the case-insensitive lookup
// included); Missing also when it cannot be looked up.
FileStatus StatusOf(std::string_view dosPath);

// Why a file of this status may not be erased, moved, renamed, copied or
// read as text ("is a directory", "is a hidden file", "is a FIFO", ...); ""
// for a plain regular file and for a missing one, whose operation fails on
// its own. Read-only is not a reason here: only erasing and moving refuse it.
std::string NotPlainFileReason(const FileStatus& status);

// Why the directory of an area (a DOS path, ending in a separator or not)
// cannot be listed: the unmapped drive, a missing path, no permission...; ""
// when it can be read. A directory that cannot be read is never taken for
// an empty one.
std::string DirectoryProblem(std::string_view dosDirectory);

// Whether the files two DOS paths name lie in one directory on disk (the
// drive mapping, case variants and links of the directories aside).
bool SameDirectoryOf(std::string_view firstPath, std::string_view secondPath);

// What tells one version of a file from another on disk: a save by someone
// else changes at least one of these.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    long ModifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a DOS path names (a link followed); none when it
// does not exist.
std::optional<FileStamp> StampOf(std::string_view dosPath);

// Gives `file` the owner, group and permission bits of `model`. The bits are
// always copied; false (error set) when the owner or group could not be
// given, which only a privileged user may do for another user's file.
bool TakeOwnerAndMode(std::string_view file, std::string_view model);

// Gives `file` the permission bits and the access and modification times of
// `model`; false (error set) when that failed.
bool TakeModeAndTimes(std::string_view file, std::string_view model);

// Flushes the directory holding `dosPath` to disk, so that a file just made
// there survives a crash; false when the directory could not be synced.
bool SyncDirectoryOf(std::string_view dosPath);

// The host path of the file a symbolic link finally names, for a DOS path
// that is one; none for anything else.
std::optional<std::string> LinkTargetOf(std::string_view dosPath);

// Copies a regular file's bytes, mode and times to a new file `to` (which
// must not exist), flushed to disk with its directory before it returns;
// a copy that fails half-way is removed.
bool CopyFile(std::string_view from, std::string_view to);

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
// With `lock`, the new file is held under an exclusive lock through the
// handle given back there, for as long as the caller keeps it open: a
// temporary file nobody holds is a leftover that RemoveLeftoverTempFiles may
// take away.
std::string MakeTempNameIn(std::string_view dosDirectoryOrFilePath, FileHandle* lock = nullptr);

// Whether a name has the form of MakeTempNameIn's files ("~KV" + 5 + ".TMP",
// any case).
bool IsTempFileName(std::string_view name);

// Why the directory that holds `dosPath` refuses to take a new file from
// this program, in words that say what to change: "the directory /srv/bbs
// does not let user sysop create files", "the directory /srv/bbs is on a
// read-only file system" (the host directory, the user by name); "" when
// it takes one, or when the reason is another (a missing directory).
std::string DirectoryRefusesNewFiles(std::string_view dosPath);

// The name of the user the program runs as ("uid 1234" when the system has
// no name for it).
std::string CurrentUserName();

// Makes the host directory and any missing directories above it, each one
// made here readable only by its owner (mode 0700); true when the
// directory is there afterwards.
bool MakePrivateDirectories(const std::string& hostDirectory);

// Erases the temporary files that a save in the directory of
// `dosDirectoryOrFilePath` left behind (a crash or a signal cut it short):
// those of MakeTempNameIn's form that no process holds locked. Returns how
// many went.
int RemoveLeftoverTempFiles(std::string_view dosDirectoryOrFilePath);

}  // namespace platform
