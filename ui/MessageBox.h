#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ui/Geometry.h"

namespace ui {

class Program;

// The kind of a message box (its title) in the low bits, its buttons above.
constexpr std::uint16_t mfWarning = 0x0000;
constexpr std::uint16_t mfError = 0x0001;
constexpr std::uint16_t mfInformation = 0x0002;
constexpr std::uint16_t mfConfirmation = 0x0003;
constexpr std::uint16_t mfYesButton = 0x0100;
constexpr std::uint16_t mfNoButton = 0x0200;
constexpr std::uint16_t mfOKButton = 0x0400;
constexpr std::uint16_t mfCancelButton = 0x0800;
constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

// Formats a message text: "%d" takes the next argument in decimal, "%%"
// gives "%". Any other "%" stays as it is, and so does a "%d" that has no
// argument left.
std::string FormatMessage(std::string_view text, std::initializer_list<long> args);

// Shows a modal box of the kind and with the buttons in options, in a
// 40 by 9 box centred on the desktop, and gives the command of the button
// pressed (Esc gives cmCancel).
std::uint16_t MessageBox(Program& program, std::string_view text, std::uint16_t options,
                         std::initializer_list<long> args = {});
// The same in the given rectangle of the desktop.
std::uint16_t MessageBoxRect(Program& program, const Rect& bounds, std::string_view text, std::uint16_t options,
                             std::initializer_list<long> args = {});

// How a warning or an error is laid out in its box: centred, or as written
// (the few messages that the program shows flush left).
enum class MessageLayout { Centred, AsWritten };

// The program's warnings and errors, each in a box of its kind with one OK
// button. `text` is plain text: it is shown as it is (every "%" is doubled
// here, so a path or a name can never act as a format), and the caller
// neither escapes it nor marks it centred. Nothing is shown without a
// program.
void ShowWarning(Program& program, std::string_view text, MessageLayout layout = MessageLayout::Centred);
void ShowWarning(Program* program, std::string_view text, MessageLayout layout = MessageLayout::Centred);
void ShowError(Program& program, std::string_view text, MessageLayout layout = MessageLayout::Centred);
void ShowError(Program* program, std::string_view text, MessageLayout layout = MessageLayout::Centred);

}  // namespace ui
