#pragma once

#include <string>
#include <string_view>

#include "archive/ControlFile.h"

namespace archive {

// Where KARVO.CTL was found, in the order the program looks: the file the
// KARVO_CTL setting names, beside the program (a sysop's own copy), in the
// user's configuration directory, then the default installed with the
// program.
enum class ControlFilePlace { Named, BesideProgram, UserConfig, InstalledDefault, NotFound };

struct ControlFileLocation {
    std::string Directory;  // ends with a separator; the program's own when not found
    ControlFilePlace Place = ControlFilePlace::NotFound;
    std::string FileName = std::string(ControlFileName);  // the file's name in Directory
    bool operator==(const ControlFileLocation&) const = default;
};

// `xdgConfigHome` and `home` are the values of XDG_CONFIG_HOME and HOME
// (either may be empty); `installedDefault` is the directory of the
// installed default (relative paths are taken from the program directory).
// A `named` file (the value of KARVO_CTL) is the one used, whether it is
// there or not: reading it says so.
ControlFileLocation FindControlFile(std::string_view programDirectory, std::string_view xdgConfigHome,
                                    std::string_view home, std::string_view installedDefault,
                                    std::string_view named = {});

}  // namespace archive
