#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// karvo.conf: the program's settings in one file, each line "KEY = value"
// whose key is the name of the environment setting it stands for (PB,
// KARVO_DRIVE_C, ...). Lines that are empty or begin with "#" are skipped;
// a "#" after a blank begins a comment; a value may be put in double
// quotes. The environment beats the file key by key.
constexpr std::string_view ConfigFileName = "karvo.conf";
// Where the system's file lies, when the user has none of their own.
constexpr std::string_view SystemConfigDirectory = "/etc/karvo/";

struct ConfigSetting {
    std::string Key;
    std::string Value;
    std::size_t Line = 0;  // from 1
    bool operator==(const ConfigSetting&) const = default;
};

struct ConfigFile {
    std::string Path;                     // the file read; "" when there was none
    std::vector<ConfigSetting> Settings;  // in the order of the file
    std::string Error;                    // "PATH:LINE: why", or why the file could not be read
    bool Failed() const { return !Error.empty(); }
    bool operator==(const ConfigFile&) const = default;
};

// Whether the file may set `key`: PB, KARVO_DRIVE_A to KARVO_DRIVE_Z,
// KARVO_EXTRACT, KARVO_CTL, KARVO_REPORT_CHARSET and COMSPEC.
bool IsConfigKey(std::string_view key);

// The settings of a config file's text; `path` names the file in errors.
// The first line that is no setting, names an unknown key, has no value or
// sets a key a second time is the error, and no setting is kept then.
ConfigFile ParseConfig(std::string_view text, std::string_view path);

// Reads and parses the file at a host path. A file that is not there, is
// no regular file or cannot be read whole is an error.
ConfigFile ReadConfigFile(const std::string& path);

// The first config file that exists: $XDG_CONFIG_HOME/karvo/karvo.conf
// (~/.config/karvo/karvo.conf when XDG_CONFIG_HOME is unset or relative),
// else the one in `systemDirectory`. "" when there is none; a user's file
// replaces the system's, nothing is merged. A file that is there but
// cannot be read is the one found (reading it says why).
std::string FindConfigFile(std::string_view xdgConfigHome, std::string_view home,
                           std::string_view systemDirectory = SystemConfigDirectory);

// Puts each setting whose variable the environment lacks (unset or empty)
// into the environment, so that everything that reads the environment
// reads the file's value; returns the keys so taken from the file.
std::vector<std::string> ApplyConfig(const ConfigFile& config);

}  // namespace platform
