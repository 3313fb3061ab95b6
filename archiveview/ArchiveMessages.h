#pragma once

#include <cstdint>
#include <string>

namespace ui {
class Program;
}

namespace archiveview {

// A message box as tall as its text, up to the screen's height, so that
// every name and path in it shows (the framework's standard box holds four
// rows); gives the command that ended it.
std::uint16_t ShowWholeText(ui::Program& program, const std::string& text, std::uint16_t options);

// A warning in the standard box when it fits there, else in one as tall as
// its text (a long host path, names of members).
void ShowArchiveWarning(ui::Program& program, const std::string& text);

}  // namespace archiveview
