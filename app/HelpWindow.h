#pragma once

#include <string>
#include <vector>

namespace ui {
class Program;
}

namespace app {

// Which keys the help shows: those of the window that has the focus.
enum class HelpTopic { ListWindow, DescriptionEditor, ArchiveView, Desktop };

// The lines of the help for a topic: its keys, what they do, and the
// settings the program reads.
std::vector<std::string> HelpLines(HelpTopic topic);

// Columns of the help window beside its text: the frame, a blank either
// side and the scroll bar. The window is as wide as its longest line.
inline constexpr int HelpFrameColumns = 5;

// Shows the help in a window of its own until Escape (or Enter) closes it.
void ShowHelp(ui::Program& program, HelpTopic topic);

}  // namespace app
