#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/ControlFileLocation.h"

namespace app {

// The settings as the program starts: which karvo.conf was read (the one
// --config names, else the first found) and where KARVO.CTL comes from.
// main() makes them once, before anything reads the environment.
struct StartSettings {
    std::string ConfigPath;             // the karvo.conf read; "" when there was none
    std::string Error;                  // the file could not be used: "PATH:LINE: why"
    std::vector<std::string> FromFile;  // the keys the file set (the environment lacked them)
    archive::ControlFileLocation ControlFile;
};

// Reads karvo.conf (`namedConfig`, else the first of the user's and the
// system's) and puts each of its settings that the environment lacks
// into the environment: the environment beats the file key by key.
// Nothing is set when the file has an error.
StartSettings LoadSettings(std::string_view namedConfig);

// Where the settings come from, for --help and -v.
std::string DescribeSettings(const StartSettings& settings);

// The About box's line on it, at most `width` characters: the directory
// of a karvo.conf, the path of another file, the home directory written
// "~", and a path too long cut at its front.
std::string AboutSettingsLine(const StartSettings& settings, std::string_view home, std::size_t width = 31);

}  // namespace app
