#include "platform/CommandInterpreter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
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
    const std::string script = dir.Write(name, "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > \"$0.args\"\nexit 7\n");
    ::chmod(script.c_str(), 0755);
    return script;
}

TEST(CommandInterpreter, RunsSlashCCommandsInAPosixShell)
{
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/sh");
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
        EXPECT_EQ(dir.Read("comspec.sh.args"), comspec + "|-c|echo 'a b'|");
        EXPECT_FALSE(dir.Exists("shell.sh.args"));
        EXPECT_EQ(RunCommandInterpreter(""), 7);
        EXPECT_EQ(dir.Read("comspec.sh.args"), comspec + "|");
    }
    {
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

}  // namespace
}  // namespace platform
