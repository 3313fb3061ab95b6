#pragma once

#include <string>
#include <string_view>

namespace archive {

// The environment variable that names the directory the archive view's
// Extract extracts into, and the FILE_ID.DIZ imports make their private
// directories in (a DOS path, mapped like any other); unset, the editor's
// current directory.
constexpr std::string_view ExtractDirectoryVariable = "KARVO_EXTRACT";

// That directory as a DOS path ending with a separator (".\" when unset).
std::string ExtractDirectory();

// The directory as the sysop should see it: its absolute host path, ending
// with "/"; the DOS path itself when its drive is not mapped.
std::string ShownDirectory(std::string_view dosDirectory);

// True when the DOS path names an existing directory.
bool IsExistingDirectory(std::string_view dosDirectory);

}  // namespace archive
