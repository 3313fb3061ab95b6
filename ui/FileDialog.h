#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class Program;

// Runs the open-file dialog: an input line with its label and history, the
// directories and the files of the current directory that match the
// wildcard, an information pane, and the buttons Open and Cancel. A typed
// pattern lists again, a directory is entered, "..\" goes up. The wildcard
// may begin with a directory ("C:\FILES\*.TXT"); without one the dialog
// starts in the current directory. Gives the chosen file's DOS path, or
// nothing when cancelled.
std::optional<std::string> ExecuteFileDialog(Program& program, std::string_view wildcard, std::string_view title,
                                             std::string_view inputLabel, std::uint16_t historyId);

// The DOS path of a name typed in the directory dir (which ends with "\"):
// "." and ".." steps are resolved, "/" becomes "\", and a directory path
// keeps its trailing "\". A name with a drive or a leading "\" stands alone.
std::string CombineDosPath(std::string_view dir, std::string_view name);

}  // namespace ui
