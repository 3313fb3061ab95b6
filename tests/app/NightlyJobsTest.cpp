#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AddNew.h"
#include "app/DuplicateReport.h"
#include "app/NightlyCheck.h"
#include "lists/ListCheck.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::TempDir;
using Kind = app::ImportedDescription::Kind;

std::string AreaRecord(const std::string& name, const std::string& list, const std::string& files)
{
    std::string record(266, '\0');
    std::memcpy(record.data(), name.data(), name.size());
    std::memcpy(record.data() + 80, list.data(), list.size());
    std::memcpy(record.data() + 160, files.data(), files.size());
    return record;
}

// Three areas in records 1, 3 and 4 (record 2 is an empty slot): Games has
// a missing, a new and an unlistable file; Texts matches its disk; the
// third has a name in code page 437 ("Spiele für Kinder").
struct NightlyFixture {
    NightlyFixture()
    {
        Pb.Write("games/NEW.ZIP", "x");
        Pb.Write("games/HERE.ZIP", "x");
        Pb.Write("games/two words.txt", "x");
        Pb.Write("games/FILES.BBS", "HERE.ZIP here\r\nGONE.ZIP gone\r\n");
        Pb.Write("texts/A.TXT", "x");
        Pb.Write("texts/FILES.BBS", "A.TXT a text\r\n");
        Pb.Write("kids/FILES.BBS", "");
        Pb.Write("FILECFG.PRO", AreaRecord("Games", Pb / "games/FILES.BBS", Pb / "games/") + std::string(266, '\0') +
                                    AreaRecord("Texts", Pb / "texts/FILES.BBS", Pb / "texts/") +
                                    AreaRecord("Spiele f\x81r Kinder", Pb / "kids/FILES.BBS", Pb / "kids/"));
        Options.PbValue = Pb.Path().string();
    }
    int Check(std::vector<std::string> areas)
    {
        Out.str("");
        Err.str("");
        Options.Areas = std::move(areas);
        return app::RunCheck(Options, Out, Err);
    }
    TempDir Pb;
    app::NightlyOptions Options;
    std::ostringstream Out, Err;
};

