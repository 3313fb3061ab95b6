#include "platform/ConfigFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/CommandInterpreter.h"
#include "platform/Environment.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;
using platform::ConfigSetting;

// Runs `check` in a child as an unprivileged user when the tests run as
// root; true when the check held.
template <typename Check>
bool AsUnprivileged(Check check)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ConfigFile, ReadsKeysValuesCommentsAndBlankLines)
{
    const std::string text =
        "# The BBS of the night\r\n"
        "\n"
        "PB = /srv/bbs/c/pb\n"
        "   KARVO_DRIVE_C=/srv/bbs/c   # the first drive\n"
        "KARVO_DRIVE_D\t=\t/srv/bbs/d\n"
        "KARVO_EXTRACT = \"/srv/bbs/My Extracts\"  # quoted: blanks kept\n"
        "COMSPEC = /bin/bash\n"
        "KARVO_CTL = /etc/karvo/night#1.ctl\n"
        "KARVO_REPORT_CHARSET = UTF-8";
    const platform::ConfigFile config = platform::ParseConfig(text, "karvo.conf");
    EXPECT_EQ(config.Error, "");
    EXPECT_EQ(config.Settings, (std::vector<ConfigSetting>{
                                   {"PB", "/srv/bbs/c/pb", 3},
                                   {"KARVO_DRIVE_C", "/srv/bbs/c", 4},
                                   {"KARVO_DRIVE_D", "/srv/bbs/d", 5},
                                   {"KARVO_EXTRACT", "/srv/bbs/My Extracts", 6},
                                   {"COMSPEC", "/bin/bash", 7},
                                   {"KARVO_CTL", "/etc/karvo/night#1.ctl", 8},
                                   {"KARVO_REPORT_CHARSET", "UTF-8", 9},
                               }));
}

