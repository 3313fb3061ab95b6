#pragma once

#include <string_view>

namespace platform {

// Runs the command interpreter: COMSPEC, else SHELL, else /bin/sh. A tail
// "/c COMMAND" runs it with "-c COMMAND" (a POSIX shell is assumed), another
// non-empty tail likewise runs as a command, and an empty tail runs it
// interactively. The child inherits the environment and the terminal; the
// caller releases the screen before and restores it after. Returns when the
// child has ended: its exit status, 128 + the signal that ended it, or -1
// when it could not be started (the last error says why).
int RunCommandInterpreter(std::string_view tail);

}  // namespace platform