TEST(NightlyCheck, ReportsAreaNumberNameKindAndFileAndIsSilentWhenAllMatch)
{
    NightlyFixture f;
    EXPECT_EQ(f.Check({}), app::CheckFoundDifferences);
    EXPECT_EQ(f.Out.str(),
              "1\tGames\tmissing\tGONE.ZIP\n"
              "1\tGames\tnew\tNEW.ZIP\n"
              "1\tGames\tunlistable\ttwo words.txt\n");
    EXPECT_EQ(f.Err.str(), "");
    // Area 3 is the third record (the second area): it matches, and
    // nothing at all is printed, so cron sends no mail.
    EXPECT_EQ(f.Check({"3"}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(), "");
    // The summary on request, and the settings' source with -v.
    f.Options.Summary = true;
    f.Options.Verbose = true;
    f.Options.SettingsSource = "Settings: test";
    EXPECT_EQ(f.Check({"texts", "3"}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(), "Settings: test\n1 area checked: 0 files missing, 0 new files\n");
    EXPECT_EQ(f.Check({"Games"}), app::CheckFoundDifferences);
    EXPECT_NE(f.Out.str().find("1 area checked: 1 file missing, 1 new file, 1 unlistable file\n"), std::string::npos);
}

TEST(NightlyCheck, WritesNamesInUtf8OrAsBytesAndFindsAreasByEither)
{
    NightlyFixture f;
    f.Pb.Write("kids/caf\x82.txt", "x");
    f.Pb.Write("kids/tab\tname.txt", "x");
    f.Options.Charset = app::ReportCharset::Utf8;
    EXPECT_EQ(f.Check({"Spiele für Kinder"}), app::CheckFoundDifferences);
    EXPECT_EQ(f.Out.str(),
              "4\tSpiele f\xC3\xBCr Kinder\tnew\tcaf\xC3\xA9.txt\n"
              "4\tSpiele f\xC3\xBCr Kinder\tnew\ttab\xE2\x97\x8Bname.txt\n");
    f.Options.Charset = app::ReportCharset::Bytes;
    EXPECT_EQ(f.Check({"SPIELE F\x81R KINDER"}), app::CheckFoundDifferences);
    EXPECT_EQ(f.Out.str(),
              "4\tSpiele f\x81r Kinder\tnew\tcaf\x82.txt\n"
              "4\tSpiele f\x81r Kinder\tnew\ttab?name.txt\n");
}

TEST(NightlyCheck, ErrorsGoToStandardErrorWithStatusTwo)
{
    NightlyFixture f;
    // Record 2 is empty, 0 and 5 are no records.
    for (const std::string area : {"2", "0", "5", "Nothing"}) {
        SCOPED_TRACE(area);
        EXPECT_EQ(f.Check({area}), app::CheckFailed);
        EXPECT_EQ(f.Out.str(), "");
        EXPECT_NE(f.Err.str().find("\"" + area + "\""), std::string::npos);
    }
    // An area that cannot be checked does not hide the others' report.
    std::filesystem::remove_all(f.Pb / "texts");
    EXPECT_EQ(f.Check({}), app::CheckFailed);
    EXPECT_NE(f.Out.str().find("1\tGames\tnew\tNEW.ZIP\n"), std::string::npos);
    EXPECT_NE(f.Err.str().find("area 3 \"Texts\""), std::string::npos);

    TempDir empty;
    f.Options.PbValue = empty.Path().string();
    EXPECT_EQ(f.Check({}), app::CheckFailed);
    EXPECT_NE(f.Err.str().find("FILECFG.PRO"), std::string::npos);
    EXPECT_NE(f.Err.str().find("; PB is " + empty.Path().string()), std::string::npos) << f.Err.str();
    f.Options.PbValue.clear();
    EXPECT_EQ(f.Check({}), app::CheckFailed);
    EXPECT_NE(f.Err.str().find("PB is not set"), std::string::npos);
    // A drive without its mapping says which setting would map it.
    const karvo::test::ScopedEnv unmapped("KARVO_DRIVE_Q", nullptr);
    f.Options.PbValue = "Q:\\BBS";
    EXPECT_EQ(f.Check({}), app::CheckFailed);
    EXPECT_NE(f.Err.str().find("Invalid drive Q: (KARVO_DRIVE_Q is not set)"), std::string::npos) << f.Err.str();
}

// A FILECFG.PRO without one whole record, or without areas, is a broken
// configuration, never a check that found nothing; stray bytes after whole
// records are reported beside a report that still counts.
TEST(NightlyCheck, ABrokenConfigurationEndsWithStatusTwo)
{
    NightlyFixture f;
    const std::string games = AreaRecord("Games", f.Pb / "games/FILES.BBS", f.Pb / "games/");
    const struct {
        std::string Content;
        int Status;
        std::string Error;  // found on standard error
    } cases[] = {
        {"", app::CheckFailed, "is only 0 bytes long; an area record is 266"},
        {"x", app::CheckFailed, "is only 1 byte long; an area record is 266"},
        {games.substr(0, 265), app::CheckFailed, "is only 265 bytes long; an area record is 266"},
        {std::string(266, '\0'), app::CheckFailed, "holds no file area"},
        {games, app::CheckFoundDifferences, ""},
        {games + "x", app::CheckFoundDifferences, "ends in 1 stray byte at offset 266"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.size());
        f.Pb.Write("FILECFG.PRO", c.Content);
        EXPECT_EQ(f.Check({}), c.Status);
        if (c.Error.empty())
            EXPECT_EQ(f.Err.str(), "");
        else
            EXPECT_NE(f.Err.str().find(c.Error), std::string::npos) << f.Err.str();
        // Only a configuration with areas reports on them.
        EXPECT_EQ(f.Out.str().find("1\tGames\tnew\tNEW.ZIP") != std::string::npos, c.Status != app::CheckFailed)
            << f.Out.str();
    }
}

// Archives by name: GAME.ZIP holds a FILE_ID.DIZ, BROKEN.ZIP is damaged,
// PLAIN.ZIP has no description; anything else is no archive. Counts what it
// is asked.
struct FakeArchives {
    app::ImportedDescription operator()(std::string_view path)
    {
        const std::string name(path.substr(path.find_last_of("\\/") + 1));
        ++Asked[name];
        if (OnAsk)
            OnAsk();
        if (name == "GAME.ZIP")
            return {Kind::Found, {"  Great game  ", "Version 2"}, {}};
        if (name == "BROKEN.ZIP")
            return {Kind::Failed, {}, "the archive cannot be read"};
        if (name == "PLAIN.ZIP")
            return {Kind::NoDescription, {}, "no FILE_ID.DIZ or DESC.SDI in it"};
        return {Kind::NotAnArchive, {}, "not an archive"};
    }
    std::map<std::string, int> Asked;
    std::function<void()> OnAsk;
};

struct AddNewFixture : NightlyFixture {
    AddNewFixture()
    {
        Pb.Write("up/GAME.ZIP", "zip");
        Pb.Write("up/BROKEN.ZIP", "zip");
        Pb.Write("up/readme.txt", "text");
        Pb.Write("up/FILES.BBS", " Uploads\r\nOLD.ZIP      [03] Listed before\r\n\r\n");
        Pb.Write("FILECFG.PRO", AreaRecord("Uploads", Pb / "up/FILES.BBS", Pb / "up/") +
                                    AreaRecord("Fresh", Pb / "fresh/FILES.BBS", Pb / "fresh/"));
        Pb.Write("fresh/notes.txt", "n");
    }
    int AddNew(std::vector<std::string> areas)
    {
        Out.str("");
        Err.str("");
        Options.Areas = std::move(areas);
        return app::RunAddNew(Options, std::ref(Archives), Out, Err);
    }
    FakeArchives Archives;
};

TEST(AddNew, AppendsEachNewFileWithItsDescriptionBeforeTheClosingLineAndSavesSafely)
{
    AddNewFixture f;
    EXPECT_EQ(f.AddNew({"1"}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(),
              "1\tUploads\tadded\tBROKEN.ZIP\tNo description available\n"
              "1\tUploads\tadded\tGAME.ZIP\tGreat game\n"
              "1\tUploads\tadded\treadme.txt\tNo description available\n");
    // A damaged archive is named; a plain file is the usual case.
    EXPECT_EQ(f.Err.str(), "karvo: area 1 \"Uploads\": BROKEN.ZIP: the archive cannot be read\n");
    EXPECT_EQ(f.Pb.Read("up/FILES.BBS"),
              " Uploads\r\n"
              "OLD.ZIP      [03] Listed before\r\n"
              "BROKEN.ZIP   [00] No description available\r\n"
              "GAME.ZIP     [00] Great game\r\n"
              "+Version 2\r\n"
              "readme.txt   [00] No description available\r\n"
              "\r\n");
    // The old list is the backup, as after F2.
    EXPECT_EQ(f.Pb.Read("up/FILES.bak"), " Uploads\r\nOLD.ZIP      [03] Listed before\r\n\r\n");
    EXPECT_EQ(f.Archives.Asked, (std::map<std::string, int>{{"BROKEN.ZIP", 1}, {"GAME.ZIP", 1}, {"readme.txt", 1}}));
    // The check then finds nothing new, and a second run adds nothing.
    const lists::ListCheckResult check = lists::CheckList(f.Pb / "up/FILES.BBS", f.Pb / "up/");
    EXPECT_EQ(check.New, std::vector<std::string>{});
    EXPECT_EQ(check.Missing, std::vector<std::string>{"OLD.ZIP"});
    EXPECT_EQ(f.AddNew({"Uploads"}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(), "");
}

TEST(AddNew, DryRunPrintsTheSameLinesAndWritesNothing)
{
    AddNewFixture f;
    f.Options.DryRun = true;
    f.Options.Summary = true;
    const std::string before = f.Pb.Read("up/FILES.BBS");
    EXPECT_EQ(f.AddNew({}), app::CheckMatches);
    EXPECT_EQ(f.Out.str(),
              "1\tUploads\tadded\tBROKEN.ZIP\tNo description available\n"
              "1\tUploads\tadded\tGAME.ZIP\tGreat game\n"
              "1\tUploads\tadded\treadme.txt\tNo description available\n"
              "2\tFresh\tadded\tnotes.txt\tNo description available\n"
              "4 files would be added to 2 areas\n");
    EXPECT_EQ(f.Pb.Read("up/FILES.BBS"), before);
    EXPECT_FALSE(f.Pb.Exists("up/FILES.bak"));
    EXPECT_FALSE(f.Pb.Exists("fresh/FILES.BBS"));
}

TEST(AddNew, MakesAListNotWrittenYetAndGoesOnPastAnAreaThatFails)
{
    AddNewFixture f;
    std::filesystem::remove_all(f.Pb / "up");
    EXPECT_EQ(f.AddNew({}), app::CheckFailed);
    EXPECT_NE(f.Err.str().find("area 1 \"Uploads\": the file directory"), std::string::npos) << f.Err.str();
    // No word about a backup that a new list cannot have.
    EXPECT_EQ(f.Err.str().find("backup"), std::string::npos) << f.Err.str();
    EXPECT_EQ(f.Out.str(), "2\tFresh\tadded\tnotes.txt\tNo description available\n");
    EXPECT_EQ(f.Pb.Read("fresh/FILES.BBS"), "notes.txt    [00] No description available\r\n\r\n");
}

TEST(AddNew, AListSavedByAnotherMeanwhileIsReadAgainAndKeepsItsChange)
{
    AddNewFixture f;
    // While the first archive is looked into, the editor saves the list.
    bool saved = false;
    f.Archives.OnAsk = [&] {
        if (saved)
            return;
        saved = true;
        f.Pb.Write("up/FILES.BBS", " Uploads\r\nOLD.ZIP      [03] Edited meanwhile\r\n\r\n");
        std::filesystem::last_write_time(f.Pb / "up/FILES.BBS",
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    };
    EXPECT_EQ(f.AddNew({"1"}), app::CheckMatches);
    const std::string list = f.Pb.Read("up/FILES.BBS");
    EXPECT_NE(list.find("OLD.ZIP      [03] Edited meanwhile\r\n"), std::string::npos) << list;
    EXPECT_NE(list.find("GAME.ZIP     [00] Great game\r\n"), std::string::npos) << list;
    // The descriptions were not fetched twice.
    EXPECT_EQ(f.Archives.Asked["GAME.ZIP"], 1);
}

TEST(Dupes, ReportsNamesListedTwiceAndEqualContentsAndExitsAsTheCheck)
{
    TempDir pb;
    pb.Write("a/SAME.ZIP", "one");
    pb.Write("a/COPY.ZIP", "equal bytes");
    pb.Write("a/FILES.BBS", "SAME.ZIP first\r\nCOPY.ZIP a copy\r\n");
    pb.Write("b/same.zip", "two");
    pb.Write("b/Other.zip", "equal bytes");
    pb.Write("b/ALONE.ZIP", "equal size!");
    pb.Write("b/FILES.BBS", "same.zip second\r\nOther.zip the original\r\nALONE.ZIP same size only\r\n");
    pb.Write("FILECFG.PRO",
             AreaRecord("Area A", pb / "a/FILES.BBS", pb / "a/") + AreaRecord("Area B", pb / "b/FILES.BBS", pb / "b/"));
    app::NightlyOptions options;
    options.PbValue = pb.Path().string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunDupes(options, out, err), app::CheckFoundDifferences);
    EXPECT_EQ(out.str(),
              "same-name\t1\tArea A\tSAME.ZIP\t2\tArea B\tsame.zip\n"
              "same-contents\t1\tArea A\tCOPY.ZIP\t2\tArea B\tOther.zip\n");
    EXPECT_EQ(err.str(), "");
    // Within one area neither is a duplicate.
    out.str("");
    options.Areas = {"2"};
    EXPECT_EQ(app::RunDupes(options, out, err), app::CheckMatches);
    EXPECT_EQ(out.str(), "");
}

}  // namespace
