#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Whether the command interpreter is the default POSIX shell, /bin/sh
// (COMSPEC and SHELL unset, or naming it): only then may a command whose
// words need no shell to be told apart run without one, since a shell of
// the sysop's own could give them another meaning.
bool InterpreterIsDefaultShell();

// One program run straight, without the command interpreter: its argument
// list as made by the caller (the first names the program, looked up on
// PATH as the shell looks it up), the directory it runs in (a host path;
// empty: the program's own), and whether its input and output go to
// /dev/null instead of the terminal.
struct ProgramRun {
    std::vector<std::string> Arguments = {};
    std::string Directory = {};
    bool WithoutInputOutput = false;
    bool operator==(const ProgramRun&) const = default;
};

// Runs it as RunCommandInterpreter runs the interpreter (the same process
// group, terminal and stop rules, and the same results); -1 when it could
// not be started (no such program, or its directory is gone).
int RunProgram(const ProgramRun& run, const StopCheck& stop = {}, ChildTerminal terminal = ChildTerminal::Given);

// Runs `run` straight where it can (an argument list is given and the
// interpreter is the default shell), else `shellCommand` through the
// interpreter ("/c" and the command, with its input and output sent to
// /dev/null as `run` asks): the same work either way, without a shell
// started per command where none is needed.
int RunWithoutShellWherePossible(const ProgramRun& run, std::string_view shellCommand, const StopCheck& stop = {},
                                 ChildTerminal terminal = ChildTerminal::Given);

}  // namespace platform
