#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/NightlyCheck.h"
#include "tests/support/TempDir.h"

namespace {

using app::CommandLine;
using app::StartAction;
using karvo::test::TempDir;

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
        // "--" ends the options; a lone "-" is a name.
        {{"--", "--help", "-"}, StartAction::Edit, {"--help", "-"}, {}},
        {{"-"}, StartAction::Edit, {"-"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Words.empty() ? "(none)" : std::string(row.Words.front()));
        const CommandLine parsed = Parse(row.Words);
        EXPECT_EQ(parsed.Action, row.Action);
        EXPECT_EQ(parsed.Lists, row.Lists);
        EXPECT_EQ(parsed.Areas, row.Areas);
    }
}

TEST(CommandLine, UnknownOptionPrintsUsageOnErrorAndExitsTwo)
{
    for (const std::string_view option : {"--bogus", "-x", "--check=1"}) {
        SCOPED_TRACE(option);
        const CommandLine parsed = Parse({"list", option});
        ASSERT_EQ(parsed.Action, StartAction::Refused);
        std::ostringstream out, err;
        EXPECT_EQ(app::RunWithoutTerminal(parsed, out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find(std::string(option)), std::string::npos);
        EXPECT_NE(err.str().find("Usage: karvo"), std::string::npos);
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero)
{
    std::ostringstream out, err;
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"--help"}), out, err), 0);
    EXPECT_NE(out.str().find("--check"), std::string::npos);
    EXPECT_NE(out.str().find("KARVO_DRIVE_X"), std::string::npos);
    EXPECT_NE(out.str().find("F7"), std::string::npos);
    std::ostringstream version;
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"--version"}), version, err), 0);
    EXPECT_EQ(version.str().rfind("karvo ", 0), 0u);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(app::RunWithoutTerminal(Parse({"a.bbs"}), out, err), std::nullopt);
}

std::string AreaRecord(const std::string& name, const std::string& list, const std::string& files)
{
    std::string record(266, '\0');
    std::memcpy(record.data(), name.data(), name.size());
    std::memcpy(record.data() + 80, list.data(), list.size());
    std::memcpy(record.data() + 160, files.data(), files.size());
    return record;
}

// Two areas: Games has a missing and a new file, Texts matches its disk.
struct CheckFixture {
    CheckFixture()
    {
        Pb.Write("games/NEW.ZIP", "x");
        Pb.Write("games/HERE.ZIP", "x");
        Pb.Write("games/FILES.BBS", "HERE.ZIP here\r\nGONE.ZIP gone\r\n");
        Pb.Write("texts/A.TXT", "x");
        Pb.Write("texts/FILES.BBS", "A.TXT a text\r\n");
        Pb.Write("FILECFG.PRO", AreaRecord("Games", Pb / "games/FILES.BBS", Pb / "games/") + std::string(266, '\0') +
                                    AreaRecord("Texts", Pb / "texts/FILES.BBS", Pb / "texts/"));
    }
    int Run(std::vector<std::string> areas)
    {
        Out.str("");
        Err.str("");
        return app::RunCheck(Pb.Path().string(), areas, Out, Err);
    }
    TempDir Pb;
    std::ostringstream Out, Err;
};

