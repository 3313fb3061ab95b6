#include "app/HelpWindow.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "app/EditorKeyHelp.h"
#include "commands/Commands.h"
#include "filelist/ListCommands.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Dialog.h"
#include "ui/Keys.h"
#include "ui/ListBox.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "widgets/EditorCommands.h"

namespace app {

namespace {

// One row of a key table: the keys for the left column and what they do for the right.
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

// Keys the dialog gives the description editor besides the editor's own
// table (app/EditorKeyHelp).
const KeyText EditorDialogKeys[] = {
    {"Tab, Shift-Tab", "on to OK, back to the counter"},
    {"Shift with a move key", "select as the cursor moves"},
    {"Terminal paste", "goes in as typed (wrapped with word wrap on)"},
    {"Alt-K", "OK"},
    {"Escape", "Cancel (asks before dropping changes)"},
};

// The keys of a one-line field (ui/InputLine) and those that leave it.
const KeyText InputLineKeys[] = {
    {"Left, Right", "a character left, right"},
    {"Home, End", "to the start, the end of the line"},
    {"Shift-Left ... Shift-End", "select as the cursor moves"},
    {"Backspace, Del", "delete before, at the cursor (or the selection)"},
    {"Ins", "insert or overwrite"},
    {"Terminal paste", "goes in as typed, cut at the field's length"},
    {"Tab, Shift-Tab", "next, previous control"},
    {"Enter", "OK"},
    {"Alt-letter", "the control of that highlighted letter"},
    {"Escape", "Cancel (asks where changes would be lost)"},
};

const KeyText FileDialogKeys[] = {
    {"Tab, Shift-Tab", "name, files, Open, Cancel"},
    {"Down", "in the name: the names typed before"},
    {"Up Down PgUp PgDn", "in the files: choose one (the name follows)"},
    {"Space", "in the files: open the file or directory"},
    {"Enter", "Open: a file, a directory, or list a pattern"},
    {"Alt-F, Alt-O", "the files, Open"},
    {"Escape", "Cancel"},
    {"In the name", "Left Right Home End, Backspace, Del, Ins"},
};

const KeyText ArchiveKeys[] = {
    {"Up Down PgUp PgDn", "move the focus; Home, End: first, last member"},
    {"Space", "mark or unmark the member"},
    {"Alt-E", "extract the marked members (every one when"},
    {"", "none is marked)"},
    {"Tab, Shift-Tab", "members, Extract, Close"},
    {"Escape, Enter, Alt-C", "close the archive view"},
};

// Any other dialog or message box (ui/Dialog, ui/Button, ui/ListViewer).
const KeyText DialogKeys[] = {
    {"Tab, Shift-Tab", "next, previous control"},
    {"Up Down PgUp PgDn", "move in a list"},
    {"Space", "press the button that has the focus"},
    {"Enter", "press the default (the marked) button"},
    {"Alt-letter", "the button or field of that highlighted letter"},
    {"Escape", "Cancel (asks where changes would be lost)"},
};

const KeyText DesktopKeys[] = {
    {"F3", "open a list"},
    {"F10", "menu"},
    {"Alt-X", "quit"},
};

const char* const Settings[] = {
    "from the environment, else from karvo.conf (KEY = value), in",
    "$XDG_CONFIG_HOME/karvo/ (~/.config/karvo/), else /etc/karvo/",
    "(the About box says which)",
    "PB              the directory of FILECFG.PRO (the file areas)",
    "KARVO_DRIVE_X   the host directory of DOS drive X:",
    "KARVO_EXTRACT   where Extract, Alt-I and Alt-G extract to",
    "COMSPEC, SHELL  the command interpreter for the archivers",
    "KARVO_CTL       the archivers' KARVO.CTL (the About box says",
    "                which one was read)",
    "KARVO_REPORT_CHARSET  UTF-8 or CP437 for the nightly jobs' names",
};

const char* const NightlyJobs[] = {
    "karvo --check     what each list lacks or lists in vain",
    "karvo --add-new   add the new files with their descriptions",
    "karvo --dupes     files listed twice or stored twice",
    "(karvo --help and man karvo say more)",
};

// A line per key; a "\n" in what it does goes on under it.
void AddKey(std::vector<std::string>& lines, std::string_view key, std::string_view does)
{
    std::string line = " " + std::string(key);
    line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
    const std::size_t cut = does.find('\n');
    lines.push_back(line + std::string(does.substr(0, cut)));
    if (cut != std::string_view::npos)
        AddKey(lines, "", does.substr(cut + 1));
}

template <std::size_t N>
void AddKeys(std::vector<std::string>& lines, const KeyText (&keys)[N])
{
    for (const KeyText& key : keys)
        AddKey(lines, key.Key, key.Does);
}

// The status line's items of each place: help first; the keys that leave
// it; none that does nothing there.
const ui::StatusItem HelpItem{"~F1~ Help", ui::kbF1, commands::cmKeysHelp};
const ui::StatusItem QuitItem{"~@X~ Quit", ui::kbAltX, commands::cmQuitAll};
const ui::StatusItem OtherFieldItem{"~Tab~/~Shift-Tab~ Other field", 0, 0};
const ui::StatusItem CancelItem{"~Esc~ Cancel", 0, ui::cmCancel};
// Not shown in a dialog, where it works only in those of the start (the
// application turns it into Cancel and a quit there).
const ui::StatusItem QuitBinding{"", ui::kbAltX, commands::cmQuitAll};

}  // namespace

HelpTopic TopicOfHelpContext(std::uint16_t helpContext)
{
    switch (helpContext) {
        case widgets::hcDescriptionEditor: return HelpTopic::DescriptionEditor;
        case commands::hcArchiveView: return HelpTopic::ArchiveView;
        case commands::hcListWindow: return HelpTopic::ListWindow;
        case ui::hcInputLine: return HelpTopic::InputLine;
        case ui::hcFileDialog: return HelpTopic::FileDialog;
        case ui::hcDialog:
        case commands::hcFileDescription: return HelpTopic::Dialog;
        default: return HelpTopic::Desktop;
    }
}

std::vector<ui::StatusItem> StatusItems(HelpTopic topic)
{
    switch (topic) {
        case HelpTopic::ListWindow: {
            std::vector<ui::StatusItem> items = {HelpItem, QuitItem};
            for (const filelist::ListCommand& row : filelist::ListCommands())
                if (!row.StatusHint.empty())
                    items.push_back(ui::StatusItem{std::string(row.StatusHint), row.Key, row.Command});
            items.push_back(ui::StatusItem{"~F10~ Menu", 0, 0});
            return items;
        }
        case HelpTopic::DescriptionEditor:
            // Tab moves on as in every dialog; the editor's own tab stop is
            // named.
            return {HelpItem, OtherFieldItem, ui::StatusItem{"~Ctrl-O T~ Tab stop", 0, 0},
                    ui::StatusItem{"~Alt-K~ OK", 0, ui::cmOK}, QuitBinding};
        case HelpTopic::InputLine:
            return {HelpItem, OtherFieldItem, ui::StatusItem{"~Enter~ OK", 0, 0}, CancelItem, QuitBinding};
        case HelpTopic::FileDialog:
            return {HelpItem,
                    OtherFieldItem,
                    ui::StatusItem{"~Down~ History", 0, 0},
                    ui::StatusItem{"~Enter~ Open", 0, 0},
                    CancelItem,
                    QuitBinding};
        case HelpTopic::ArchiveView:
            return {HelpItem, ui::StatusItem{"~Space~ Mark", 0, 0}, ui::StatusItem{"~Alt-E~ Extract", 0, 0},
                    ui::StatusItem{"~Esc~ Close", 0, ui::cmCancel}, QuitBinding};
        case HelpTopic::Dialog:
            return {HelpItem, ui::StatusItem{"~Tab~/~Shift-Tab~ Other control", 0, 0},
                    ui::StatusItem{"~Enter~ Default", 0, 0}, CancelItem, QuitBinding};
        case HelpTopic::Desktop: break;
    }
    return {HelpItem, QuitItem, ui::StatusItem{"~F3~ Open", ui::kbF3, commands::cmOpenList},
            ui::StatusItem{"~F10~ Menu", 0, 0}};
}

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
            for (const EditorKeyHelpLine& key : EditorKeyHelp())
                AddKey(lines, key.Keys, key.Does);
            AddKeys(lines, EditorDialogKeys);
            break;
        case HelpTopic::InputLine:
            lines.push_back("Keys of a one-line field");
            AddKeys(lines, InputLineKeys);
            break;
        case HelpTopic::FileDialog:
            lines.push_back("Keys of the file dialog");
            AddKeys(lines, FileDialogKeys);
            break;
        case HelpTopic::ArchiveView:
            lines.push_back("Keys of the archive view");
            AddKeys(lines, ArchiveKeys);
            break;
        case HelpTopic::Dialog:
            lines.push_back("Keys of a dialog");
            AddKeys(lines, DialogKeys);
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
