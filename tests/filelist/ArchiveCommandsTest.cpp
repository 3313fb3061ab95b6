/*
 * Tests viewing an entry's archive and importing its FILE_ID.DIZ as description lines, for one
 * entry and for a whole list. The fixture opens a list window on a temporary directory, replaces
 * its lines with a known set and moves the cursor; commands then reach the window as broadcasts or
 * by direct calls. Keys are queued before a command runs, and the count of unread keys afterwards
 * tells whether a dialog took one. Most tests record the archiver's command line and fake its
 * result, while the last two use the real zip and unzip.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/Commands.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "filelist/ArchiveCommands.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ImportAllCommand.h"
#include "filelist/ListContext.h"
#include "lists/StringQueue.h"
#include "filelist/WindowNumberSet.h"
#include "platform/CommandInterpreter.h"
#include "tests/archiveview/ArchiveViewApp.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

using filelist::test::Cont;
using filelist::test::Entry;
using filelist::test::Line;
using filelist::test::LinesOf;
namespace kinds = filelist::test;

// Lead of a continuation line. In the reader's layout a description starts at column 32: 13 for
// the name, 8 for the date, 5 for the size, then " [00] ".
const std::string Indent(32, ' ');

// The smallest ZIP the reader lists: one local header per name, no data.
std::string ZipOf(const std::vector<std::string>& names)
{
    std::string zip;
    for (const std::string& name : names) {
        // The header is 30 bytes: 4 of signature, 22 zeros, the name length at offset 26, and 3
        // more zeros for its high byte and the extra-field length. With the data sizes left at
        // zero, the next header follows straight after the name. One length byte limits a name to
        // 255 characters.
        std::string header("PK\x03\x04", 4);
        header.append(22, '\0');
        header += static_cast<char>(name.size());
        header.append(3, '\0');
        zip += header + name;
    }
    return zip;
}

// A list window on an area in a temporary directory, a current directory of
// its own (where FILE_ID.DIZ comes and goes), and an application that keeps
// the commands it is asked to run.
class ArchiveCommandsTest : public ::testing::Test {
protected:
    ArchiveCommandsTest()
    {
        // The files are in place before the window opens. T.ZIP is a readable archive, while
        // TEXT.ZIP has the right extension but no archive inside.
        dir.Write("files/T.ZIP", ZipOf({"FILE_ID.DIZ", "README.TXT"}));
        dir.Write("files/TEXT.ZIP", "not an archive");
        dir.Write("OUT.ZIP", ZipOf({"SECRET.TXT"}));   // what "../OUT.ZIP" would reach
        areas.Add(areas::FileArea("Uploads", fileDirectory, dir / "files/FILES.BBS"));
        window = &app.GetDesktop().Insert(filelist::OpenListWindow(app, context, app.GetDesktop().GetExtent(), 0));
        FillList();
    }
    void FillList()
    {
        // Gives the tests fixed line numbers: 0 is a comment, 1 the T.ZIP entry, 2 and 3 its
        // continuation lines, 4 TEXT.ZIP, 5 the entry pointing outside, 6 an empty comment.
        filelist::LineStore& store = window->View->Store;
        store.Clear();
        kinds::Fill(store, {{"Header", kinds::Comment},
                            {"T.ZIP         01/01/94    1k [00] An archive", Entry},
                            {Indent + "first", Cont},
                            {Indent + "second", Cont},
                            {"TEXT.ZIP      01/01/94    1k [00] Text", Entry},
                            {"../OUT.ZIP    01/01/94    1k [00] Outside", Entry},
                            {"", kinds::Comment}});
        // The store was changed behind the view's back, so the view must be told. Modified is
        // cleared so that a test sees what its own command set.
        window->View->UpdateRanges();
        window->Modified = false;
    }

    void CursorTo(int line) { window->View->SetCursorRow(line - window->View->TopLine()); }
    // Goes through the window's event handling, so the link from command to function is tested
    // too.
    void Send(std::uint16_t command) { ui::Message(window, ui::EventKind::Broadcast, command, nullptr); }
    filelist::LineStore& Store() { return window->View->Store; }
    // The archiver's work, done by the test: FILE_ID.DIZ appears.
    void ExtractWritesDiz(const std::string& text)
    {
        // The text is captured by value because the hook runs later, when the command starts the
        // archiver. The file lands in "work", the test's current directory.
        app.OnRunCommand = [this, text](const std::string&) { dir.Write("work/FILE_ID.DIZ", text); };
    }

    // Order matters here: fileDirectory and inWork are built from dir, context from the four
    // members above it, and app from screen. Destruction runs the other way, so inWork ends before
    // the directory is removed.
    karvo::test::TempDir dir;
    // Written with backslashes, the form in which the archive's path is expected on the screen;
    // the archiver's command line is expected with slashes.
    const std::string fileDirectory = dir.Path().string() + "\\files\\";
    karvo::test::CurrentDirectoryScope inWork{dir.MakeDirectory("work")};
    filelist::WindowNumberSet numbers;
    areas::AreaList areas;
    filelist::StringQueue clipboard{32000};
    archive::ArchiverList archivers = {{".ZIP", "x %archive %filelist ", " "}};
    filelist::ListContext context{numbers, areas, clipboard, archivers};
    ui::MemoryScreen screen{80, 25};
    archive_test::ArchiveViewApp app{screen};
    filelist::FileListWindow* window = nullptr;
};

TEST_F(ArchiveCommandsTest, ViewArchiveShowsTheArchiveOfTheEntryTheCurrentLineBelongsTo)
{
    struct Case {
        int Line;
        bool Shows;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{6, false}}) {
        SCOPED_TRACE(c.Line);
        app.Shots.clear();
        CursorTo(c.Line);
        screen.PushKey(ui::kbEsc);
        Send(app::cmViewArchive);
        EXPECT_EQ(app.Showed(fileDirectory + "T.ZIP"), c.Shows);
        EXPECT_EQ(app.Showed("  FILE_ID.DIZ      1 Kb"), c.Shows);
        // An unread Esc proves that nothing waited for a key.
        EXPECT_EQ(screen.ScriptLeft(), c.Shows ? 0u : 1u);
        // Leftover keys are drained, or the next case would start with an extra one.
        while (screen.ScriptLeft() > 0)
            screen.NextEvent(0);
    }
}

TEST_F(ArchiveCommandsTest, ViewArchiveReportsAnEntryThatIsNoArchiveOrLiesOutside)
{
    for (const int line : {4, 5}) {
        SCOPED_TRACE(line);
        app.Shots.clear();
        CursorTo(line);
        screen.PushKey(ui::kbEnter);
        Send(app::cmViewArchive);
        EXPECT_TRUE(app.ShowedWrapped("as a known archive."));
        EXPECT_FALSE(app.Showed("SECRET.TXT"));
    }
}

TEST_F(ArchiveCommandsTest, ViewAndImportOnAnEmptyListDoNothing)
{
    // With no lines at all there is no current line to look up. The functions are called directly,
    // and both the untouched Esc and the empty command record show that they returned early.
    Store().Clear();
    window->View->UpdateRanges();
    screen.PushKey(ui::kbEsc);
    filelist::ViewArchive(*window);
    filelist::ImportDiz(*window);
    EXPECT_EQ(screen.ScriptLeft(), 1u);
    EXPECT_TRUE(app.Tails.empty());
}

TEST_F(ArchiveCommandsTest, ImportInsertsTheDescriptionWhereTheCurrentLineSays)
{
    struct Case {
        int Current;
        std::vector<Line> Expected;   // lines 1 to 5 afterwards
    };
    const std::vector<Case> cases = {
        {1, {{"T.ZIP         01/01/94    1k [00] An archive", Entry}, {Indent + "first", Cont},
             {Indent + "second", Cont}, {Indent + "NEW ONE", Cont}, {Indent + "new two", Cont}}},
        {3, {{"T.ZIP         01/01/94    1k [00] An archive", Entry}, {Indent + "first", Cont},
             {Indent + "NEW ONE", Cont}, {Indent + "new two", Cont}, {Indent + "second", Cont}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Current);
        FillList();
        app.Tails.clear();
        // An old copy already lies in the directory; the import must go on without asking and take
        // the newly extracted text.
        dir.Write("work/FILE_ID.DIZ", "stale");
        ExtractWritesDiz("NEW ONE\r\nnew two\r\n");
        CursorTo(c.Current);
        Send(app::cmImportDiz);   // no question: the extracted copy is removed
        ASSERT_EQ(app.Tails.size(), 1u);
        // The archiver's template "x %archive %filelist " with its names filled in and quoted,
        // after the interpreter's /c.
        EXPECT_EQ(app.Tails[0], "/c x '" + dir.Path().string() + "/files/T.ZIP' 'FILE_ID.DIZ' ");
        const std::vector<Line> after = LinesOf(Store());
        // Seven lines from FillList plus the two imported ones.
        ASSERT_EQ(after.size(), 9u);
        EXPECT_EQ(std::vector<Line>(after.begin() + 1, after.begin() + 6), c.Expected);
        EXPECT_TRUE(window->Modified);
        EXPECT_FALSE(dir.Exists("work/FILE_ID.DIZ"));
        EXPECT_EQ(screen.ScriptLeft(), 0u);
    }
}

TEST_F(ArchiveCommandsTest, ImportChangesNothingWhenThereIsNoDescriptionToImport)
{
    struct Case {
        const char* Name;
        int Line;
        archive::ArchiverList Archivers;
        const char* Message;   // "" for none
        bool Runs;
    };
    // The table copies archivers, so assigning context.Archivers in the loop leaves the later
    // cases as written. The "no archiver" case stands on a continuation line, so the entry is
    // found first and then fails because only .ARJ is set up.
    const Case cases[] = {
        {"comment", 0, archivers, "", false},
        {"no archive", 4, archivers, "I don't know how to handle", false},
        {"outside the directory", 5, archivers, "I don't know how to handle", false},
        {"no archiver", 2, {{".ARJ", "x ", " "}}, "I don't know how to handle", false},
        {"archive without FILE_ID.DIZ", 1, archivers, "Cannot open the input file (FILE_ID.DIZ)", true},
    };
    // One snapshot serves all cases: the list is not refilled between them, so a change made by
    // one would also show in those after it.
    const std::vector<Line> before = LinesOf(Store());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        app.Shots.clear();
        app.Tails.clear();
        context.Archivers = c.Archivers;
        CursorTo(c.Line);
        screen.PushKey(ui::kbEnter);
        Send(app::cmImportDiz);
        EXPECT_EQ(screen.ScriptLeft(), std::string(c.Message).empty() ? 1u : 0u);
        if (*c.Message != '\0') {
            EXPECT_TRUE(app.ShowedWrapped(c.Message)) << c.Message;
        }
        EXPECT_EQ(app.Tails.size(), c.Runs ? 1u : 0u);
        EXPECT_EQ(LinesOf(Store()), before);
        EXPECT_FALSE(window->Modified);
        while (screen.ScriptLeft() > 0)
            screen.NextEvent(0);
    }
}

TEST_F(ArchiveCommandsTest, ImportWithUnzipInsertsTheArchivesFileIdDiz)
{
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    dir.Write("src/FILE_ID.DIZ", "Best game ever\r\n(c) 1994\r\n");
    dir.Write("src/GAME.EXE", "MZ");
    // zip adds to an archive that already exists, so the fixture's T.ZIP has to go first.
    std::filesystem::remove(dir / "files/T.ZIP");
    ASSERT_EQ(std::system(("cd '" + (dir / "src") + "' && zip -q ../files/T.ZIP GAME.EXE FILE_ID.DIZ").c_str()), 0);
    // The options overwrite without asking, drop stored directories, match names regardless of
    // case and keep unzip quiet. A question from unzip would stop the test.
    archivers = {{".ZIP", "unzip -o -j -C -qq %archive %filelist ", " "}};
    const karvo::test::ScopedEnv comspec("COMSPEC", "/bin/sh");
    // Replaces the fake archiver by really running the command line through the interpreter named
    // in COMSPEC.
    app.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    // Creates the extract directory together with a file that the clean-up must leave alone.
    dir.Write("out/KEEP.TXT", "the sysop's");
    const karvo::test::ScopedEnv extractTo("KARVO_EXTRACT", dir / "out");
    CursorTo(1);
    Send(app::cmImportDiz);
    const std::vector<Line> after = LinesOf(Store());
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[4], (Line{Indent + "Best game ever", Cont}));
    EXPECT_EQ(after[5], (Line{Indent + "(c) 1994", Cont}));
    EXPECT_TRUE(window->Modified);
    // Extracted into KARVO_EXTRACT, and the copy removed after the import.
    EXPECT_FALSE(dir.Exists("out/FILE_ID.DIZ"));
    EXPECT_FALSE(dir.Exists("work/FILE_ID.DIZ"));
    // The archive holds GAME.EXE too, but the command asks for FILE_ID.DIZ alone.
    EXPECT_FALSE(dir.Exists("out/GAME.EXE"));
    EXPECT_TRUE(dir.Exists("out/KEEP.TXT"));
    EXPECT_EQ(screen.ScriptLeft(), 0u);
}

// Three entries, three outcomes. A.ZIP has the placeholder text and gets the archive's
// description; OWN.ZIP keeps its own words although its archive has a FILE_ID.DIZ; PLAIN.ZIP has
// neither a description nor a FILE_ID.DIZ. The tally is therefore one imported and one without,
// and OWN.ZIP is not counted.
TEST_F(ArchiveCommandsTest, ImportAllFillsOnlyMissingDescriptionsThroughTheExtractDirectory)
{
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    dir.Write("src/FILE_ID.DIZ", "Alpha tool\r\n");
    dir.Write("src/README.TXT", "text");
    const std::string zip = "cd '" + (dir / "src") + "' && zip -q ../files/";
    ASSERT_EQ(std::system((zip + "A.ZIP FILE_ID.DIZ README.TXT && " + zip + "OWN.ZIP FILE_ID.DIZ && " + zip +
                           "PLAIN.ZIP README.TXT").c_str()),
              0);
    archivers = {{".ZIP", "unzip -o -j -C -qq %archive %filelist ", " "}};
    const karvo::test::ScopedEnv comspec("COMSPEC", "/bin/sh");
    dir.MakeDirectory("out");
    const karvo::test::ScopedEnv extractTo("KARVO_EXTRACT", dir / "out");
    // Rows as the reader lays them out: the name field, date and size, the
    // counter and the description.
    const auto fill = [this] {
        kinds::Fill(Store(), {{"A.ZIP        24/12/26   1k [00] No description available", Entry},
                              {"OWN.ZIP      24/12/26   1k [00] My own words", Entry},
                              {"PLAIN.ZIP    24/12/26   1k [00] ", Entry},
                              {"", kinds::Comment}});
        window->Modified = false;
    };
    // The lambda does not clear the store itself, so the fixture's lines must be removed before
    // each fill.
    Store().Clear();
    fill();

    // The summary is answered by a key typed during the run.
    screen.PushKey(ui::kbEnter);
    const filelist::ImportTally tally = filelist::ImportAllDescriptions(*window);
    EXPECT_EQ(tally, (filelist::ImportTally{.Imported = 1, .WithoutDiz = 1}));
    EXPECT_EQ(screen.ScriptLeft(), 0u);
    // A one-line description takes the placeholder's place in the entry's own row, so the list
    // keeps its four lines.
    EXPECT_EQ(LinesOf(Store()), (std::vector<Line>{{"A.ZIP        24/12/26   1k [00] Alpha tool", Entry},
                                                   {"OWN.ZIP      24/12/26   1k [00] My own words", Entry},
                                                   {"PLAIN.ZIP    24/12/26   1k [00] ", Entry},
                                                   {"", kinds::Comment}}));
    EXPECT_TRUE(window->Modified);
    EXPECT_FALSE(dir.Exists("out/FILE_ID.DIZ"));
    EXPECT_FALSE(dir.Exists("work/FILE_ID.DIZ"));
    EXPECT_FALSE(dir.Exists("out/README.TXT"));

    // An extract directory that is not there is reported once; nothing runs.
    Store().Clear();
    fill();
    std::filesystem::remove_all(dir / "out");
    screen.PushKey(ui::kbEnter);
    // The archives are still there, so A.ZIP could be imported again if the directory were not
    // checked. The tally stays at zero, and a single Enter is enough for the whole run.
    EXPECT_EQ(filelist::ImportAllDescriptions(*window), filelist::ImportTally{});
    EXPECT_TRUE(app.ShowedWrapped("does not exist"));
    EXPECT_FALSE(window->Modified);
    EXPECT_EQ(screen.ScriptLeft(), 0u);
}

}  // namespace
