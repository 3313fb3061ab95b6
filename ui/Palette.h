#pragma once

#include <string_view>

// Colours are found by palette index: a view's palette maps its own indices
// to indices of its owner's palette, up to the program's palette, which holds
// the attribute bytes. Index 0 and indices beyond a palette give ErrorAttr.
namespace ui::palette {

constexpr unsigned char ErrorAttr = 0xCF;
// Shadows keep the characters under them and show them dark grey on black.
constexpr unsigned char ShadowAttr = 0x08;

// The program's palette (classic colour set). Entries, counted from 1:
//  1 desktop background; 2-7 menu normal, disabled, shortcut, selected,
//  selected disabled, selected shortcut; 8-15 blue window; 16-23 cyan
//  window; 24-31 grey window; 32-63 grey dialog.
constexpr std::string_view AppColor =
    "\x71\x70\x78\x74\x20\x28\x24\x17\x1F\x1A\x31\x31\x1E\x71\x1F"
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F\x70\x7F\x7A\x13\x13\x70\x7F\x7E"
    "\x70\x7F\x7A\x13\x13\x70\x70\x7F\x7E\x20\x2B\x2F\x78\x2E\x70\x30"
    "\x3F\x3E\x1F\x2F\x1A\x20\x72\x31\x31\x30\x2F\x3E\x31\x13\x38\x00";

// Windows: 1 frame passive, 2 frame active, 3 frame icon, 4 scroll bar
// page, 5 scroll bar controls, 6 scroller normal text, 7 scroller selected
// text, 8 reserved.
constexpr std::string_view BlueWindow = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
constexpr std::string_view CyanWindow = "\x10\x11\x12\x13\x14\x15\x16\x17";
constexpr std::string_view GrayWindow = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";

// Dialogs: 1-3 frame, 4-5 scroll bar, 6 static text, 7-9 label normal,
// selected, shortcut, 10-15 button normal, default, selected, disabled,
// shortcut, shadow, 16-18 cluster, 19-21 input line normal, selected,
// arrows, 22-25 history, 26-29 list viewer normal, focused, selected,
// divider, 30 info pane, 31 cluster disabled, 32 reserved.
constexpr std::string_view GrayDialog =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";

constexpr std::string_view Background = "\x01";
constexpr std::string_view MenuView = "\x02\x03\x04\x05\x06\x07";
constexpr std::string_view StatusLine = "\x02\x03\x04\x05\x06\x07";
constexpr std::string_view Frame = "\x01\x01\x02\x02\x03";
constexpr std::string_view ScrollBar = "\x04\x05\x05";
constexpr std::string_view Scroller = "\x06\x07";
constexpr std::string_view ListViewer = "\x1A\x1A\x1B\x1C\x1D";
constexpr std::string_view Button = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
constexpr std::string_view Label = "\x07\x08\x09\x09";
constexpr std::string_view StaticText = "\x06";
constexpr std::string_view InputLine = "\x13\x13\x14\x15";
constexpr std::string_view History = "\x16\x17";

}  // namespace ui::palette
