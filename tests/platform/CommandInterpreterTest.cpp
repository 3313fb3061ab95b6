#include "platform/CommandInterpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/ExtendedError.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

// A stand-in interpreter that records how it was called.
std::string WriteRecorder(const TempDir& dir, const std::string& name)
{
    // Writes its own path and each argument, all followed by "|", to a file named after the script
    // plus ".args". Status 7 tells its run apart from a plain success.
    const std::string script = dir.Write(name, "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \"$0.args\"\nexit 7\n");
    ::chmod(script.c_str(), 0755);
    return script;
}

TEST(CommandInterpreter, RunsSlashCCommandsInAPosixShell)
{
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/sh");
    // In the last case the shell kills itself with SIGTERM, signal 15, which is reported as 143.
    const std::pair<const char*, int> cases[] = {
        {"/c exit 3", 3}, {"/C exit 4", 4}, {"  /c   exit 5  ", 5}, {"/c true", 0}, {"/c kill -TERM $$", 128 + 15},
    };
    for (const auto& [tail, status] : cases) {
        SCOPED_TRACE(tail);
        EXPECT_EQ(RunCommandInterpreter(tail), status);
    }
}

TEST(CommandInterpreter, PrefersComspecThenShell)
{
    TempDir dir;
    const std::string comspec = WriteRecorder(dir, "comspec.sh");
    const std::string shell = WriteRecorder(dir, "shell.sh");
    {
        ScopedEnv first("COMSPEC", comspec.c_str());
        ScopedEnv second("SHELL", shell.c_str());
        EXPECT_EQ(RunCommandInterpreter("/c echo 'a b'"), 7);
        // Everything after /c arrives as one argument behind -c, with its quotes untouched.
        EXPECT_EQ(dir.Read("comspec.sh.args"), comspec + "|-c|echo 'a b'|");
        EXPECT_FALSE(dir.Exists("shell.sh.args"));
        EXPECT_EQ(RunCommandInterpreter(""), 7);
        EXPECT_EQ(dir.Read("comspec.sh.args"), comspec + "|");
    }
    {
        // An empty COMSPEC counts as not set, so SHELL gets its turn.
        ScopedEnv first("COMSPEC", "");
        ScopedEnv second("SHELL", shell.c_str());
        EXPECT_EQ(RunCommandInterpreter("/c dir"), 7);
        EXPECT_EQ(dir.Read("shell.sh.args"), shell + "|-c|dir|");
    }
}

TEST(CommandInterpreter, FallsBackToBinSh)
{
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", nullptr);
    EXPECT_EQ(RunCommandInterpreter("/c exit 9"), 9);
}

TEST(CommandInterpreter, MissingInterpreterFails)
{
    TempDir dir;
    ScopedEnv comspec("COMSPEC", dir.File("nothing-here").c_str());
    // A COMSPEC that names no file is an error; falling back to another shell would have returned
    // 0 here.
    EXPECT_EQ(RunCommandInterpreter("/c exit 0"), -1);
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
}

// The processes of a process group that still run (a zombie that waits to
// be reaped by whoever inherited it does not run).
int RunningInGroup(int group)
{
    int running = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (name) state ppid pgrp ...: the name may hold blanks.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        int parent = 0, pgrp = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d %d", &state, &parent, &pgrp) == 3 && pgrp == group &&
            state != 'Z' && state != 'X')
            ++running;
    }
    return running;
}

// The stop check ends the child's whole process group, also what it
// started in the background and what ignores SIGTERM.
TEST(CommandInterpreter, StopEndsTheChildsWholeGroup)
{
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/sh");
    TempDir dir;
    const std::string group = dir.File("group");
    const char* commands[] = {
        "/c echo $$ > GROUP; sleep 30 & sleep 30",
        "/c trap '' TERM; echo $$ > GROUP; sleep 30",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        std::filesystem::remove(group);
        std::string tail = command;
        tail.replace(tail.find("GROUP"), 5, "'" + group + "'");
        int asked = 0;
        const int status = RunCommandInterpreter(tail, [&] {
            ++asked;
            return dir.Exists("group") && !dir.Read("group").empty();
        });
        EXPECT_EQ(status, CommandStopped);
        EXPECT_GT(asked, 0);
        ASSERT_TRUE(dir.Exists("group"));
        // SIGKILL reaches the rest of the group at once, but a loaded
        // machine may take a moment to end them.
        const int pgid = std::stoi(dir.Read("group"));
        for (int tries = 0; tries < 100 && RunningInGroup(pgid) > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(RunningInGroup(pgid), 0);
    }
}

TEST(CommandInterpreter, AStopCheckThatNeverSaysSoChangesNothing)
{
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/sh");
    int asked = 0;
    EXPECT_EQ(RunCommandInterpreter("/c sleep 0.3; exit 6", [&] { return ++asked < 0; }), 6);
    EXPECT_GT(asked, 0);
}

TEST(CommandInterpreter, OnlyTheDefaultShellMayBeLeftOut)
{
    const struct {
        const char* Comspec;
        const char* Shell;
        bool Default;
    } cases[] = {
        {nullptr, nullptr, true},       {nullptr, "", true},
        {nullptr, "/bin/sh", true},     {nullptr, "/bin/bash", false},
        {"/bin/sh", "/bin/bash", true}, {"command.com", nullptr, false},
        {"", "/bin/zsh", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Comspec ? c.Comspec : "(unset)") + " " + (c.Shell ? c.Shell : "(unset)"));
        ScopedEnv comspec("COMSPEC", c.Comspec);
        ScopedEnv shell("SHELL", c.Shell);
        EXPECT_EQ(InterpreterIsDefaultShell(), c.Default);
    }
}

