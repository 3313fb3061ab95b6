#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archive/ControlFile.h"
#include "areas/AreaList.h"
#include "commands/Commands.h"
#include "filelist/ArchiveCommands.h"
#include "filelist/FileListView.h"
#include "filelist/FileListWindow.h"
#include "filelist/ImportAllCommand.h"
#include "filelist/ListContext.h"
#include "filelist/WindowNumberSet.h"
#include "lists/StringQueue.h"
#include "platform/CommandInterpreter.h"
#include "tests/archiveview/ArchiveViewApp.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"
#include "ui/Desktop.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

using lists::test::Cont;
using lists::test::Entry;
using lists::test::Line;
using lists::test::LinesOf;
namespace kinds = lists::test;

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
        Dir.Write("files/T.ZIP", ZipOf({"FILE_ID.DIZ", "README.TXT"}));
        Dir.Write("files/TEXT.ZIP", "not an archive");
        Dir.Write("OUT.ZIP", ZipOf({"SECRET.TXT"}));  // what "../OUT.ZIP" would reach
        Areas.Add(areas::FileArea("Uploads", FileDirectory, Dir / "files/FILES.BBS"));
        Window = &App.GetDesktop().Insert(filelist::OpenListWindow(App, Context, App.GetDesktop().GetExtent(), 0));
        FillList();
    }
    void FillList()
    {
        lists::LineStore& store = Window->View().Store();
        store.Clear();
        kinds::Fill(store, {{"Header", kinds::Comment},
                            {"T.ZIP         01/01/94    1k [00] An archive", Entry},
                            {Indent + "first", Cont},
                            {Indent + "second", Cont},
                            {"TEXT.ZIP      01/01/94    1k [00] Text", Entry},
                            {"../OUT.ZIP    01/01/94    1k [00] Outside", Entry},
                            {"", kinds::Comment}});
        Window->View().UpdateRanges();
        Window->SetModified(false);
    }

    void CursorTo(int line) { Window->View().SetCursorRow(line - Window->View().TopLine()); }
    void Send(std::uint16_t command) { ui::Message(Window, ui::EventKind::Broadcast, command, nullptr); }
    lists::LineStore& Store() { return Window->View().Store(); }
    // An archiver that writes `text` as the member it is asked for, run by
    // the shell in the directory the command changes into.
    void ExtractWritesDiz(const std::string& text)
    {
        Archivers = {{".ZIP", "printf " + archive::QuoteForShell(text) + " > %filelist # %archive ", " "}};
        App.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    }

    karvo::test::TempDir Dir;
    const karvo::test::ScopedEnv Comspec{"COMSPEC", "/bin/sh"};
    const std::string FileDirectory = Dir.Path().string() + "\\files\\";
    karvo::test::CurrentDirectoryScope InWork{Dir.MakeDirectory("work")};
    filelist::WindowNumberSet Numbers;
    areas::AreaList Areas;
    lists::StringQueue Clipboard{32000};
    archive::ArchiverList Archivers = {{".ZIP", "x %archive %filelist ", " "}};
    ui::MemoryScreen Screen{80, 25};
    archivetest::ArchiveViewApp App{Screen};
    filelist::ListContext Context{{Numbers, Areas, Clipboard, Archivers}, App};
    filelist::FileListWindow* Window = nullptr;
};

TEST_F(ArchiveCommandsTest, ViewArchiveShowsTheArchiveOfTheEntryTheCurrentLineBelongsTo)
{
    struct Case {
        int Line;
        bool Shows;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{6, false}}) {
        SCOPED_TRACE(c.Line);
        App.Shots.clear();
        CursorTo(c.Line);
        Screen.PushKey(ui::kbEsc);
        Send(commands::cmViewArchive);
        EXPECT_EQ(App.Showed(FileDirectory + "T.ZIP"), c.Shows);
        EXPECT_EQ(App.Showed("  FILE_ID.DIZ      1 Kb"), c.Shows);
        EXPECT_EQ(Screen.ScriptLeft(), c.Shows ? 0u : 1u);
        while (Screen.ScriptLeft() > 0)
            Screen.NextEvent(0);
    }
}

TEST_F(ArchiveCommandsTest, ViewArchiveReportsAnEntryThatIsNoArchiveOrLiesOutside)
{
    for (const int line : {4, 5}) {
        SCOPED_TRACE(line);
        App.Shots.clear();
        CursorTo(line);
        Screen.PushKey(ui::kbEnter);
        Send(commands::cmViewArchive);
        EXPECT_TRUE(App.ShowedWrapped("as a known archive."));
        EXPECT_FALSE(App.Showed("SECRET.TXT"));
    }
}

