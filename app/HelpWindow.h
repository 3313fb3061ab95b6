#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/StatusLine.h"

namespace ui {
class Program;
}

namespace app {

// Which keys the help and the status line show: those of the place that has
// the focus. Each place names its own keys and the keys that leave it.
enum class HelpTopic { ListWindow, DescriptionEditor, InputLine, FileDialog, ArchiveView, Dialog, Desktop };

// The place a help context stands for; the desktop for none of them.
HelpTopic TopicOfHelpContext(std::uint16_t helpContext);

// The lines of the help for a topic: its keys, what they do, and the
// settings the program reads.
std::vector<std::string> HelpLines(HelpTopic topic);

// The status line's items while the focus is in a place of the topic.
std::vector<ui::StatusItem> StatusItems(HelpTopic topic);

// Columns of the help window beside its text: the frame, a blank either
// side and the scroll bar. The window is as wide as its longest line.
inline constexpr int HelpFrameColumns = 5;

// Shows the help in a window of its own until Escape (or Enter) closes it.
void ShowHelp(ui::Program& program, HelpTopic topic);

}  // namespace app
