#include "app/Settings.h"

#include <gtest/gtest.h>

#include "platform/Environment.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

TEST(Settings, TheNamedFileOrTheUsersIsReadAndFillsWhatTheEnvironmentLacks)
{
    TempDir root;
    ScopedEnv xdg("XDG_CONFIG_HOME", root / "xdg");
    ScopedEnv pb("PB", nullptr);
    ScopedEnv extract("KARVO_EXTRACT", "/from/environment");
    root.Write("xdg/karvo/karvo.conf", "PB = /user/pb\nKARVO_EXTRACT = /user/extract\n");
    const std::string named = root.Write("night.conf", "PB = /night/pb\n");

    const app::StartSettings user = app::LoadSettings("");
    EXPECT_EQ(user.ConfigPath, root / "xdg/karvo/karvo.conf");
    EXPECT_EQ(user.Error, "");
    EXPECT_EQ(user.FromFile, std::vector<std::string>{"PB"});
    EXPECT_EQ(platform::GetEnv("PB"), "/user/pb");
    EXPECT_EQ(platform::GetEnv("KARVO_EXTRACT"), "/from/environment");
    EXPECT_EQ(app::DescribeSettings(user),
              "Settings: from the environment, else from " + root / "xdg/karvo/karvo.conf" + " (which gave PB)");

    ::unsetenv("PB");
    const app::StartSettings chosen = app::LoadSettings(named);
    EXPECT_EQ(chosen.ConfigPath, named);
    EXPECT_EQ(platform::GetEnv("PB"), "/night/pb");

    // A named file that is not there is an error, not a quiet fallback.
    ::unsetenv("PB");
    const app::StartSettings missing = app::LoadSettings(root / "gone.conf");
    EXPECT_NE(missing.Error.find(root / "gone.conf"), std::string::npos);
    EXPECT_EQ(platform::GetEnv("PB"), "");
}

TEST(Settings, TheAboutBoxLineFitsItsWidth)
{
    struct Row {
        std::string Path;
        std::string Home;
        std::string Line;
    };
    const Row rows[] = {
        {"", "/home/sysop", "  Settings: environment only"},
        {"/etc/karvo/karvo.conf", "/home/sysop", "  Settings: /etc/karvo/"},
        {"/home/sysop/.config/karvo/karvo.conf", "/home/sysop/", "  Settings: ~/.config/karvo/"},
        {"/home/sysop/night.conf", "/home/sysop", "  Settings: ~/night.conf"},
        {"/home/sysopper/night.conf", "/home/sysop", "  Settings: ...e/sysopper/night.conf"},
        {"/srv/bbs/configuration/karvo.conf", "/home/sysop", "  Settings: /srv/bbs/configuration/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path);
        app::StartSettings settings;
        settings.ConfigPath = row.Path;
        EXPECT_EQ(app::AboutSettingsLine(settings, row.Home, 36), row.Line);
        EXPECT_LE(app::AboutSettingsLine(settings, row.Home).size(), 31u);
    }
}

}  // namespace