// Extracting into the directory of lists never writes over one of their
// own files: those of the open window's list and of every configured area's
// list that lies there (a link counts by what it names). The list of an
// area elsewhere protects nothing here.
TEST_F(ArchiveCommandsTest, ExtractNeverWritesOverTheOwnFilesOfAListInTheExtractDirectory)
{
    const std::vector<std::string> members = {"FILES.BBS",    "files.bak", "FILES.BBS.recover2",
                                              "~KV12345.TMP", "OTHER.BBS", "OTHER.BAK",
                                              "LINK.TXT",     "ELSE.BBS",  "README.TXT"};
    Dir.Write("files/T.ZIP", ZipOf(members));
    Dir.Write("files/FILES.BBS", "the list");
    std::filesystem::create_symlink(Dir / "files/FILES.BBS", Dir / "files/LINK.TXT");
    Areas.Add(areas::FileArea("Other", FileDirectory, Dir / "files/OTHER.BBS"));
    Areas.Add(areas::FileArea("Elsewhere", Dir / "else/", Dir / "else/ELSE.BBS"));
    const karvo::test::ScopedEnv extractTo("KARVO_EXTRACT", Dir / "files");
    CursorTo(1);
    for (std::size_t i = 0; i < members.size(); ++i) {
        Screen.PushKey(ui::kbSpace);
        Screen.PushKey(ui::kbDown);
    }
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEnter);
    Screen.PushKey(ui::kbEsc);
    Send(commands::cmViewArchive);
    EXPECT_TRUE(
        App.ShowedWrapped("Not extracted: FILES.BBS, files.bak, FILES.BBS.recover2, ~KV12345.TMP, OTHER.BBS, "
                          "OTHER.BAK and LINK.TXT. No member is written over the files of a list in " +
                          Dir / "files/"));
    ASSERT_EQ(App.Tails.size(), 1u);
    EXPECT_TRUE(App.Tails[0].ends_with(" 'ELSE.BBS' 'README.TXT' ")) << App.Tails[0];
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

TEST_F(ArchiveCommandsTest, ViewAndImportOnAnEmptyListDoNothing)
{
    Store().Clear();
    Window->View().UpdateRanges();
    Screen.PushKey(ui::kbEsc);
    filelist::ViewArchive(*Window);
    filelist::ImportDiz(*Window);
    EXPECT_EQ(Screen.ScriptLeft(), 1u);
    EXPECT_TRUE(App.Tails.empty());
}

TEST_F(ArchiveCommandsTest, ImportInsertsTheDescriptionWhereTheCurrentLineSays)
{
    struct Case {
        int Current;
        std::vector<Line> Expected;  // lines 1 to 5 afterwards
    };
    const std::vector<Case> cases = {
        {1,
         {{"T.ZIP         01/01/94    1k [00] An archive", Entry},
          {Indent + "first", Cont},
          {Indent + "second", Cont},
          {Indent + "NEW ONE", Cont},
          {Indent + "new two", Cont}}},
        {3,
         {{"T.ZIP         01/01/94    1k [00] An archive", Entry},
          {Indent + "first", Cont},
          {Indent + "NEW ONE", Cont},
          {Indent + "new two", Cont},
          {Indent + "second", Cont}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Current);
        FillList();
        App.Tails.clear();
        Dir.Write("work/FILE_ID.DIZ", "the sysop's own");
        ExtractWritesDiz("NEW ONE\r\nnew two\r\n");
        CursorTo(c.Current);
        Send(commands::cmImportDiz);  // no question: the extracted copy is removed
        // Extracted in a directory of its own inside the extract directory
        // (here the current one), which goes afterwards.
        ASSERT_EQ(App.Tails.size(), 1u);
        EXPECT_EQ(App.Tails[0].rfind("/c cd '" + (Dir / "work/.karvo-import-"), 0), 0u) << App.Tails[0];
        EXPECT_TRUE(App.Tails[0].ends_with(" > 'FILE_ID.DIZ' # '" + (Dir / "files/T.ZIP") + "' ")) << App.Tails[0];
        const std::vector<Line> after = LinesOf(Store());
        ASSERT_EQ(after.size(), 9u);
        EXPECT_EQ(std::vector<Line>(after.begin() + 1, after.begin() + 6), c.Expected);
        EXPECT_TRUE(Window->IsModified());
        EXPECT_EQ(Dir.Read("work/FILE_ID.DIZ"), "the sysop's own");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "work"), {}), 1);
        EXPECT_EQ(Screen.ScriptLeft(), 0u);
    }
}

