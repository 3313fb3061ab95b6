#pragma once

#include <cstdint>

// The framework's command numbers. The framework reserves 0 to 999; the
// program's own commands start at 1000 (commands/Commands.h). Every command can be
// disabled through the program's command set; a disabled command is never
// delivered.
namespace ui {

constexpr std::uint16_t cmValid = 0;  // the plain validity query
constexpr std::uint16_t cmQuit = 1;   // end the program's event loop
constexpr std::uint16_t cmError = 2;
constexpr std::uint16_t cmMenu = 3;    // open the menu bar (F10)
constexpr std::uint16_t cmClose = 4;   // close the active window
constexpr std::uint16_t cmZoom = 5;    // zoom or restore the active window
constexpr std::uint16_t cmResize = 6;  // move and resize the active window with the keyboard
constexpr std::uint16_t cmNext = 7;    // next window
constexpr std::uint16_t cmPrev = 8;    // previous window
constexpr std::uint16_t cmHelp = 9;
constexpr std::uint16_t cmOK = 10;
constexpr std::uint16_t cmCancel = 11;
constexpr std::uint16_t cmYes = 12;
constexpr std::uint16_t cmNo = 13;
constexpr std::uint16_t cmDefault = 14;  // press the default button
constexpr std::uint16_t cmCut = 20;
constexpr std::uint16_t cmCopy = 21;
constexpr std::uint16_t cmPaste = 22;
constexpr std::uint16_t cmUndo = 23;
constexpr std::uint16_t cmClear = 24;
constexpr std::uint16_t cmTile = 25;
constexpr std::uint16_t cmCascade = 26;
constexpr std::uint16_t cmFileOpen = 70;  // the file dialog's Open button

// Broadcasts (notifications and questions).
constexpr std::uint16_t cmReceivedFocus = 50;
constexpr std::uint16_t cmReleasedFocus = 51;
constexpr std::uint16_t cmCommandSetChanged = 52;
constexpr std::uint16_t cmScrollBarChanged = 53;  // Subject: the scroll bar
constexpr std::uint16_t cmScrollBarClicked = 54;  // Subject: the scroll bar
constexpr std::uint16_t cmSelectWindowNum = 55;   // Number: the window number
constexpr std::uint16_t cmListItemSelected = 56;  // Subject: the list
constexpr std::uint16_t cmPasteText = 57;         // Text: the pasted text, CP437 with CR, LF, TAB
constexpr std::uint16_t cmRecordHistory = 60;
constexpr std::uint16_t cmGrabDefault = 61;
constexpr std::uint16_t cmReleaseDefault = 62;
constexpr std::uint16_t cmFileFocused = 71;        // File: the file dialog's entry now focused
constexpr std::uint16_t cmFileDoubleClicked = 72;  // File: the file dialog's entry chosen

// Help contexts of the framework's own views (the program's lie from
// 0x1000 up): the status line and the help follow the deepest focused view
// that has one.
constexpr std::uint16_t hcDialog = 0x0F00;      // a dialog's buttons and lists
constexpr std::uint16_t hcInputLine = 0x0F01;   // a one-line field
constexpr std::uint16_t hcFileDialog = 0x0F02;  // the open-file dialog, its name field too

}  // namespace ui
