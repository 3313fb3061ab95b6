/*
 * Turns a command tail into an argument list, spawns the interpreter with it and waits for the
 * child to end. While it waits, the program ignores the terminal's interrupt and quit signals, and
 * the spawn attributes give the child their default handling. Both are held by scoped objects, so
 * the old handlers come back on each return path, a failed spawn included.
 */
#include "platform/CommandInterpreter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "platform/ExtendedError.h"

extern char** environ;

namespace platform {

namespace {

std::string Interpreter()
{
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        std::string value = GetEnv(variable);
        // An empty value falls through to the next candidate.
        if (!value.empty())
            return value;
    }
    return "/bin/sh";
}

std::string_view TrimSpaces(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// False for an empty tail (an interactive run); otherwise true, with the
// command the tail asks for in `command`.
bool CommandOf(std::string_view tail, std::string& command)
{
    tail = TrimSpaces(tail);
    if (tail.empty())
        return false;
    // Only these two characters are tested: "/cdir" yields "dir", and a bare "/c" yields an empty
    // command that still runs with -c, not interactively.
    if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'c' || tail[1] == 'C'))
        tail = TrimSpaces(tail.substr(2));
    command = std::string(tail);
    return true;
}

// Keeps Ctrl-C and Ctrl-\ at the terminal for the child alone while the
// program waits, and puts the old handlers back afterwards.
class IgnoredTerminalSignals {
public:
    IgnoredTerminalSignals()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGINT, &ignore, &OldInterrupt);
        ::sigaction(SIGQUIT, &ignore, &OldQuit);
    }
    ~IgnoredTerminalSignals()
    {
        ::sigaction(SIGINT, &OldInterrupt, nullptr);
        ::sigaction(SIGQUIT, &OldQuit, nullptr);
    }
    IgnoredTerminalSignals(const IgnoredTerminalSignals&) = delete;
    IgnoredTerminalSignals& operator=(const IgnoredTerminalSignals&) = delete;

private:
    struct sigaction OldInterrupt = {};
    struct sigaction OldQuit = {};
};

class SpawnAttributes {
public:
    SpawnAttributes()
    {
        ::posix_spawnattr_init(&Attributes);
        // An ignored signal stays ignored across exec, so without these defaults the child would
        // be deaf to Ctrl-C as well.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        ::posix_spawnattr_setsigdefault(&Attributes, &defaults);
        ::posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&Attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const { return &Attributes; }

private:
    posix_spawnattr_t Attributes = {};
};

}  // namespace

int RunCommandInterpreter(std::string_view tail)
{
    std::string interpreter = Interpreter();
    std::string dashC = "-c";
    std::string command;
    // The vector holds pointers into the strings, so they must outlive the spawn, and command is
    // filled before its pointer is taken.
    std::vector<char*> arguments{interpreter.data()};
    if (CommandOf(tail, command)) {
        arguments.push_back(dashC.data());
        arguments.push_back(command.data());
    }
    arguments.push_back(nullptr);

    // Set before the spawn, so that a Ctrl-C just after the child starts cannot end the program.
    IgnoredTerminalSignals ignored;
    SpawnAttributes attributes;
    pid_t child = 0;
    // posix_spawnp returns its error number; it need not set errno.
    const int spawnError =
        ::posix_spawnp(&child, interpreter.c_str(), nullptr, attributes.Get(), arguments.data(), environ);
    if (spawnError != 0) {
        SetLastErrorFromErrno(spawnError);
        return -1;
    }
    int status = 0;
    // A signal handled during the wait interrupts it with EINTR; the child still runs then, so
    // wait again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            SetLastErrorFromErrno(errno);
            return -1;
        }
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGINT (2) gives 130, as in a shell.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace platform
