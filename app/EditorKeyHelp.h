#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One line of the description editor's help: the keys bound to a command
// in the editor's key tables and what the command does.
struct EditorKeyHelpLine {
    std::string Keys;  // "Ctrl-S, Left"
    std::string Does;
    bool operator==(const EditorKeyHelpLine&) const = default;
};

// The help lines of the editor commands that work in the File description
// dialog, their keys read from the tables the editor dispatches from. The
// commands the dialog leaves without effect (the clipboard, find and
// replace, the settings boxes) are not named.
std::vector<EditorKeyHelpLine> EditorKeyHelp();

// A key of the editor's first table as the help names it ("Ctrl-A",
// "Ctrl-PgUp", "Enter" for Ctrl-M); "" for none it knows.
std::string EditorKeyName(std::uint16_t key);

}  // namespace app
