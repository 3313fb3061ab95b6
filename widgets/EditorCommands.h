#pragma once

#include <cstdint>

// Command numbers of the description editor. 82 to 84 are, like ui's 20 to 24, the
// framework's edit commands that the editor enables and disables in the
// command set; 200 to 234 and 500 to 521 come only from the editor's own key
// tables. 32, 33 and 85 are bound to keys but belong to the owner.
namespace widgets {

// The help context of the description editor: the status line names its own keys.
constexpr std::uint16_t hcDescriptionEditor = 0x1E00;

constexpr std::uint16_t cmSaveText = 32;    // Ctrl+K D, Ctrl+K S: left to the owner
constexpr std::uint16_t cmSaveTextAs = 33;  // Ctrl+K F: left to the owner
constexpr std::uint16_t cmFind = 82;
constexpr std::uint16_t cmReplace = 83;
constexpr std::uint16_t cmSearchAgain = 84;
constexpr std::uint16_t cmExitText = 85;  // Ctrl+K X: left to the owner

constexpr std::uint16_t cmCenterLine = 200;
constexpr std::uint16_t cmBottomRow = 201;  // cursor to the last visible row
constexpr std::uint16_t cmTopRow = 202;     // cursor to the first visible row
constexpr std::uint16_t cmToggleIndent = 203;
constexpr std::uint16_t cmOpenLine = 204;  // break the line, cursor stays before the break
constexpr std::uint16_t cmJumpLine = 205;
constexpr std::uint16_t cmJumpMark0 = 206;  // 206 + d: jump to place mark d
constexpr std::uint16_t cmReformatDocument = 216;
constexpr std::uint16_t cmReformatParagraph = 217;
constexpr std::uint16_t cmRightMargin = 218;
constexpr std::uint16_t cmScrollDown = 219;
constexpr std::uint16_t cmScrollUp = 220;
constexpr std::uint16_t cmSelectWord = 221;  // select to the end of the word
constexpr std::uint16_t cmSetMark0 = 222;    // 222 + d: set place mark d
constexpr std::uint16_t cmTabSettings = 232;
constexpr std::uint16_t cmTabToStop = 233;
constexpr std::uint16_t cmToggleWrap = 234;

constexpr std::uint16_t cmCharLeft = 500;
constexpr std::uint16_t cmCharRight = 501;
constexpr std::uint16_t cmWordLeft = 502;
constexpr std::uint16_t cmWordRight = 503;
constexpr std::uint16_t cmLineStart = 504;
constexpr std::uint16_t cmLineEnd = 505;
constexpr std::uint16_t cmLineUp = 506;
constexpr std::uint16_t cmLineDown = 507;
constexpr std::uint16_t cmPageUp = 508;
constexpr std::uint16_t cmPageDown = 509;
constexpr std::uint16_t cmTextStart = 510;
constexpr std::uint16_t cmTextEnd = 511;
constexpr std::uint16_t cmNewLine = 512;
constexpr std::uint16_t cmBackSpace = 513;
constexpr std::uint16_t cmDelChar = 514;
constexpr std::uint16_t cmDelWord = 515;
constexpr std::uint16_t cmDelStart = 516;
constexpr std::uint16_t cmDelEnd = 517;
constexpr std::uint16_t cmDelLine = 518;
constexpr std::uint16_t cmInsMode = 519;
constexpr std::uint16_t cmStartSelect = 520;
constexpr std::uint16_t cmHideSelect = 521;

}  // namespace widgets