TEST(ConfigFile, ALineItDoesNotKnowIsAnErrorNamingFileAndLine)
{
    struct Row {
        std::string Line;
        std::string Error;
    };
    const Row rows[] = {
        {"PBB = /srv", "/etc/karvo/karvo.conf:2: unknown setting \"PBB\""},
        {"pb = /srv", "/etc/karvo/karvo.conf:2: unknown setting \"pb\""},
        {"SHELL = /bin/sh", "/etc/karvo/karvo.conf:2: unknown setting \"SHELL\""},
        {"KARVO_DRIVE_c = /srv", "/etc/karvo/karvo.conf:2: \"KARVO_DRIVE_c\" names no drive"},
        {"KARVO_DRIVE_1 = /srv", "/etc/karvo/karvo.conf:2: \"KARVO_DRIVE_1\" names no drive"},
        {"KARVO_DRIVE_CD = /srv", "/etc/karvo/karvo.conf:2: \"KARVO_DRIVE_CD\" names no drive"},
        {"KARVO_DRIVE_ = /srv", "/etc/karvo/karvo.conf:2: \"KARVO_DRIVE_\" names no drive"},
        {"PB /srv/bbs", "/etc/karvo/karvo.conf:2: \"PB /srv/bbs\" is no setting of the form KEY = value"},
        {"= /srv", "/etc/karvo/karvo.conf:2: a setting has no name"},
        {"PB =", "/etc/karvo/karvo.conf:2: PB has no value"},
        {"PB = # nothing", "/etc/karvo/karvo.conf:2: PB has no value"},
        {"PB = \"/srv", "/etc/karvo/karvo.conf:2: the value's closing quote is missing"},
        {"PB = \"/srv\" x", "/etc/karvo/karvo.conf:2: text follows the quoted value"},
        {"KARVO_DRIVE_C = /a", "/etc/karvo/karvo.conf:2: KARVO_DRIVE_C is set twice (first on line 1)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Line);
        const platform::ConfigFile config =
            platform::ParseConfig("KARVO_DRIVE_C = /srv/bbs/c\n" + row.Line + "\nPB = /srv\n", "/etc/karvo/karvo.conf");
        EXPECT_EQ(config.Error.substr(0, row.Error.size()), row.Error) << config.Error;
        // Nothing of a broken file is used.
        EXPECT_TRUE(config.Settings.empty());
    }
}

TEST(ConfigFile, TheFirstFileFoundIsTheOneRead)
{
    TempDir root;
    const std::string xdg = root.MakeDirectory("xdg"), home = root.MakeDirectory("home");
    const std::string system = root.MakeDirectory("etc-karvo");
    EXPECT_EQ(platform::FindConfigFile(xdg, home, system), "");
    root.Write("etc-karvo/karvo.conf", "PB = /etc\n");
    EXPECT_EQ(platform::FindConfigFile(xdg, home, system), system + "/karvo.conf");
    // ~/.config is the user's place when XDG_CONFIG_HOME is unset or
    // relative; an absolute XDG_CONFIG_HOME replaces it.
    root.Write("home/.config/karvo/karvo.conf", "PB = /home\n");
    EXPECT_EQ(platform::FindConfigFile("", home, system), home + "/.config/karvo/karvo.conf");
    EXPECT_EQ(platform::FindConfigFile("relative", home, system), home + "/.config/karvo/karvo.conf");
    EXPECT_EQ(platform::FindConfigFile(xdg, home, system), system + "/karvo.conf");
    root.Write("xdg/karvo/karvo.conf", "PB = /xdg\n");
    EXPECT_EQ(platform::FindConfigFile(xdg, home, system), xdg + "/karvo/karvo.conf");
}

TEST(ConfigFile, AFileThatCannotBeReadIsAnErrorNeverPassedOver)
{
    TempDir root;
    const platform::ConfigFile missing = platform::ReadConfigFile(root / "none.conf");
    EXPECT_EQ(missing.Error, root / "none.conf" + ": No such file or directory");
    root.MakeDirectory("dir.conf");
    EXPECT_EQ(platform::ReadConfigFile(root / "dir.conf").Error, root / "dir.conf" + ": is no regular file");
    root.Write("big.conf", std::string(100 * 1024, '#'));
    EXPECT_EQ(platform::ReadConfigFile(root / "big.conf").Error,
              root / "big.conf" + ": is too big for a settings file");
    root.Write("good.conf", "PB = /srv/bbs\n");
    EXPECT_EQ(platform::ReadConfigFile(root / "good.conf").Settings,
              (std::vector<ConfigSetting>{{"PB", "/srv/bbs", 1}}));
    // An unreadable user's file is named, not skipped for the system's;
    // a home that cannot be searched holds none. As a user without the
    // rights of root, who may read everything.
    const std::string system = root.Write("karvo.conf", "PB = /system\n");
    const std::string user = root.Write("home/.config/karvo/karvo.conf", "PB = /x\n");
    ::chmod(root.Path().c_str(), 0755);
    for (const char* directory : {"home", "home/.config", "home/.config/karvo"})
        ::chmod((root / directory).c_str(), 0755);
    ::chmod(user.c_str(), 0);
    EXPECT_TRUE(AsUnprivileged([&] {
        return platform::FindConfigFile("", root / "home", root.Path().string()) == user &&
               platform::ReadConfigFile(user).Error == user + ": Permission denied";
    }));
    ::chmod((root / "home").c_str(), 0);
    EXPECT_TRUE(
        AsUnprivileged([&] { return platform::FindConfigFile("", root / "home", root.Path().string()) == system; }));
    ::chmod((root / "home").c_str(), 0700);
}

TEST(ConfigFile, TheEnvironmentBeatsTheFileKeyByKey)
{
    ScopedEnv pb("PB", "/from/environment");
    ScopedEnv drive("KARVO_DRIVE_Q", nullptr);
    ScopedEnv extract("KARVO_EXTRACT", "");
    const platform::ConfigFile config = platform::ParseConfig(
        "PB = /from/file\nKARVO_DRIVE_Q = /file/q\nKARVO_EXTRACT = /file/extract\n", "karvo.conf");
    // An empty variable counts as unset, as everywhere in the program.
    EXPECT_EQ(platform::ApplyConfig(config), (std::vector<std::string>{"KARVO_DRIVE_Q", "KARVO_EXTRACT"}));
    EXPECT_EQ(platform::GetEnv("PB"), "/from/environment");
    EXPECT_EQ(platform::GetEnv("KARVO_DRIVE_Q"), "/file/q");
    EXPECT_EQ(platform::GetEnv("KARVO_EXTRACT"), "/file/extract");
}

TEST(ConfigFile, ComspecOfTheFileComesBeforeTheShellOfTheEnvironment)
{
    TempDir root;
    const std::string interpreter = root.Write("night-shell", "#!/bin/sh\nexit 42\n");
    ::chmod(interpreter.c_str(), 0755);
    ScopedEnv comspec("COMSPEC", nullptr);
    ScopedEnv shell("SHELL", "/bin/sh");
    platform::ApplyConfig(platform::ParseConfig("COMSPEC = " + interpreter + "\n", "karvo.conf"));
    EXPECT_EQ(platform::RunCommandInterpreter("/c exit 0"), 42);
}

}  // namespace