TEST_F(ArchiveCommandsTest, ImportChangesNothingWhenThereIsNoDescriptionToImport)
{
    struct Case {
        const char* Name;
        int Line;
        archive::ArchiverList Archivers;
        const char* Message;  // "" for none
        bool Runs;
    };
    const Case cases[] = {
        {"comment", 0, Archivers, "", false},
        {"no archive", 4, Archivers, "TEXT.ZIP as a known archive.", false},
        {"outside the directory", 5, Archivers, "OUT.ZIP as a known archive.", false},
        {"no archiver", 2, {{".ARJ", "x ", " "}}, "cannot be extracted: KARVO.CTL has no group for its type", false},
        {"an archiver that leaves no FILE_ID.DIZ", 1, Archivers, "was not imported: the archiver did not extract it.",
         true},
    };
    const std::vector<Line> before = LinesOf(Store());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        App.Shots.clear();
        App.Tails.clear();
        Context.Archivers = c.Archivers;
        CursorTo(c.Line);
        Screen.PushKey(ui::kbEnter);
        Send(commands::cmImportDiz);
        EXPECT_EQ(Screen.ScriptLeft(), std::string(c.Message).empty() ? 1u : 0u);
        if (*c.Message != '\0') {
            EXPECT_TRUE(App.ShowedWrapped(c.Message)) << c.Message;
        }
        EXPECT_EQ(App.Tails.size(), c.Runs ? 1u : 0u);
        EXPECT_EQ(LinesOf(Store()), before);
        EXPECT_FALSE(Window->IsModified());
        while (Screen.ScriptLeft() > 0)
            Screen.NextEvent(0);
    }
}

// Alt-G's tally names the archives it counts, in the order of the list.
TEST(ImportSummary, NamesTheArchivesItCounts)
{
    const auto tally = [](int imported, std::size_t without, std::size_t unreadable, bool cancelled) {
        filelist::ImportTally t;
        t.Imported = imported;
        for (std::size_t i = 0; i < without; ++i)
            t.WithoutDiz.Add("W" + std::to_string(i + 1) + ".ZIP");
        for (std::size_t i = 0; i < unreadable; ++i)
            t.Unreadable.Add("U" + std::to_string(i + 1) + ".ARJ");
        t.Cancelled = cancelled;
        return t;
    };
    struct Case {
        filelist::ImportTally Tally;
        const char* Expected;
    };
    const Case cases[] = {
        {tally(0, 0, 0, false), "No descriptions imported."},
        {tally(1, 0, 0, false), "1 description imported."},
        {tally(12, 1, 0, false), "12 descriptions imported; 1 archive without FILE_ID.DIZ or DESC.SDI: W1.ZIP."},
        {tally(2, 3, 1, false),
         "2 descriptions imported; 3 archives without FILE_ID.DIZ or DESC.SDI: W1.ZIP, W2.ZIP and W3.ZIP; 1 could "
         "not be read: U1.ARJ."},
        {tally(0, 0, 17, true),
         "No descriptions imported; 17 could not be read: U1.ARJ, U2.ARJ, U3.ARJ, U4.ARJ, U5.ARJ and 12 more; "
         "stopped by Escape."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(filelist::ImportSummary(c.Tally), c.Expected);
    }
}

TEST_F(ArchiveCommandsTest, ImportWithUnzipInsertsTheArchivesFileIdDiz)
{
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    Dir.Write("src/FILE_ID.DIZ", "Best game ever\r\n(c) 1994\r\n");
    Dir.Write("src/GAME.EXE", "MZ");
    std::filesystem::remove(Dir / "files/T.ZIP");
    ASSERT_EQ(std::system(("cd '" + (Dir / "src") + "' && zip -q ../files/T.ZIP GAME.EXE FILE_ID.DIZ").c_str()), 0);
    Archivers = {{".ZIP", "unzip -o -j -C -qq %archive %filelist ", " "}};
    App.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    Dir.Write("out/KEEP.TXT", "the sysop's");
    Dir.Write("out/file_id.diz", "the sysop's description");
    const karvo::test::ScopedEnv extractTo("KARVO_EXTRACT", Dir / "out");
    CursorTo(1);
    Send(commands::cmImportDiz);
    const std::vector<Line> after = LinesOf(Store());
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[4], (Line{Indent + "Best game ever", Cont}));
    EXPECT_EQ(after[5], (Line{Indent + "(c) 1994", Cont}));
    EXPECT_TRUE(Window->IsModified());
    // Extracted inside KARVO_EXTRACT in a directory that went after the
    // import; the sysop's files there are as they were.
    EXPECT_EQ(Dir.Read("out/file_id.diz"), "the sysop's description");
    EXPECT_EQ(Dir.Read("out/KEEP.TXT"), "the sysop's");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "out"), {}), 2);
    EXPECT_FALSE(Dir.Exists("work/FILE_ID.DIZ"));
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

