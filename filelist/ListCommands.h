#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace filelist {

class ListTarget;

// The menus a list command stands in, as bits: a command may stand in two.
namespace listmenu {
constexpr std::uint8_t File = 0x01;
constexpr std::uint8_t List = 0x02;
constexpr std::uint8_t Window = 0x04;
constexpr std::uint8_t Archive = 0x08;
}  // namespace listmenu

// One list command: one that the application delivers to the active list
// window, which runs it on itself as the target. The table of them is the
// one place a list command is named: the menus' list items, the status
// line's hints, F1's lines for the list window, the application's routing
// and the window's dispatch are all made from it. A new list command is one
// row here and one handler file.
struct ListCommand {
    std::uint16_t Command = 0;
    std::uint8_t Menus = 0;     // listmenu bits
    bool StartsGroup = false;   // a separator stands before it in its menus, unless it comes first
    std::string_view MenuText;  // the hot letter between tildes
    std::uint16_t Key = 0;      // ui/Keys.h; 0 for none
    // The key as the menu shows it: "@" stands for Alt, "^" for Ctrl and
    // 0x18 (an up arrow) for Shift.
    std::string_view KeyText;
    // Its item on the status line while a list window has the focus ("~F4~
    // View", the key between tildes); "" for none.
    std::string_view StatusHint;
    // What F1 says it does. A row whose key joins the line of the row
    // before has none of its own; a row without a key names its keys.
    std::string_view Help;
    bool HelpWithPrevious = false;
    std::string_view HelpKeys;
    // F1 lists the lines by it, the most used first.
    int HelpPlace = 0;
    void (*Run)(ListTarget& target) = nullptr;
};

// The list commands, in the order of their menus.
std::span<const ListCommand> ListCommands();

// The row of a command, or none when it is no list command.
const ListCommand* FindListCommand(std::uint16_t command, std::span<const ListCommand> table = ListCommands());

// Runs the row of `command` on the target; false when it is no list command.
bool RunListCommand(std::uint16_t command, ListTarget& target, std::span<const ListCommand> table = ListCommands());

// A menu's key text as F1 names the key: "Alt-A" for "@A", "Ctrl-Ins" for
// "^Ins", "Shift-F7" for an up arrow and "F7".
std::string HelpKeyName(std::string_view keyText);

struct HelpLine {
    std::string Keys;  // "Ins, Del"
    std::string Does;
    bool operator==(const HelpLine&) const = default;
};

// F1's lines for the list commands, by their HelpPlace.
std::vector<HelpLine> ListCommandHelp(std::span<const ListCommand> table = ListCommands());

}  // namespace filelist
