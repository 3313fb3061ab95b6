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

// How the text of a box is laid out: each line centred, or as written (the
// few messages that the program shows flush left).
enum class MessageLayout { Centred, AsWritten };

// The program's questions: a modal box of the kind and with the buttons in
// `options`, 40 by 9 and centred on the desktop; gives the command of the
// button pressed (Escape gives cmCancel). `text` is plain text, shown as it
// is: a "\n" starts a new line, and the box itself doubles every "%" (so a
// path or a name never acts as a format) and centres each line unless the
// layout keeps it as written. A caller neither escapes nor marks its text.
std::uint16_t Ask(Program& program, std::string_view text, std::uint16_t options,
                  MessageLayout layout = MessageLayout::Centred);
// The same in the given rectangle of the desktop (a box made to fit a
// long text).
std::uint16_t AskIn(Program& program, const Rect& bounds, std::string_view text, std::uint16_t options,
                    MessageLayout layout = MessageLayout::Centred);

// The program's warnings, errors and notes, each in a box of its kind with
// one OK button; `text` is plain text, as for Ask.
void ShowWarning(Program& program, std::string_view text, MessageLayout layout = MessageLayout::Centred);
void ShowError(Program& program, std::string_view text, MessageLayout layout = MessageLayout::Centred);
void ShowInformation(Program& program, std::string_view text, MessageLayout layout = MessageLayout::Centred);

// The box's own form of a text, for the one message that is written in it
// (the runtime error report): "%d" takes the next argument in decimal and
// "%%" gives "%" (any other "%" stays as it is, and so does a "%d" with no
// argument left), a "\r" breaks the line and a "\x03" at the start of a
// line centres it.
std::string FormatMessage(std::string_view text, std::initializer_list<long> args);
// A box whose text is in that form, 40 by 9 and centred, or in the given
// rectangle of the desktop.
std::uint16_t MessageBox(Program& program, std::string_view text, std::uint16_t options,
                         std::initializer_list<long> args = {});
std::uint16_t MessageBoxRect(Program& program, const Rect& bounds, std::string_view text, std::uint16_t options,
                             std::initializer_list<long> args = {});

}  // namespace ui