// Where the program can decompress the member itself, Alt-I and Alt-G need
// no archiver: nothing runs, no file is written.
TEST_F(ArchiveCommandsTest, ImportsReadTheDescriptionInProcessWithoutAnArchiver)
{
    if (std::system("command -v zip >/dev/null") != 0)
        GTEST_SKIP() << "zip is needed (Debian package zip)";
    Dir.Write("src/FILE_ID.DIZ", "Best game ever\r\n(c) 1994\r\n");
    std::filesystem::remove(Dir / "files/T.ZIP");
    ASSERT_EQ(std::system(("cd '" + (Dir / "src") + "' && zip -q -9 ../files/T.ZIP FILE_ID.DIZ").c_str()), 0);
    Context.Archivers = {};
    // Alt-I on an entry with a description of its own: the lines go below it.
    CursorTo(1);
    Send(commands::cmImportDiz);
    std::vector<Line> after = LinesOf(Store());
    ASSERT_EQ(after.size(), 9u);
    EXPECT_EQ(after[4], (Line{Indent + "Best game ever", Cont}));
    EXPECT_EQ(after[5], (Line{Indent + "(c) 1994", Cont}));
    // Alt-G on an entry without one: the description takes its place.
    Store().Clear();
    kinds::Fill(Store(), {{"T.ZIP        24/12/26   1k [00] No description available", Entry}, {"", kinds::Comment}});
    Screen.PushKey(ui::kbEnter);  // the summary
    EXPECT_EQ(filelist::ImportAllDescriptions(*Window), (filelist::ImportTally{.Imported = 1}));
    EXPECT_EQ(LinesOf(Store()), (std::vector<Line>{{"T.ZIP        24/12/26   1k [00] Best game ever", Entry},
                                                   {Indent + "(c) 1994", Cont},
                                                   {"", kinds::Comment}}));
    EXPECT_TRUE(App.Tails.empty()) << "no archiver ran";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "work"), {}), 0);
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

TEST_F(ArchiveCommandsTest, ImportAllFillsOnlyMissingDescriptionsThroughTheExtractDirectory)
{
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    Dir.Write("src/FILE_ID.DIZ", "Alpha tool\r\n");
    Dir.Write("src/README.TXT", "text");
    const std::string zip = "cd '" + (Dir / "src") + "' && zip -q ../files/";
    ASSERT_EQ(std::system((zip + "A.ZIP FILE_ID.DIZ README.TXT && " + zip + "OWN.ZIP FILE_ID.DIZ && " + zip +
                           "PLAIN.ZIP README.TXT")
                              .c_str()),
              0);
    Archivers = {{".ZIP", "unzip -o -j -C -qq %archive %filelist ", " "}};
    Dir.Write("out/FILE_ID.DIZ", "the sysop's description");
    const karvo::test::ScopedEnv extractTo("KARVO_EXTRACT", Dir / "out");
    // Rows as the reader lays them out: the name field, date and size, the
    // counter and the description.
    const auto fill = [this] {
        kinds::Fill(Store(), {{"A.ZIP        24/12/26   1k [00] No description available", Entry},
                              {"OWN.ZIP      24/12/26   1k [00] My own words", Entry},
                              {"PLAIN.ZIP    24/12/26   1k [00] ", Entry},
                              {"", kinds::Comment}});
        Window->SetModified(false);
    };
    Store().Clear();
    fill();

    // The summary is answered by a key typed during the run.
    Screen.PushKey(ui::kbEnter);
    const filelist::ImportTally tally = filelist::ImportAllDescriptions(*Window);
    EXPECT_EQ(tally.Imported, 1);
    EXPECT_EQ(tally.WithoutDiz.Names(), "PLAIN.ZIP");
    EXPECT_TRUE(tally.Unreadable.Empty());
    EXPECT_EQ(filelist::ImportSummary(tally),
              "1 description imported; 1 archive without FILE_ID.DIZ or DESC.SDI: PLAIN.ZIP.");
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
    EXPECT_EQ(LinesOf(Store()), (std::vector<Line>{{"A.ZIP        24/12/26   1k [00] Alpha tool", Entry},
                                                   {"OWN.ZIP      24/12/26   1k [00] My own words", Entry},
                                                   {"PLAIN.ZIP    24/12/26   1k [00] ", Entry},
                                                   {"", kinds::Comment}}));
    EXPECT_TRUE(Window->IsModified());
    EXPECT_EQ(Dir.Read("out/FILE_ID.DIZ"), "the sysop's description");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir / "out"), {}), 1);
    EXPECT_FALSE(Dir.Exists("work/FILE_ID.DIZ"));

    // An extract directory that is not there is reported once; nothing runs.
    Store().Clear();
    fill();
    std::filesystem::remove_all(Dir / "out");
    Screen.PushKey(ui::kbEnter);
    EXPECT_EQ(filelist::ImportAllDescriptions(*Window), filelist::ImportTally{});
    EXPECT_TRUE(App.ShowedWrapped("does not exist"));
    EXPECT_FALSE(Window->IsModified());
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

}  // namespace
