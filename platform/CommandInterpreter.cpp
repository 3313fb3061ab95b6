#include "platform/CommandInterpreter.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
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
// program waits, and puts the old handlers back afterwards: needed only
// when the child could not have the terminal to itself.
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

// Whether the program's process group has the terminal on standard input:
// only then can it hand the terminal to the child and take it back.
bool HoldsTerminal()
{
    return ::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

// Makes a process group the terminal's foreground group. A process outside
// the foreground group that does so is sent SIGTTOU, which stays blocked
// for the call.
void GiveTerminalTo(pid_t group)
{
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &old);
    ::tcsetpgrp(STDIN_FILENO, group);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

class SpawnAttributes {
public:
    explicit SpawnAttributes(bool withTerminal, const ProgramRun* run = nullptr)
    {
        ::posix_spawnattr_init(&Attributes);
        ::posix_spawn_file_actions_init(&Actions);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGQUIT);
        ::posix_spawnattr_setsigdefault(&Attributes, &defaults);
        // A process group of its own, numbered as the child.
        ::posix_spawnattr_setpgroup(&Attributes, 0);
        ::posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 35)
        // The child takes the terminal before it runs, so that it never
        // reads it from the background; the parent's own hand-over after the
        // spawn covers the other systems.
        if (withTerminal)
            ::posix_spawn_file_actions_addtcsetpgrp_np(&Actions, STDIN_FILENO);
#else
        (void)withTerminal;
#endif
        if (run != nullptr && !run->Directory.empty())
            ::posix_spawn_file_actions_addchdir_np(&Actions, run->Directory.c_str());
        if (run != nullptr && run->WithoutInputOutput) {
            ::posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            ::posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            ::posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
        }
    }
    ~SpawnAttributes()
    {
        ::posix_spawn_file_actions_destroy(&Actions);
        ::posix_spawnattr_destroy(&Attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* Get() const
    {
        return &Attributes;
    }
    const posix_spawn_file_actions_t* FileActions() const
    {
        return &Actions;
    }

private:
    posix_spawnattr_t Attributes = {};
    posix_spawn_file_actions_t Actions = {};
};

// How the parent waits for the child: on a descriptor that becomes ready
// when it ends (Linux's pidfd), or else by looking again after a short
// sleep. A signal cuts either wait short.
class ChildWatch {
public:
    explicit ChildWatch(pid_t child)
    {
#ifdef SYS_pidfd_open
        Fd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
#else
        (void)child;
#endif
    }
    ~ChildWatch()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    ChildWatch(const ChildWatch&) = delete;
    ChildWatch& operator=(const ChildWatch&) = delete;
    // Waits at most `ms` milliseconds for the child to end.
    void Wait(int ms) const
    {
        if (Fd >= 0) {
            pollfd watched{Fd, POLLIN, 0};
            ::poll(&watched, 1, ms);
        } else {
            ::poll(nullptr, 0, std::min(ms, FallbackMs));
        }
    }

private:
    static constexpr int FallbackMs = 20;
    int Fd = -1;
};

// The stop check is asked at least this often; a signal asks it at once.
constexpr int LookIntervalMs = 250;
// How long the child's group has to end after SIGTERM, and how long the
// program waits for it after SIGKILL (a process in a system call that
// cannot be cut short, on a hung network share, ends only when the call
// returns; the program does not wait for that).
constexpr int GraceMs = 500;
constexpr int KilledWaitMs = 1000;

bool EndedWithin(pid_t child, const ChildWatch& watch, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        siginfo_t info = {};
        // WNOWAIT: the ended child stays a zombie, so that its number, the
        // group's, is not given to another process before SIGKILL goes out.
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
            return true;
        watch.Wait(10);
    }
    return false;
}

void EndGroup(pid_t child, const ChildWatch& watch)
{
    ::kill(-child, SIGTERM);
    ::kill(-child, SIGCONT);  // a stopped process acts on SIGTERM only once it runs
    EndedWithin(child, watch, GraceMs);
    ::kill(-child, SIGKILL);  // whatever is left of the group
    if (EndedWithin(child, watch, KilledWaitMs)) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

// Waits for the child, asking `stop` meanwhile. A child with the terminal
// that stops (Ctrl-Z, or a read of the terminal before it had it) is given
// the terminal again and goes on: the program cannot offer it job control.
// One without the terminal stops only when it reaches for it (SIGTTIN), and
// is ended.
int WaitForChild(pid_t child, bool withTerminal, const StopCheck& stop)
{
    const ChildWatch watch(child);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG | WUNTRACED);
        if (ended == child && WIFSTOPPED(status)) {
            if (!withTerminal) {
                EndGroup(child, watch);
                SetLastErrorFromErrno(EIO);
                return -1;
            }
            GiveTerminalTo(child);
            ::kill(-child, SIGCONT);
            continue;
        }
        if (ended == child) {
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
            return -1;
        }
        if (ended < 0 && errno != EINTR) {
            SetLastErrorFromErrno(errno);
            return -1;
        }
        if (stop && stop()) {
            EndGroup(child, watch);
            return CommandStopped;
        }
        watch.Wait(LookIntervalMs);
    }
}

// Starts `arguments` (the program first) and waits for it, as
// RunCommandInterpreter describes.
int Spawn(std::vector<std::string> arguments, const ProgramRun* run, const StopCheck& stop, ChildTerminal terminal)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const bool withTerminal = terminal == ChildTerminal::Given && HoldsTerminal();
    SpawnAttributes attributes(withTerminal, run);
    pid_t child = 0;
    const int spawnError =
        ::posix_spawnp(&child, argv[0], attributes.FileActions(), attributes.Get(), argv.data(), environ);
    if (spawnError != 0) {
        SetLastErrorFromErrno(spawnError);
        return -1;
    }
    std::optional<IgnoredTerminalSignals> ignored;
    if (withTerminal)
        GiveTerminalTo(child);
    else if (terminal == ChildTerminal::Given)
        ignored.emplace();
    const int status = WaitForChild(child, withTerminal, stop);
    if (withTerminal)
        GiveTerminalTo(::getpgrp());
    return status;
}

constexpr std::string_view DefaultShell = "/bin/sh";

}  // namespace

int RunCommandInterpreter(std::string_view tail, const StopCheck& stop, ChildTerminal terminal)
{
    std::vector<std::string> arguments{Interpreter()};
    std::string command;
    if (CommandOf(tail, command)) {
        arguments.emplace_back("-c");
        arguments.push_back(std::move(command));
    }
    return Spawn(std::move(arguments), nullptr, stop, terminal);
}

bool InterpreterIsDefaultShell()
{
    return Interpreter() == DefaultShell;
}

int RunProgram(const ProgramRun& run, const StopCheck& stop, ChildTerminal terminal)
{
    if (run.Arguments.empty() || run.Arguments.front().empty()) {
        SetLastErrorFromErrno(ENOENT);
        return -1;
    }
    return Spawn(run.Arguments, &run, stop, terminal);
}

int RunWithoutShellWherePossible(const ProgramRun& run, std::string_view shellCommand, const StopCheck& stop,
                                 ChildTerminal terminal)
{
    if (!run.Arguments.empty() && InterpreterIsDefaultShell())
        return RunProgram(run, stop, terminal);
    std::string tail = "/c " + std::string(shellCommand);
    if (run.WithoutInputOutput)
        tail += " </dev/null >/dev/null 2>&1";
    return RunCommandInterpreter(tail, stop, terminal);
}

}  // namespace platform
