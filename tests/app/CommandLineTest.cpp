#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/NightlyCheck.h"
#include "tests/support/TempDir.h"

namespace {

using app::CommandLine;
using app::StartAction;

// The words are views and must outlive the parse; the tests pass literals.
CommandLine Parse(std::vector<std::string_view> words)
{
    return app::ParseCommandLine(words);
}

TEST(CommandLine, ParsesOptionsListsAndAreas)
{
    struct Row {
        std::vector<std::string_view> Words;
        StartAction Action;
        std::vector<std::string> Lists;
        std::vector<std::string> Areas;
    };
    const Row rows[] = {
        {{}, StartAction::Edit, {}, {}},
        {{"/srv/bbs/FILES.BBS", "C:\\FILES\\FILES.BBS"},
         StartAction::Edit,
         {"/srv/bbs/FILES.BBS", "C:\\FILES\\FILES.BBS"},
         {}},
        {{"--help"}, StartAction::Help, {}, {}},
        {{"-h", "list"}, StartAction::Help, {}, {}},
        {{"--version"}, StartAction::Version, {}, {}},
        {{"-V"}, StartAction::Version, {}, {}},
        {{"--check"}, StartAction::Check, {}, {}},
        {{"--check", "Games", "3"}, StartAction::Check, {}, {"Games", "3"}},
        {{"Games", "--check"}, StartAction::Check, {}, {"Games"}},
        {{"--add-new", "-v", "Games and fun"}, StartAction::AddNew, {}, {"Games and fun"}},
        {{"--dupes", "--dupes", "2"}, StartAction::Dupes, {}, {"2"}},
        {{"--list-areas"}, StartAction::ListAreas, {}, {}},
        // --help wins wherever it stands, over a job and over a mistake.
        {{"--check", "--help"}, StartAction::Help, {}, {}},
        {{"--check", "Games", "-h"}, StartAction::Help, {}, {}},
        {{"--bogus", "--help"}, StartAction::Help, {}, {}},
        {{"--version", "--help"}, StartAction::Help, {}, {}},
        {{"--add-new", "--version"}, StartAction::Version, {}, {}},
        // "--" ends the options; a lone "-" is a name.
        {{"--", "--help", "-"}, StartAction::Edit, {"--help", "-"}, {}},
        {{"-"}, StartAction::Edit, {"-"}, {}},
        {{"--check", "--", "-v"}, StartAction::Check, {}, {"-v"}},
    };
    for (const Row& row : rows) {
        std::string words;
        for (const std::string_view word : row.Words)
            words += std::string(word) + " ";
        SCOPED_TRACE(words);
        const CommandLine parsed = Parse(row.Words);
        EXPECT_EQ(parsed.Action, row.Action) << parsed.Refusal;
        EXPECT_EQ(parsed.Lists, row.Lists);
        EXPECT_EQ(parsed.Areas, row.Areas);
    }
}

TEST(CommandLine, TakesValuesOfConfigAndCharsetInBothForms)
{
    const CommandLine spaced = Parse({"--config", "/etc/bbs.conf", "--check", "--charset", "utf-8", "-v"});
    EXPECT_EQ(spaced.Action, StartAction::Check);
    EXPECT_EQ(spaced.ConfigFile, "/etc/bbs.conf");
    EXPECT_EQ(spaced.Charset, "utf-8");
    EXPECT_TRUE(spaced.Verbose);
    const CommandLine joined = Parse({"--add-new", "--dry-run", "--config=night.conf", "--charset=CP437"});
    EXPECT_EQ(joined.Action, StartAction::AddNew);
    EXPECT_EQ(joined.ConfigFile, "night.conf");
    EXPECT_EQ(joined.Charset, "CP437");
    EXPECT_TRUE(joined.DryRun);
    // The editor reads a named settings file too, and so does the help.
    EXPECT_EQ(Parse({"--config", "x.conf", "FILES.BBS"}).Lists, std::vector<std::string>{"FILES.BBS"});
    EXPECT_EQ(Parse({"--config", "x.conf", "--help"}).ConfigFile, "x.conf");
}

TEST(CommandLine, RefusesWhatItCannotDoWithStatusTwoAndTheUsage)
{
    struct Row {
        std::vector<std::string_view> Words;
        std::string Named;  // in the refusal
    };
    const Row rows[] = {
        {{"list", "--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"--check=1"}, "--check=1"},
        {{"--check", "--add-new"}, "cannot be given together"},
        {{"--dry-run", "--check"}, "--dry-run"},
        {{"-v", "FILES.BBS"}, "-v"},
        {{"--charset", "UTF-8"}, "--charset"},
        {{"--check", "--charset", "latin1"}, "latin1"},
        {{"--check", "--charset"}, "needs a value"},
        {{"--config"}, "needs a value"},
        {{"--config="}, "needs a value"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Named);
        const CommandLine parsed = Parse(row.Words);
        ASSERT_EQ(parsed.Action, StartAction::Refused);
        std::ostringstream out, err;
        EXPECT_EQ(app::RunWithoutTerminal(parsed, {}, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(row.Named), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("Usage: karvo"), std::string::npos);
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero)
{
    app::StartSettings settings;
    settings.ConfigPath = "/home/sysop/.config/karvo/karvo.conf";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"--help"}), settings, out, err), 0);
    for (const char* text :
         {"--check", "--add-new", "--dupes", "--dry-run", "--config FILE", "KARVO_DRIVE_X", "KARVO_EXTRACT",
          "KARVO_CTL", "KARVO_REPORT_CHARSET", "karvo.conf", "F7", "/home/sysop/.config/karvo/karvo.conf"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(out.str().find(text), std::string::npos);
    }
    std::ostringstream version;
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"--version"}), settings, version, err), 0);
    EXPECT_EQ(version.str().rfind("karvo ", 0), 0u);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"a.bbs"}), settings, out, err), std::nullopt);
}

