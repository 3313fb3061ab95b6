/*
 * Checks which interpreter RunCommandInterpreter starts, what arguments it passes and what status
 * comes back. COMSPEC is tried first, then SHELL, then /bin/sh, so the tests set or clear those
 * variables before the call. Recorder scripts take the place of real shells where the exact
 * arguments matter.
 */
#include "platform/CommandInterpreter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace platform