TEST(NightlyCheck, ReportsTabSeparatedLinesASummaryAndExitStatus)
{
    CheckFixture f;
    EXPECT_EQ(f.Run({}), app::CheckFoundDifferences);
    EXPECT_EQ(f.Out.str(),
              "Games\tmissing\tGONE.ZIP\n"
              "Games\tnew\tNEW.ZIP\n"
              "2 areas checked: 1 file missing, 1 new file\n");
    EXPECT_EQ(f.Err.str(), "");
    // By number or by name in any case; an area named twice is checked once.
    EXPECT_EQ(f.Run({"2", "texts"}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(), "1 area checked: 0 files missing, 0 new files\n");
}

TEST(NightlyCheck, ErrorsGoToStandardErrorWithStatusTwo)
{
    CheckFixture f;
    for (const std::string area : {"3", "0", "Nothing"}) {
        SCOPED_TRACE(area);
        EXPECT_EQ(f.Run({area}), app::CheckFailed);
        EXPECT_NE(f.Err.str().find(area), std::string::npos);
    }
    // An area that cannot be checked does not hide the others' report.
    std::filesystem::remove_all(f.Pb / "texts");
    EXPECT_EQ(f.Run({}), app::CheckFailed);
    EXPECT_NE(f.Out.str().find("Games\tnew\tNEW.ZIP\n"), std::string::npos);
    EXPECT_NE(f.Out.str().find("1 area could not be checked"), std::string::npos);
    EXPECT_NE(f.Err.str().find("Texts"), std::string::npos);

    TempDir empty;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunCheck(empty.Path().string(), {}, out, err), app::CheckFailed);
    EXPECT_NE(err.str().find("FILECFG.PRO"), std::string::npos);
    EXPECT_EQ(app::RunCheck("", {}, out, err), app::CheckFailed);
}

// A FILECFG.PRO without one whole record, or without areas, is a broken
// configuration, never "0 areas checked"; stray bytes after whole records
// are reported beside a report that still counts.
TEST(NightlyCheck, ABrokenConfigurationEndsWithStatusTwo)
{
    CheckFixture f;
    const std::string games = AreaRecord("Games", f.Pb / "games/FILES.BBS", f.Pb / "games/");
    const struct {
        std::string Content;
        int Status;
        std::string Error;  // found on standard error
        bool Report;        // the summary line was written
    } cases[] = {
        {"", app::CheckFailed, "is only 0 bytes long; an area record is 266", false},
        {"x", app::CheckFailed, "is only 1 byte long; an area record is 266", false},
        {games.substr(0, 265), app::CheckFailed, "is only 265 bytes long; an area record is 266", false},
        {std::string(266, '\0'), app::CheckFailed, "holds no file area", false},
        {games, app::CheckFoundDifferences, "", true},
        {games + "x", app::CheckFoundDifferences, "ends in 1 stray byte at offset 266", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.size());
        f.Pb.Write("FILECFG.PRO", c.Content);
        EXPECT_EQ(f.Run({}), c.Status);
        if (c.Error.empty())
            EXPECT_EQ(f.Err.str(), "");
        else
            EXPECT_NE(f.Err.str().find(c.Error), std::string::npos) << f.Err.str();
        EXPECT_EQ(f.Out.str().find("checked") != std::string::npos, c.Report) << f.Out.str();
    }
}

TEST(NightlyCheck, ProgressGoesToATerminalOnlyAndIsWipedAtTheEnd)
{
    CheckFixture f;
    std::ostringstream quiet;
    {
        // Not a terminal: even a check slower than the delay says nothing.
        app::CheckProgressLine line(quiet, false, std::chrono::milliseconds(0));
        EXPECT_FALSE(line.Callback());
        EXPECT_EQ(app::RunCheck(f.Pb.Path().string(), {}, f.Out, quiet, line.Callback()), app::CheckFoundDifferences);
    }
    EXPECT_EQ(quiet.str(), "");

    std::ostringstream terminal;
    {
        app::CheckProgressLine line(terminal, true, std::chrono::milliseconds(0));
        app::RunCheck(f.Pb.Path().string(), {}, f.Out, terminal, line.Callback());
        EXPECT_EQ(terminal.str(), "\rChecking area 1 of 2...\rChecking area 2 of 2...");
    }
    EXPECT_EQ(terminal.str(), "\rChecking area 1 of 2...\rChecking area 2 of 2...\r\x1b[K");
    // A quick check shows nothing, so nothing is wiped.
    std::ostringstream quick;
    {
        app::CheckProgressLine line(quick, true, std::chrono::hours(1));
        app::RunCheck(f.Pb.Path().string(), {}, f.Out, quick, line.Callback());
    }
    EXPECT_EQ(quick.str(), "");
}

}  // namespace
