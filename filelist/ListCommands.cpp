#include "filelist/ListCommands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "commands/Commands.h"
#include "filelist/ArchiveCommands.h"
#include "filelist/ClipboardCommands.h"
#include "filelist/DeleteMarkedCommand.h"
#include "filelist/DuplicatesDialog.h"
#include "filelist/EditLineCommand.h"
#include "filelist/FindNewCommand.h"
#include "filelist/ImportAllCommand.h"
#include "filelist/InsertDeleteLine.h"
#include "filelist/InsertTextCommand.h"
#include "filelist/ListTarget.h"
#include "filelist/MarkCommands.h"
#include "filelist/MoveToOtherCommand.h"
#include "filelist/SearchCommand.h"
#include "filelist/UndoCommand.h"
#include "ui/Keys.h"

namespace filelist {

namespace {

void SaveChangedList(ListTarget& target)
{
    if (target.IsModified())
        target.SaveList();
}

void DeleteMarkedAsking(ListTarget& target)
{
    RunDeleteMarked(target, true);
}

void ImportAllMissing(ListTarget& target)
{
    ImportAllDescriptions(target);
}

// clang-format off
constexpr std::array Table = {
    ListCommand{commands::cmSaveList, listmenu::File, true, "~S~ave", ui::kbF2, "F2", "~F2~ Save", "", false, "", 0, SaveChangedList},
    ListCommand{commands::cmFindNew, listmenu::List, true, "~F~ind new", ui::kbAltA, "@A", "",
                "find new files: an entry for each unlisted one", false, "", 4, RunFindNew},
    ListCommand{commands::cmMarkMissing, listmenu::List, false, "~M~ark non-existing", ui::kbAltQ, "@Q", "",
                "mark the entries whose file is gone", false, "", 5, RunMarkNonExisting},
    ListCommand{commands::cmMarkLine, listmenu::List, false, "M~a~rk line", ui::kbAltM, "@M", "",
                "mark the line, unmark all lines", false, "", 6, MarkLine},
    ListCommand{commands::cmUnmarkAll, listmenu::List, false, "~U~nmark all lines", ui::kbAltU, "@U", "", "", true, "", 0, UnmarkAll},
    ListCommand{commands::cmSearch, listmenu::List, true, "~S~earch...", ui::kbF7, "F7", "~F7~ Search",
                "search for a text, search for it again", false, "", 3, SearchList},
    ListCommand{commands::cmSearchNext, listmenu::List, false, "Search a~g~ain", ui::kbShiftF7, "\x18" "F7", "", "", true, "", 0,
                SearchAgain},
    ListCommand{commands::cmDeleteMarked, listmenu::List, true, "~D~elete marked lines", ui::kbAltD, "@D", "",
                "delete the marked lines (and their files)", false, "", 7, DeleteMarkedAsking},
    ListCommand{commands::cmMoveMarked, listmenu::List, false, "M~o~ve marked lines", ui::kbAltV, "@V", "",
                "move the marked lines here, to another window", false, "", 8, MoveMarkedLines},
    ListCommand{commands::cmMoveToOther, listmenu::List, false, "Move to other ~w~indow", ui::kbAltB, "@B", "", "", true, "", 0,
                MoveToOtherWindow},
    ListCommand{commands::cmEditLine, listmenu::List, true, "~E~dit line", ui::kbEnter, "Enter", "",
                "edit the entry or comment", false, "", 1, EditLine},
    ListCommand{commands::cmInsertLine, listmenu::List, false, "~I~nsert line", ui::kbIns, "Ins", "",
                "insert a comment line, delete the line", false, "", 2, InsertLine},
    ListCommand{commands::cmDeleteLine, listmenu::List, false, "D~e~lete line", ui::kbDel, "Del", "", "", true, "", 0, DeleteLine},
    ListCommand{commands::cmInsertText, listmenu::List, false, "Insert ~t~ext from file", ui::kbAltF4, "@F4", "",
                "insert a text file", false, "", 10, InsertTextFromFile},
    ListCommand{commands::cmViewArchive, listmenu::List | listmenu::Archive, true, "~V~iew archive", ui::kbF4, "F4", "~F4~ View",
                "view the entry's archive", false, "", 11, ViewArchive},
    ListCommand{commands::cmImportAllDiz, listmenu::List, false, "Import all des~c~riptions", ui::kbAltG, "@G", "",
                "import all descriptions that are missing", false, "", 13, ImportAllMissing},
    ListCommand{commands::cmShowDuplicates, listmenu::List, true, "Du~p~licates", 0, "", "",
                "the duplicates of this area (List, Duplicates)", false, "Alt-L P", 14, ShowDuplicates},
    ListCommand{commands::cmCopyLines, listmenu::Window, true, "C~o~py", ui::kbCtrlIns, "^Ins", "",
                "copy the marked lines, paste them", false, "", 9, CopyLines},
    ListCommand{commands::cmPasteLines, listmenu::Window, false, "~P~aste", ui::kbShiftIns, "\x18" "Ins", "", "", true, "", 0,
                PasteLines},
    ListCommand{commands::cmUndoLines, listmenu::Window, false, "~U~ndo", ui::kbCtrlU, "^U", "",
                "undo a change (back to the last save), redo", false, "", 15, UndoLines},
    ListCommand{commands::cmRedoLines, listmenu::Window, false, "R~e~do", ui::kbCtrlR, "^R", "", "", true, "", 0,
                RedoLines},
    ListCommand{commands::cmImportDiz, listmenu::Archive, true, "~I~mport FILE_ID.DIZ", ui::kbAltI, "@I", "",
                "import the archive's FILE_ID.DIZ for the entry", false, "", 12, ImportDiz},
};
// clang-format on

}  // namespace

std::span<const ListCommand> ListCommands()
{
    return Table;
}

const ListCommand* FindListCommand(std::uint16_t command, std::span<const ListCommand> table)
{
    const auto row =
        std::find_if(table.begin(), table.end(), [command](const ListCommand& c) { return c.Command == command; });
    return row == table.end() ? nullptr : &*row;
}

bool RunListCommand(std::uint16_t command, ListTarget& target, std::span<const ListCommand> table)
{
    const ListCommand* row = FindListCommand(command, table);
    if (row == nullptr)
        return false;
    row->Run(target);
    return true;
}

std::string HelpKeyName(std::string_view keyText)
{
    if (keyText.empty())
        return {};
    switch (keyText.front()) {
        case '@': return "Alt-" + std::string(keyText.substr(1));
        case '^': return "Ctrl-" + std::string(keyText.substr(1));
        case '\x18': return "Shift-" + std::string(keyText.substr(1));
        default: return std::string(keyText);
    }
}

std::vector<HelpLine> ListCommandHelp(std::span<const ListCommand> table)
{
    std::vector<std::pair<int, HelpLine>> placed;
    bool previousPlaced = false;  // the row before has a line that a joining key goes on
    for (const ListCommand& row : table) {
        const std::string keys = row.HelpKeys.empty() ? HelpKeyName(row.KeyText) : std::string(row.HelpKeys);
        if (row.HelpWithPrevious && previousPlaced) {
            placed.back().second.Keys += ", " + keys;
        } else if (!row.Help.empty()) {
            placed.push_back({row.HelpPlace, HelpLine{keys, std::string(row.Help)}});
            previousPlaced = true;
            continue;
        }
        previousPlaced = previousPlaced && row.HelpWithPrevious;
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HelpLine> lines;
    for (auto& [place, line] : placed)
        lines.push_back(std::move(line));
    return lines;
}

}  // namespace filelist