TEST(CommandLine, ASettingsFileThatCannotBeUsedStopsEverythingButHelp)
{
    app::StartSettings broken;
    broken.ConfigPath = "/etc/karvo/karvo.conf";
    broken.Error = "/etc/karvo/karvo.conf:3: unknown setting \"PBB\"";
    for (const std::vector<std::string_view>& words :
         {std::vector<std::string_view>{"FILES.BBS"}, std::vector<std::string_view>{"--check"},
          std::vector<std::string_view>{"--add-new", "--dry-run"}}) {
        SCOPED_TRACE(words.front());
        std::ostringstream out, err;
        EXPECT_EQ(app::RunWithoutTerminal(Parse(words), broken, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "karvo: /etc/karvo/karvo.conf:3: unknown setting \"PBB\"\n");
    }
    std::ostringstream out, err;
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"--help"}), broken, out, err), 0);
    EXPECT_NE(out.str().find("cannot be used"), std::string::npos);
}

TEST(CheckProgressLine, GoesToATerminalOnlyAndIsWipedAtTheEnd)
{
    std::ostringstream quiet;
    {
        // Not a terminal: even a job slower than the delay says nothing.
        app::CheckProgressLine line(quiet, false, std::chrono::milliseconds(0));
        EXPECT_FALSE(line.Callback());
    }
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream terminal;
    {
        app::CheckProgressLine line(terminal, true, std::chrono::milliseconds(0), "Adding new files: area");
        const app::CheckProgress progress = line.Callback();
        progress(1, 2);
        progress(2, 2);
        EXPECT_EQ(terminal.str(), "\rAdding new files: area 1 of 2...\rAdding new files: area 2 of 2...");
    }
    EXPECT_EQ(terminal.str(), "\rAdding new files: area 1 of 2...\rAdding new files: area 2 of 2...\r\x1b[K");
    // A quick job shows nothing, so nothing is wiped.
    std::ostringstream quick;
    {
        app::CheckProgressLine line(quick, true, std::chrono::hours(1));
        line.Callback()(1, 1);
    }
    EXPECT_EQ(quick.str(), "");
}

}  // namespace
