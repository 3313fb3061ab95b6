#include "app/EditorKeyHelp.h"

#include <array>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "widgets/EditorCommands.h"
#include "widgets/EditorKeys.h"

namespace app {

namespace {

// A command, or a run of ten (the place marks 0 to 9), and what it does.
struct CommandHelp {
    std::uint16_t Command = 0;
    bool TenMarks = false;
    const char* Does = "";
};

// The order F1 shows them in. Find, replace, find again, the clipboard,
// jump to line, the margin and tab boxes and the document reformat ask the
// dialog, which answers Cancel: they are left out.
constexpr std::array Helped = {
    CommandHelp{widgets::cmCharLeft, false, "a character left"},
    CommandHelp{widgets::cmCharRight, false, "a character right"},
    CommandHelp{widgets::cmWordLeft, false, "a word left"},
    CommandHelp{widgets::cmWordRight, false, "a word right"},
    CommandHelp{widgets::cmLineUp, false, "a line up"},
    CommandHelp{widgets::cmLineDown, false, "a line down"},
    CommandHelp{widgets::cmPageUp, false, "a page up"},
    CommandHelp{widgets::cmPageDown, false, "a page down"},
    CommandHelp{widgets::cmLineStart, false, "to the start of the line"},
    CommandHelp{widgets::cmLineEnd, false, "to the end of the line"},
    CommandHelp{widgets::cmTopRow, false, "to the top row in sight"},
    CommandHelp{widgets::cmBottomRow, false, "to the bottom row in sight"},
    CommandHelp{widgets::cmTextStart, false, "to the start of the text"},
    CommandHelp{widgets::cmTextEnd, false, "to the end of the text"},
    CommandHelp{widgets::cmScrollUp, false, "scroll the text down a row"},
    CommandHelp{widgets::cmScrollDown, false, "scroll the text up a row"},
    CommandHelp{widgets::cmSetMark0, true, "set a place mark"},
    CommandHelp{widgets::cmJumpMark0, true, "go to a place mark"},
    CommandHelp{widgets::cmNewLine, false, "a new line"},
    CommandHelp{widgets::cmOpenLine, false, "break the line before the cursor"},
    CommandHelp{widgets::cmBackSpace, false, "delete the character before"},
    CommandHelp{widgets::cmDelChar, false, "delete the character at the cursor"},
    CommandHelp{widgets::cmDelWord, false, "delete to the next word"},
    CommandHelp{widgets::cmDelStart, false, "delete to the start of the line"},
    CommandHelp{widgets::cmDelEnd, false, "delete to the end of the line"},
    CommandHelp{widgets::cmDelLine, false, "delete the line"},
    CommandHelp{widgets::cmInsMode, false, "insert or overwrite"},
    CommandHelp{ui::cmUndo, false, "undo the last change"},
    CommandHelp{widgets::cmStartSelect, false, "start a selection at the cursor"},
    CommandHelp{widgets::cmSelectWord, false, "select to the end of the word"},
    CommandHelp{widgets::cmHideSelect, false, "end the selection"},
    CommandHelp{ui::cmClear, false, "delete the selection"},
    CommandHelp{widgets::cmReformatParagraph, false, "reformat the paragraph"},
    CommandHelp{widgets::cmCenterLine, false, "centre the line"},
    CommandHelp{widgets::cmToggleWrap, false, "word wrap on or off"},
    CommandHelp{widgets::cmToggleIndent, false, "auto indent on or off"},
    CommandHelp{widgets::cmTabToStop, false,
                "blanks to the next tab stop\n(Ctrl-I where the terminal tells it from Tab)"},
};

struct NamedKey {
    std::uint16_t Key;
    const char* Name;
};

constexpr std::array NamedKeys = {
    NamedKey{ui::kbLeft, "Left"},
    NamedKey{ui::kbRight, "Right"},
    NamedKey{ui::kbUp, "Up"},
    NamedKey{ui::kbDown, "Down"},
    NamedKey{ui::kbHome, "Home"},
    NamedKey{ui::kbEnd, "End"},
    NamedKey{ui::kbPgUp, "PgUp"},
    NamedKey{ui::kbPgDn, "PgDn"},
    NamedKey{ui::kbCtrlLeft, "Ctrl-Left"},
    NamedKey{ui::kbCtrlRight, "Ctrl-Right"},
    NamedKey{ui::kbCtrlHome, "Ctrl-Home"},
    NamedKey{ui::kbCtrlEnd, "Ctrl-End"},
    NamedKey{ui::kbCtrlPgUp, "Ctrl-PgUp"},
    NamedKey{ui::kbCtrlPgDn, "Ctrl-PgDn"},
    NamedKey{ui::kbIns, "Ins"},
    NamedKey{ui::kbDel, "Del"},
    NamedKey{ui::kbShiftIns, "Shift-Ins"},
    NamedKey{ui::kbShiftDel, "Shift-Del"},
    NamedKey{ui::kbCtrlIns, "Ctrl-Ins"},
    NamedKey{ui::kbCtrlDel, "Ctrl-Del"},
    NamedKey{ui::kbCtrlBack, "Ctrl-Backspace"},
};

// The prefix key of a second-key table.
const char* PrefixName(int table)
{
    switch (table) {
        case 1: return "Ctrl-Q ";
        case 2: return "Ctrl-K ";
        case 3: return "Ctrl-O ";
        case 4: return "Ctrl-J ";
        default: return "";
    }
}

std::string KeyName(int table, std::uint16_t key)
{
    if (table == 0)
        return EditorKeyName(key);
    return PrefixName(table) + std::string(1, static_cast<char>(key & 0xFF));
}

// Every key of every table bound to command, in table order.
std::string KeysOf(std::uint16_t command, bool tenMarks)
{
    std::string keys;
    for (int table = 0; table < widgets::KeyTableCount; ++table) {
        for (const widgets::KeyBinding& binding : widgets::EditorKeyTable(table)) {
            if (binding.Command != command)
                continue;
            std::string name = KeyName(table, binding.Key);
            if (name.empty())
                continue;
            if (tenMarks)
                name += "-9";
            keys += (keys.empty() ? "" : ", ") + name;
        }
    }
    return keys;
}

}  // namespace

std::string EditorKeyName(std::uint16_t key)
{
    for (const NamedKey& named : NamedKeys)
        if (named.Key == key)
            return named.Name;
    // A Ctrl letter has no scan code in the table: the terminal sends Enter
    // as Ctrl-M and Backspace as Ctrl-H.
    if ((key & 0xFF00) == 0 && key >= 1 && key <= 26) {
        if (key == ui::kbCtrlM)
            return "Enter";
        if (key == ui::kbCtrlH)
            return "Backspace";
        return "Ctrl-" + std::string(1, static_cast<char>('@' + key));
    }
    return {};
}

std::vector<EditorKeyHelpLine> EditorKeyHelp()
{
    std::vector<EditorKeyHelpLine> lines;
    for (const CommandHelp& help : Helped) {
        const std::string keys = KeysOf(help.Command, help.TenMarks);
        if (!keys.empty())
            lines.push_back(EditorKeyHelpLine{keys, help.Does});
    }
    return lines;
}

}  // namespace app
