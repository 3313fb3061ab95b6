#include "app/HelpWindow.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "filelist/ListCommands.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/ListBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace app {

namespace {

struct KeyText {
    const char* Key;
    const char* Does;
};

// The list window's keys around those of its commands (filelist/ListCommands).
const KeyText ListMoveKeys[] = {
    {"Up Down PgUp PgDn", "move the focus; Home, End: first, last line"},
};

const KeyText ListWindowKeys[] = {
    {"F2, Alt-F2", "save the list, save all lists"},          {"F3, Alt-F3", "open a list, close this one"},
    {"F5, Ctrl-F5", "zoom, move or resize the window"},       {"F6, Shift-F6", "next, previous window"},
    {"Alt-0, Alt-1..9", "list of windows, window by number"}, {"F10, Alt-X", "menu, quit"},
};

const KeyText EditorKeys[] = {
    {"Tab, Shift-Tab", "on to OK, back to the counter"},
    {"Ctrl-O T", "blanks to the next tab stop (Ctrl-I too, where"},
    {"", "the terminal tells it from Tab)"},
    {"Enter", "a new line"},
    {"Arrows, Ctrl-arrows", "move by character, by word"},
    {"Shift-arrows", "select"},
    {"Ctrl-K B, Ctrl-K K", "start a block, copy it"},
    {"Ctrl-K Y, Ctrl-K C", "cut the block, paste"},
    {"Ctrl-Q F, Ctrl-Q A", "find, replace"},
    {"Ctrl-L", "find again"},
    {"Ins", "insert or overwrite"},
    {"Ctrl-Y", "delete the line"},
    {"Ctrl-U", "undo"},
    {"Ctrl-B", "reformat the paragraph"},
    {"Ctrl-O W, Ctrl-O C", "word wrap on or off, centre the line"},
    {"Ctrl-K 0-9, Ctrl-Q 0-9", "set, find a place mark"},
    {"Alt-K, Escape", "OK, Cancel (asks before dropping changes)"},
};

const KeyText ArchiveKeys[] = {
    {"Up Down PgUp PgDn", "move the focus"},
    {"Space", "mark or unmark the member"},
    {"Alt-E", "extract the marked members"},
    {"Escape", "close the archive view"},
};

const KeyText DesktopKeys[] = {
    {"F3", "open a list"},
    {"F10", "menu"},
    {"Alt-X", "quit"},
};

const char* const Settings[] = {
    "from the environment, else from karvo.conf (KEY = value), in",
    "~/.config/karvo/, else /etc/karvo/ (the About box says which)",
    "PB              the directory of FILECFG.PRO (the file areas)",
    "KARVO_DRIVE_X   the host directory of DOS drive X:",
    "KARVO_EXTRACT   where Extract, Alt-I and Alt-G extract to",
    "COMSPEC, SHELL  the command interpreter for the archivers",
    "KARVO_CTL       the archivers' KARVO.CTL (the About box says",
    "                which one was read)",
};

const char* const NightlyJobs[] = {
    "karvo --check     what each list lacks or lists in vain",
    "karvo --add-new   add the new files with their descriptions",
    "karvo --dupes     files listed twice or stored twice",
    "(karvo --help and man karvo say more)",
};

void AddKey(std::vector<std::string>& lines, std::string_view key, std::string_view does)
{
    std::string line = " " + std::string(key);
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    lines.push_back(line + std::string(does));
}

template <std::size_t N>
void AddKeys(std::vector<std::string>& lines, const KeyText (&keys)[N])
{
    for (const KeyText& key : keys)
        AddKey(lines, key.Key, key.Does);
}

}  // namespace

std::vector<std::string> HelpLines(HelpTopic topic)
{
    std::vector<std::string> lines;
    switch (topic) {
        case HelpTopic::ListWindow:
            lines.push_back("Keys of the list window");
            AddKeys(lines, ListMoveKeys);
            for (const filelist::HelpLine& command : filelist::ListCommandHelp())
                AddKey(lines, command.Keys, command.Does);
            AddKeys(lines, ListWindowKeys);
            break;
        case HelpTopic::DescriptionEditor:
            lines.push_back("Keys of the description editor");
            AddKeys(lines, EditorKeys);
            break;
        case HelpTopic::ArchiveView:
            lines.push_back("Keys of the archive view");
            AddKeys(lines, ArchiveKeys);
            break;
        case HelpTopic::Desktop:
            lines.push_back("Keys");
            AddKeys(lines, DesktopKeys);
            break;
    }
    lines.emplace_back();
    lines.push_back("Settings");
    for (const char* setting : Settings)
        lines.push_back(std::string(" ") + setting);
    lines.emplace_back();
    lines.push_back("The nightly jobs, from the shell or cron");
    for (const char* job : NightlyJobs)
        lines.push_back(std::string(" ") + job);
    return lines;
}

void ShowHelp(ui::Program& program, HelpTopic topic)
{
    const ui::Point screen = program.ScreenSize();
    const std::vector<std::string> lines = HelpLines(topic);
    std::size_t longest = 0;
    for (const std::string& line : lines)
        longest = std::max(longest, line.size());
    // The frame, a blank either side and the scroll bar take five columns.
    const int width = std::min(static_cast<int>(longest) + HelpFrameColumns, std::max(30, screen.X - 2));
    const int height = std::min(22, std::max(8, screen.Y - 2));
    auto dialog = std::make_unique<ui::Dialog>(ui::Rect(0, 0, width, height), "Help");
    dialog->SetOptions(dialog->Options() | ui::option::Centered);
    auto& bar = dialog->Insert(std::make_unique<ui::ScrollBar>(ui::Rect(width - 3, 1, width - 2, height - 4)));
    auto& list = dialog->Insert(std::make_unique<ui::ListBox>(ui::Rect(2, 1, width - 3, height - 4), 1, &bar));
    list.NewList(lines);
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(width / 2 - 5, height - 3, width / 2 + 5, height - 1), "O~K~",
                                                ui::cmOK, ui::bfDefault));
    list.Select();
    program.ExecuteDialog(std::move(dialog));
}

}  // namespace app
