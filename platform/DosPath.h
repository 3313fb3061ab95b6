#pragma once

#include "platform/AsciiText.h"  // UpperCaseAscii, which callers of the path services use

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path of a DOS path: "\" becomes "/", a drive letter X: is replaced
// by the directory in KARVO_DRIVE_X, and each component that does not exist
// as written is replaced by its case variant on disk, when there is one.
// nullopt when the drive is not mapped (the last error is then 15), the
// path holds a NUL byte, or its ".." components climb above the drive's
// mapped directory (error 3).
std::optional<std::string> ToHostPath(std::string_view dosPath);

// The host path of a DOS path before any case-insensitive lookup (drive and
// separators mapped only). nullopt when the drive is not mapped (error 15)
// or the path is invalid as for ToHostPath (error 3).
std::optional<std::string> MapDosPath(std::string_view dosPath);

// True for a single name that stays inside its directory and names the
// file it says: false for "", ".", "..", or a name holding '/', '\\' or a
// NUL.
bool IsPlainFileName(std::string_view name);

// `directory` ending with a separator, so that a name can follow, in the
// form the path is written in: "\\" for a DOS path (one holding "\\" or
// starting with a drive), "/" for a host path (one holding only "/"), and
// `otherwise` for a path that shows neither. Messages then name every file
// in one form, never "/srv/bbs/area/\\ODD.ZIP".
std::string WithClosingSeparator(std::string directory, char otherwise = '\\');

}  // namespace platform
