#pragma once

#include <cstdint>

// The editor's own command numbers (the framework's are in ui/Commands.h and
// lie below 1000). List commands (the rows of filelist/ListCommands) reach
// the active list window as notifications; cmSaveAll and cmCloseAll reach
// every window.
namespace commands {

constexpr std::uint16_t cmAbout = 1000;           // show the About box
constexpr std::uint16_t cmQuitAll = 1001;         // close every list, then quit
constexpr std::uint16_t cmDosShell = 1003;        // run the command interpreter interactively
constexpr std::uint16_t cmKeysHelp = 1004;        // the keys of the focused window
constexpr std::uint16_t cmOpenList = 1100;        // Open filelist dialog, then open the area
constexpr std::uint16_t cmSaveList = 1101;        // save the active list
constexpr std::uint16_t cmSaveAll = 1102;         // save every list
constexpr std::uint16_t cmCloseList = 1103;       // close the active list
constexpr std::uint16_t cmCloseAll = 1104;        // close every list
constexpr std::uint16_t cmFindNew = 1200;         // add entries for unlisted files
constexpr std::uint16_t cmMarkLine = 1201;        // toggle the mark of the current entry
constexpr std::uint16_t cmDeleteMarked = 1202;    // delete the marked lines (and their files)
constexpr std::uint16_t cmMarkMissing = 1203;     // mark the entries whose file is gone
constexpr std::uint16_t cmEditLine = 1204;        // edit the current entry or comment
constexpr std::uint16_t cmDeleteLine = 1205;      // delete the current entry or comment
constexpr std::uint16_t cmInsertLine = 1206;      // insert an empty comment line
constexpr std::uint16_t cmMoveMarked = 1207;      // move the marked lines to the current line
constexpr std::uint16_t cmUnmarkAll = 1209;       // clear every mark
constexpr std::uint16_t cmViewArchive = 1210;     // look into the current entry's archive
constexpr std::uint16_t cmInsertText = 1211;      // insert a text file
constexpr std::uint16_t cmMoveToOther = 1212;     // move the marked lines to another area
constexpr std::uint16_t cmSearch = 1213;          // ask for a text and move to the next line holding it
constexpr std::uint16_t cmSearchNext = 1214;      // move to the next line holding the last text
constexpr std::uint16_t cmShowDuplicates = 1215;  // list the files of the active area found elsewhere too
constexpr std::uint16_t cmUndoLines = 1216;       // undo the newest change of the list's lines
constexpr std::uint16_t cmRedoLines = 1217;       // do again the change undone last
constexpr std::uint16_t cmWindowZoom = 1302;      // zoom the active window
constexpr std::uint16_t cmCopyLines = 1303;       // copy the marked lines to the clipboard
constexpr std::uint16_t cmPasteLines = 1304;      // paste the clipboard at the current line
constexpr std::uint16_t cmWindowResize = 1305;    // move/resize the active window
constexpr std::uint16_t cmWindowList = 1306;      // Window List dialog
constexpr std::uint16_t cmWindowNext = 1307;      // next window
constexpr std::uint16_t cmWindowPrev = 1308;      // previous window
constexpr std::uint16_t cmImportDiz = 1401;       // import the archive's FILE_ID.DIZ
constexpr std::uint16_t cmImportAllDiz = 1402;    // import FILE_ID.DIZ for every entry without a description

// Help contexts of the program's views: the status line and F1 follow the
// deepest focused view that has one (the description editor's is
// widgets::hcDescriptionEditor).
constexpr std::uint16_t hcListWindow = 0x1100;       // a list window
constexpr std::uint16_t hcArchiveView = 0x1200;      // the archive view
constexpr std::uint16_t hcFileDescription = 0x1300;  // the File description dialog

}  // namespace commands
