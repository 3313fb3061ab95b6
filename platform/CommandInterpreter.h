#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Asked while a child program runs (a few times a second, and at once when
// a signal comes in): true ends the child.
using StopCheck = std::function<bool()>;

// What RunCommandInterpreter gives when the stop check ended the child.
constexpr int CommandStopped = -2;

// Whether the child has the terminal meanwhile (the DOS shell, an archiver
// that may ask a question), or runs beside the program's screen with its
// input and output elsewhere: then the program keeps the terminal (and so
// is told of a hangup), and a child that reaches for the terminal all the
// same is ended, as nobody could answer it.
enum class ChildTerminal { Given, Kept };

// Runs the command interpreter: COMSPEC, else SHELL, else /bin/sh. A tail
// "/c COMMAND" runs it with "-c COMMAND" (a POSIX shell is assumed), another
// non-empty tail likewise runs as a command, and an empty tail runs it
// interactively. The child inherits the environment and the terminal; the
// caller releases the screen before and restores it after. The child runs
// in a process group of its own, which has the terminal meanwhile when it
// is Given (so that Ctrl-C at the keyboard reaches the child alone); when
// `stop` says so, that group is ended: SIGTERM, and SIGKILL for what is left
// after a short grace. Returns when the child has ended: its exit status,
// 128 + the signal that ended it, CommandStopped, or -1 when it could not be
// started or reached for a terminal it was not given (the last error says
// why).
int RunCommandInterpreter(std::string_view tail, const StopCheck& stop = {},
                          ChildTerminal terminal = ChildTerminal::Given);

}  // namespace platform