// Standard input and output of the test, taken from and sent to files for
// the scope's life.
class RedirectedStandardFiles {
public:
    RedirectedStandardFiles(const std::string& input, const std::string& output)
        : SavedInput(::dup(STDIN_FILENO)), SavedOutput(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::close(in);
        ::close(out);
    }
    ~RedirectedStandardFiles()
    {
        std::fflush(stdout);
        ::dup2(SavedInput, STDIN_FILENO);
        ::dup2(SavedOutput, STDOUT_FILENO);
        ::close(SavedInput);
        ::close(SavedOutput);
    }
    RedirectedStandardFiles(const RedirectedStandardFiles&) = delete;
    RedirectedStandardFiles& operator=(const RedirectedStandardFiles&) = delete;

private:
    int SavedInput;
    int SavedOutput;
};

// The program gets its arguments as they are, whatever they hold, runs in
// the directory asked for, and reads and writes nothing of the terminal
// when it is to run without.
TEST(CommandInterpreter, AProgramRunsStraightWithItsArgumentsAsGiven)
{
    TempDir dir;
    const std::string program = dir.Write(
        "program.sh",
        "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\npwd > \"$0.dir\"\n"
        "read line && echo \"read $line\" > \"$0.input\"\necho to the terminal\necho to errors >&2\nexit 5\n");
    ::chmod(program.c_str(), 0755);
    const std::string work = dir.MakeDirectory("work");
    const std::string typed = dir.Write("typed", "typed\n");
    ProgramRun run{{program, "a b", "it's", "$HOME", "*", "; exit 1", "-x"}, work, true};
    {
        const RedirectedStandardFiles redirected(typed, dir.File("shown"));
        EXPECT_EQ(RunProgram(run), 5);
    }
    EXPECT_EQ(dir.Read("program.sh.args"), "a b|it's|$HOME|*|; exit 1|-x|");
    EXPECT_EQ(dir.Read("program.sh.dir"), std::filesystem::canonical(work).string() + "\n");
    EXPECT_FALSE(dir.Exists("program.sh.input"));
    EXPECT_EQ(dir.Read("shown"), "");
    // With the terminal's files it reads and writes them.
    run.WithoutInputOutput = false;
    {
        const RedirectedStandardFiles redirected(typed, dir.File("shown"));
        EXPECT_EQ(RunProgram(run), 5);
    }
    EXPECT_EQ(dir.Read("program.sh.input"), "read typed\n");
    EXPECT_EQ(dir.Read("shown"), "to the terminal\n");

    EXPECT_EQ(RunProgram({{dir.File("nothing-here")}, {}, true}), -1);
    EXPECT_EQ(RunProgram({{program}, dir.File("no-directory"), true}), -1);
}

// Where the interpreter is the default shell the program runs without
// one; a shell of the sysop's runs the command line instead, with its
// input and output sent away as the run asks.
TEST(CommandInterpreter, TheShellIsLeftOutOnlyForTheDefaultShell)
{
    TempDir dir;
    const std::string program = WriteRecorder(dir, "program.sh");
    const std::string shell = WriteRecorder(dir, "shell.sh");
    const ProgramRun run{{program, "one word"}, {}, true};
    {
        ScopedEnv comspec("COMSPEC", nullptr);
        ScopedEnv unset("SHELL", nullptr);
        EXPECT_EQ(RunWithoutShellWherePossible(run, "exit 3"), 7);
        EXPECT_EQ(dir.Read("program.sh.args"), program + "|one word|");
    }
    {
        ScopedEnv comspec("COMSPEC", nullptr);
        ScopedEnv sysops("SHELL", shell.c_str());
        EXPECT_EQ(RunWithoutShellWherePossible(run, "the command"), 7);
        EXPECT_EQ(dir.Read("shell.sh.args"), shell + "|-c|the command </dev/null >/dev/null 2>&1|");
    }
    {
        // No argument list: the command line needs a shell.
        ScopedEnv comspec("COMSPEC", nullptr);
        ScopedEnv unset("SHELL", nullptr);
        EXPECT_EQ(RunWithoutShellWherePossible({{}, {}, true}, "exit 4"), 4);
    }
}

}  // namespace
}  // namespace platform
