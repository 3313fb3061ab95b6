#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/ArchiverCommand.h"
#include "archiveview/ArchiveViewWindow.h"
#include "platform/CommandInterpreter.h"
#include "tests/archive/HeaderBuilders.h"
#include "tests/archive/TestSupport.h"
#include "tests/archiveview/ArchiveViewApp.h"
#include "tests/support/TempDir.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"

namespace {

using archive::ArchiverList;
using archive::QuoteForShell;
using archiveview::ArchiveEntryItem;
using archiveview::ArchiveEntryRow;
using namespace archivetest;
using karvo::test::CurrentDirectoryScope;
using karvo::test::ScopedEnv;
using karvo::test::TempDir;

constexpr std::uint16_t May12Of1994 = ((1994 - 1980) << 9) | (5 << 5) | 12;
constexpr std::uint16_t At134506 = (13 << 11) | (45 << 5) | 3;
constexpr std::uint32_t Packed(std::uint16_t date, std::uint16_t time)
{
    return (std::uint32_t{date} << 16) | time;
}

TEST(ArchiveEntryRow, ShowsMarkNameSizeRoundedUpAndDate)
{
    const std::uint32_t may1994 = Packed(May12Of1994, At134506);
    const std::uint32_t jan2005 = Packed(((2005 - 1980) << 9) | (1 << 5) | 2, (3 << 11) | (4 << 5) | 0);
    struct Row {
        ArchiveEntryItem Item;
        std::string Expected;
    };
    const Row rows[] = {
        // marker and name filled to 14, two blanks, size in 4, " Kb  ", date-time
        {{"README.TXT", 2560, may1994, false},
         "  README.TXT  "
         "  "
         "   3"
         " Kb  "
         "94/05/12  13:45:06"},
        {{"README.TXT", 2560, may1994, true},
         "\xFB README.TXT  "
         "  "
         "   3"
         " Kb  "
         "94/05/12  13:45:06"},
        {{"A", 0, jan2005, false},
         "  A           "
         "  "
         "   1"
         " Kb  "
         "05/01/02  03:04:00"},
        {{"B", 1024, jan2005, false},
         "  B           "
         "  "
         "   2"
         " Kb  "
         "05/01/02  03:04:00"},
        {{"LONGFILENAME", 1023, jan2005, true},
         "\xFB LONGFILENAME"
         "  "
         "   1"
         " Kb  "
         "05/01/02  03:04:00"},
        {{"HUGE.BIN", 0xFFFFFFFFu, 0, false},
         "  HUGE.BIN    "
         "  "
         "4194304"
         " Kb  "
         "80/00/00  00:00:00"},
        {{"ODD", 0, 0xFFFFFFFFu, false},
         "  ODD         "
         "  "
         "   1"
         " Kb  "
         "07/15/31  31:63:62"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Item.Name);
        EXPECT_EQ(ArchiveEntryRow(row.Item), row.Expected);
    }
}

// An 80 by 25 screen: the desktop spans rows 1 to 23, so the 51 by 16
// window, centred in it, stands at column 14, row 4 of the screen; its list
// starts at column 17, row 6, and is 45 columns wide.
constexpr int ListX = 17, ListY = 6, ListWidth = 45;

class ArchiveViewTest : public ::testing::Test {
protected:
    ArchiveViewTest() : InDir(Dir.Path())
    {
        WriteFile(Dir.File("T.ZOO"), MakeZooArchive({{"A.TXT", "a", May12Of1994, At134506},
                                                     {"BIG.DAT", std::string(2560, 'b'), May12Of1994, At134506},
                                                     {"C.TXT", "", May12Of1994, At134506}}));
        Path = Dir.File("T.ZOO");
    }

    void Show() { archiveview::ShowArchive(App, App, Archivers, Path, Protected); }
    // The list's row as the first recorded screen showed it.
    std::string ListRow(int row) const { return App.Shots.at(0).at(ListY + row).substr(ListX, ListWidth); }
    std::string Pad(std::string text) const { return text + std::string(ListWidth - text.size(), ' '); }

    TempDir Dir;
    CurrentDirectoryScope InDir;
    std::string Path;
    ui::MemoryScreen Screen{80, 25};
    ArchiveViewApp App{Screen};
    ArchiverList Archivers = {{".ZOO", "x %archive %filelist ", " "}};
    archiveview::ProtectedFileTest Protected = [](const std::string&) { return false; };
};

TEST_F(ArchiveViewTest, ListsEveryStoredFileInACentredWindowTitledWithThePath)
{
    Screen.PushKey(ui::kbEsc);
    Show();
    ASSERT_EQ(App.Shots.size(), 1u);
    const std::vector<std::string>& shown = App.Shots[0];
    EXPECT_NE(shown[4].find(Path), std::string::npos) << shown[4];
    EXPECT_EQ(static_cast<unsigned char>(shown[4][14]), 0xC9);   // the frame's top left corner
    EXPECT_EQ(static_cast<unsigned char>(shown[19][64]), 0xBC);  // and its bottom right one
    EXPECT_EQ(ListRow(0), Pad("  A.TXT       "
                              "  "
                              "   1"
                              " Kb  "
                              "94/05/12  13:45:06"));
    EXPECT_EQ(ListRow(1), Pad("  BIG.DAT     "
                              "  "
                              "   3"
                              " Kb  "
                              "94/05/12  13:45:06"));
    EXPECT_EQ(ListRow(2), Pad("  C.TXT       "
                              "  "
                              "   1"
                              " Kb  "
                              "94/05/12  13:45:06"));
    EXPECT_EQ(ListRow(3), Pad(""));
    EXPECT_NE(shown[17].find("Extract"), std::string::npos);
    EXPECT_NE(shown[17].find("Close"), std::string::npos);
    EXPECT_TRUE(App.Tails.empty());
}

TEST_F(ArchiveViewTest, ExtractRunsTheArchiverOnTheMarkedNamesInListOrder)
{
    // Mark C.TXT with Space, then A.TXT with a double click; BIG.DAT is
    // marked and unmarked again. Extract twice: the marks stay.
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    // The double click also moves the focus to the first row, so the single Down that follows
    // lands on BIG.DAT.
    Screen.PushClick({ListX + 3, ListY}, true);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEsc);
    Show();
    // A.TXT comes first although C.TXT was marked before it: the names follow the list, not the
    // order of marking.
    const std::string expected = "/c x " + QuoteForShell(Path) + " 'A.TXT' 'C.TXT' ";
    EXPECT_EQ(App.Tails, (std::vector<std::string>{expected, expected}));
    // The last shot was taken before Esc was handled, so it shows the marks after both
    // extractions. 0xFB is the check mark of code page 437.
    EXPECT_EQ(App.Shots.back().at(ListY).substr(ListX, 7), "\xFB A.TXT");
    EXPECT_EQ(App.Shots.back().at(ListY + 1).substr(ListX, 9), "  BIG.DAT");
    EXPECT_EQ(App.Shots.back().at(ListY + 2).substr(ListX, 7), "\xFB C.TXT");
}

TEST_F(ArchiveViewTest, ExtractWithNothingMarkedOrAnEmptyArchivePassesAnEmptyList)
{
    WriteFile(Dir.File("EMPTY.ZOO"), MakeZooArchive({}));
    for (const std::string& archive : {Path, Dir.File("EMPTY.ZOO")}) {
        SCOPED_TRACE(archive);
        App.Tails.clear();
        Screen.PushKey(ui::kbAltE);
        Screen.PushKey(ui::kbEsc);
        archiveview::ShowArchive(App, App, Archivers, archive, Protected);
        EXPECT_EQ(App.Tails, (std::vector<std::string>{"/c x " + QuoteForShell(archive) + "  "}));
    }
    EXPECT_EQ(App.Shots.back().at(ListY).substr(ListX + 1, 7), "<empty>");
}

// An archive holding a member the archiver must not be given (a climb out
// of the directory, an absolute path): with nothing marked every other
// member is named, and the hostile ones are refused by name, never left
// to the archiver's own "every member" run.
TEST_F(ArchiveViewTest, ExtractWithNothingMarkedNamesTheMembersWhereOneIsUnsafe)
{
    WriteFile(Dir.File("HOSTILE.ZIP"),
              MakeZip({{"GOOD.TXT", 1, 0, "x"}, {"../UP.TXT", 1, 0, "x"}, {"/etc/ABS.TXT", 1, 0, "x"}}));
    Archivers = {{".ZIP", "x %archive %filelist ", " "}};
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEnter);  // the refusal's box
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, Dir.File("HOSTILE.ZIP"), Protected);
    EXPECT_EQ(App.Tails, (std::vector<std::string>{"/c x " + QuoteForShell(Dir.File("HOSTILE.ZIP")) + " 'GOOD.TXT' "}));
}

TEST_F(ArchiveViewTest, ExtractWithoutAnArchiverSaysSoAndRunsNothing)
{
    struct Case {
        const char* Name;
        ArchiverList Archivers;
        std::vector<std::string> Messages;
    };
    // No name for the list file is free: KARVO.ARC and the nine beside it.
    std::filesystem::create_directory(Dir.Path() / "KARVO.ARC");
    for (int n = 1; n <= 9; ++n)
        std::filesystem::create_directory(Dir.Path() / ("KARVO" + std::to_string(n) + ".ARC"));
    const Case cases[] = {
        {"no definition",
         {{".ZIP", "x %archive ", " "}},
         {"This archive cannot be extracted: KARVO.CTL has no group for its type."}},
        {"list file",
         {{".ZOO", "x %ctlfile ", " "}},
         {"Cannot open KARVO.ARC for output"}},  // the reason alone, no second box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        App.Shots.clear();
        Archivers = c.Archivers;
        Screen.PushKey(ui::kbAltE);
        for (std::size_t i = 0; i < c.Messages.size(); ++i)
            Screen.PushKey(ui::kbEnter);
        Screen.PushKey(ui::kbEsc);
        Show();
        ASSERT_EQ(App.Shots.size(), c.Messages.size() + 2);
        for (std::size_t i = 0; i < c.Messages.size(); ++i)
            EXPECT_TRUE(ShotShows(App.Shots[i + 1], c.Messages[i])) << c.Messages[i];
        EXPECT_TRUE(App.Tails.empty());
        EXPECT_EQ(Screen.ScriptLeft(), 0u);
    }
}

TEST_F(ArchiveViewTest, AFileThatIsNoKnownArchiveIsReported)
{
    WriteFile(Dir.File("TEXT.ZIP"), "hello");
    WriteFile(Dir.File("EMPTY.ARJ"), "");
    std::filesystem::create_directory(Dir.Path() / "DIR.ZIP");
    for (const char* name : {"MISSING.ZIP", "TEXT.ZIP", "EMPTY.ARJ", "DIR.ZIP"}) {
        SCOPED_TRACE(name);
        App.Shots.clear();
        Screen.PushKey(ui::kbEnter);
        archiveview::ShowArchive(App, App, Archivers, name,
                                 Protected);  // in the current directory, so the box holds it whole
        ASSERT_EQ(App.Shots.size(), 1u);
        EXPECT_TRUE(App.ShowedWrapped(std::string("Cannot identify ") + name + " as a known archive."));
        EXPECT_FALSE(App.Showed("Extract"));
    }
}

TEST_F(ArchiveViewTest, RealZipMembersAreExtractedByUnzipIntoTheCurrentDirectory)
{
    if (!HasTool("zip") || !HasTool("unzip"))
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    const std::filesystem::path source = Dir.Path() / "src";
    std::filesystem::create_directories(source / "sub");
    WriteFile((source / "ONE.TXT").string(), "one");
    WriteFile((source / "TWO.TXT").string(), "two");
    WriteFile((source / "sub" / "longfilename.txt").string(), "deep");
    WriteFile((source / "MY FILE.TXT").string(), "blank");
    ASSERT_EQ(
        RunShell("cd '" + source.string() + "' && zip -q ../T.ZIP ONE.TXT TWO.TXT sub/longfilename.txt 'MY FILE.TXT'"),
        0);

    Archivers = {{".ZIP", "unzip -o -j -C %archive %filelist ", " "}};
    App.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    const ScopedEnv comspec("COMSPEC", "/bin/sh");
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, Dir.File("T.ZIP"), Protected);

    // The column is as wide as the longest path.
    EXPECT_TRUE(
        App.Showed("  sub/longfilename.txt"
                   "  "
                   "   1"
                   " Kb"));
    // A stored name cut in the list goes to the archiver whole; a name with
    // a blank stays one name.
    ASSERT_EQ(App.Tails.size(), 1u);
    EXPECT_NE(App.Tails[0].find(" 'TWO.TXT' 'sub/longfilename.txt' 'MY FILE.TXT' "), std::string::npos) << App.Tails[0];
    EXPECT_EQ(ReadFile(Dir.File("TWO.TXT")), "two");
    EXPECT_EQ(ReadFile(Dir.File("longfilename.txt")), "deep");
    EXPECT_EQ(ReadFile(Dir.File("MY FILE.TXT")), "blank");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "ONE.TXT"));
}

}  // namespace

namespace {

// Members named "-d" and "x": Extract hands "x" alone to the archiver, says
// why "-d" was left out, and x lands in the directory that KARVO_EXTRACT
// names, which the window shows under its title.
TEST_F(ArchiveViewTest, UnsafeMembersAreLeftOutAndTheRestGoToTheExtractDirectory)
{
    if (!HasTool("zip") || !HasTool("unzip"))
        GTEST_SKIP() << "zip and unzip are needed (Debian packages zip, unzip)";
    const std::filesystem::path source = Dir.Path() / "src";
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(Dir.Path() / "out");
    WriteFile((source / "-d").string(), "option");
    WriteFile((source / "x").string(), "ex");
    ASSERT_EQ(RunShell("cd '" + source.string() + "' && zip -q ../T.ZIP -- -d x"), 0);

    Archivers = {{".ZIP", "unzip -o -j -C %archive %filelist ", " "}};
    App.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    const ScopedEnv comspec("COMSPEC", "/bin/sh");
    const ScopedEnv extractTo("KARVO_EXTRACT", (Dir.Path() / "out").string());
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEnter);
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, Dir.File("T.ZIP"), Protected);

    EXPECT_EQ(App.Shots.at(0).at(ListY - 1).substr(ListX, ListWidth),
              Pad(archiveview::ExtractDirectoryLine(Dir.File("out/"), ListWidth)));
    EXPECT_TRUE(App.ShowedWrapped("Not extracted: -d. A member name that begins with \"-\""));
    ASSERT_EQ(App.Tails.size(), 1u);
    EXPECT_EQ(App.Tails[0].find("'-d'"), std::string::npos) << App.Tails[0];
    EXPECT_EQ(ReadFile(Dir.File("out/x")), "ex");
    EXPECT_EQ(std::filesystem::directory_iterator(Dir.Path() / "out")->path().filename(), "x");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "x"));
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

// A member whose name, whole or as its last component, is a list's own
// file in the extract directory is refused; the others go, and the sysop is
// asked before files already there are written over (the archivers of
// KARVO.CTL overwrite without asking). With nothing marked the archiver
// writes every member, so every member counts.
TEST_F(ArchiveViewTest, ExtractRefusesAListsOwnFilesAndAsksBeforeWritingOverAFile)
{
    WriteFile(Dir.File("Z.ZIP"), MakeZip({{"sub/FILES.BBS", 1, 0, "x"},
                                          {"README.TXT", 1, 0, "r"},
                                          {"NOTES.TXT", 1, 0, "n"},
                                          {"area/LIST.BBS", 1, 0, "l"}}));
    const std::string zip = Dir.File("Z.ZIP");
    const std::string here = Dir.Path().string() + "/";
    // A list's files here, and one in the subdirectory "area": a member is
    // looked at by its last component and by its whole path.
    Protected = [&here](const std::string& hostPath) {
        return hostPath == here + "FILES.BBS" || hostPath == here + "area/LIST.BBS";
    };
    Archivers = {{".ZIP", "x %filelist ", " "}, {".ZOO", "x %filelist ", " "}};
    const std::string refused =
        "Not extracted: sub/FILES.BBS and area/LIST.BBS. No member is written over the files of a list in " + here +
        " (the list, its backup, recovery copies, its lock and save files).";
    const std::string question = "Extracting writes over files already in " + here;
    struct Case {
        const char* What;
        std::string Archive;
        std::vector<int> Marked;
        std::vector<std::uint16_t> Answers;
        std::vector<std::string> Tails;
        std::string Message;
    };
    const Case cases[] = {
        {"a list's file is left out", zip, {0, 2, 3}, {ui::kbEnter}, {"/c x 'NOTES.TXT' "}, refused},
        {"only a list's file", zip, {0, 3}, {ui::kbEnter}, {}, refused},
        {"nothing marked",
         zip,
         {},
         {ui::kbEnter},
         {},
         "Nothing was extracted: the archive holds sub/FILES.BBS and area/LIST.BBS, which would be written over the "
         "files of a list "
         "in " +
             here + ". Mark the members to extract."},
        {"written over: Yes",
         zip,
         {1, 2},
         {ui::kbAltY},
         {"/c x 'README.TXT' 'NOTES.TXT' "},
         question + ": README.TXT. Write over them?"},
        {"written over: No", zip, {1, 2}, {ui::kbAltN}, {}, question + ": README.TXT. Write over them?"},
        {"written over: Escape", zip, {1}, {ui::kbEsc}, {}, question + ": README.TXT. Write over them?"},
        {"nothing marked, written over", Path, {}, {ui::kbAltN}, {}, question + ": A.TXT and C.TXT. Write over them?"},
    };
    WriteFile(Dir.File("README.TXT"), "the sysop's");
    WriteFile(Dir.File("A.TXT"), "the sysop's");
    WriteFile(Dir.File("C.TXT"), "the sysop's");
    std::filesystem::create_directory(Dir.Path() / "BIG.DAT");  // written into, not over
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App.Shots.clear();
        App.Tails.clear();
        int at = 0;
        for (const int row : c.Marked) {
            for (; at < row; ++at)
                Screen.PushKey(ui::kbDown);
            Screen.PushKey(ui::kbSpace);
        }
        Screen.PushKey(ui::kbAltE);
        for (const std::uint16_t key : c.Answers)
            Screen.PushKey(key);
        Screen.PushKey(ui::kbEsc);
        archiveview::ShowArchive(App, App, Archivers, c.Archive, Protected);
        EXPECT_EQ(App.Tails, c.Tails);
        EXPECT_TRUE(App.ShowedWrapped(c.Message)) << c.Message;
        EXPECT_EQ(Screen.ScriptLeft(), 0u);
    }
}

// arj stores a member named "a<LF>*" without complaint; in KARVO.ARC it
// would be the lines "a" and "*", and "*" asks for every member. Marked
// alone and extracted, it is refused by its visible name and arj is never
// run, so the sysop's file of another member's name stays.
TEST_F(ArchiveViewTest, AMemberNamedWithALineFeedIsRefusedAndNothingRuns)
{
    if (!HasTool("arj"))
        GTEST_SKIP() << "arj is needed (Debian package arj)";
    const std::filesystem::path source = Dir.Path() / "src";
    std::filesystem::create_directories(source);
    WriteFile((source / "a\n*").string(), "evil");
    WriteFile((source / "ONE.TXT").string(), "archived");
    ASSERT_EQ(RunShell("cd '" + source.string() + "' && arj a -y ../EVIL.ARJ 'a\n*' ONE.TXT"), 0);
    WriteFile(Dir.File("ONE.TXT"), "the sysop's");

    Archivers = {{".ARJ", "arj e -y %archive !%ctlfile ", " "}};
    App.OnRunCommand = [](const std::string& tail) { platform::RunCommandInterpreter(tail); };
    const ScopedEnv comspec("COMSPEC", "/bin/sh");
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEnter);
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, Dir.File("EVIL.ARJ"), Protected);

    EXPECT_EQ(App.Shots.at(0).at(ListY).substr(ListX, 5), "  a\n*");
    EXPECT_TRUE(App.ShowedWrapped("Not extracted: a^J*."));
    EXPECT_TRUE(App.Tails.empty());
    EXPECT_EQ(ReadFile(Dir.File("ONE.TXT")), "the sysop's");
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "KARVO.ARC"));
    EXPECT_EQ(Screen.ScriptLeft(), 0u);
}

TEST(ArchiveEntryRow, ShowsTheWholePathCutAtTheLeftWhereItDoesNotFit)
{
    struct Row {
        ArchiveEntryItem Item;
        std::size_t Width;
        std::string Name;  // the name column as the row shows it
    };
    const std::string deep = "subdir/subdir2/deeper/and/deeper/hello.txt";
    const Row rows[] = {
        {{"subdir/subdi", 0, 0, false, "subdir/subdir2/"}, 24, "subdir/subdir2/         "},
        {{"subdir/subdi", 0, 0, false, "subdir/subdir2/hello.txt"}, 24, "subdir/subdir2/hello.txt"},
        {{"subdir/subdi", 0, 0, false, deep}, 24, ".../and/deeper/hello.txt"},
        {{"README.TXT", 0, 0}, 12, "README.TXT  "},
        {{"LONGFILENAME", 0, 0, false, "LONGFILENAME.TXT"}, 12, "...ENAME.TXT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Item.ArchiverName());
        const std::string text = ArchiveEntryRow(row.Item, row.Width);
        EXPECT_EQ(text.substr(2, row.Width), row.Name.substr(0, row.Width));
        EXPECT_EQ(text.substr(2 + row.Width, 8), "     1 K");  // the size column follows the name's
    }
    EXPECT_EQ(archiveview::LeftCut("abcdef", 3), "def");  // no room for the mark
}

// Names the archive declares UTF-8 show each character as its code page
// 437 byte, or "?" where the code page lacks it; other names are shown as
// the bytes they are.
TEST(ShownName, ShowsUtf8NamesAsTheScreenCanShowThem)
{
    struct Row {
        std::string Stored;
        bool Utf8;
        std::string Shown;
    };
    const Row rows[] = {
        {"caf\xC3\xA9/\xC3\xBC.txt", true, "caf\x82/\x81.txt"},  // é ü
        {"caf\x82.txt", false, "caf\x82.txt"},                   // code page 437 as stored
        {"\xE3\x83\x86\xE3\x82\xB9.txt", true, "??.txt"},        // Katakana
        {"\xC3(", true, "?("},                                   // not UTF-8 after all
        {"\xF0\x9F\x98\x80", true, "?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Stored);
        EXPECT_EQ(archiveview::ShownName({"X", 0, 0, false, row.Stored, row.Utf8}), row.Shown);
    }
}

// A name column as wide as the screen allows: paths that tell their rows
// apart, the focused member's whole path under the list, and Extract
// handing the archiver the whole stored name of a path cut in the list.
TEST_F(ArchiveViewTest, ShowsWholePathsAndTheFocusedOneUnderTheList)
{
    const std::string longPath = "a/very/long/path/of/directories/inside/the/archive/down/to/README.TXT";
    WriteFile(
        Dir.File("T.ZIP"),
        MakeZip({{"subdir/subdir2/", 0, 0, ""}, {"subdir/subdir2/hello.txt", 5, 0, "hello"}, {longPath, 1, 0, "x"}}));
    Archivers = {{".ZIP", "x %archive %filelist ", " "}};
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbDown);
    Screen.PushKey(ui::kbSpace);
    Screen.PushKey(ui::kbAltE);
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, Dir.File("T.ZIP"), Protected);
    // The window spans the 80 columns: its list from column 3 to 76, the
    // name column 43 wide from column 5.
    const std::vector<std::string>& first = App.Shots.at(0);
    EXPECT_EQ(static_cast<unsigned char>(first[4][0]), 0xC9);
    auto filled = [](std::string text) { return text + std::string(43 - text.size(), ' '); };
    EXPECT_EQ(first[6].substr(5, 43), filled("subdir/subdir2/"));
    EXPECT_EQ(first[7].substr(5, 43), filled("subdir/subdir2/hello.txt"));
    EXPECT_EQ(first[8].substr(5, 43), "..." + longPath.substr(longPath.size() - 40));
    EXPECT_EQ(first[8].substr(48, 9), "     1 Kb");
    // Under the list, the focused member's path, whole.
    EXPECT_EQ(first[16].substr(3, 16), "subdir/subdir2/ ");
    EXPECT_EQ(App.Shots.at(3)[16].substr(3, longPath.size() + 1), longPath + " ");
    ASSERT_EQ(App.Tails.size(), 1u);
    EXPECT_EQ(App.Tails[0], "/c x " + QuoteForShell(Dir.File("T.ZIP")) + " " + QuoteForShell(longPath) + " ");
}

// A member of 5 GiB takes seven digits of kilobytes: the window widens
// so that its row still ends with the whole time.
TEST_F(ArchiveViewTest, ARowWithALargeSizeKeepsItsTime)
{
    WriteFile(Dir.File("HUGE.ZIP"), MakeZip({{"HUGE.DAT", 5ull << 30, 0, ""}}, "", true));
    Archivers = {{".ZIP", "x %archive %filelist ", " "}};
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, "HUGE.ZIP", Protected);
    EXPECT_TRUE(App.Showed("  HUGE.DAT      5242881 Kb  80/00/00  00:00:00\x1E"));  // then the scroll bar
}

// An archive that libarchive finds damaged part-way says so, and shows
// what was listed before the damage.
TEST_F(ArchiveViewTest, ADamagedRarSaysSoAndShowsWhatWasListed)
{
    const std::string whole = ReadFile(FixturePath("RAR_COMPRESS_NORMAL.RAR"));
    WriteFile(Dir.File("CUT.RAR"), whole.substr(0, whole.size() / 2));
    WriteFile(Dir.File("GARBAGE.RAR"), std::string("Rar!\x1A\x07\x00", 7) + std::string(200, '\x5A'));
    Archivers = {{".RAR", "x %archive %filelist ", " "}};
    struct Row {
        const char* Name;
        const char* Shown;  // in the window after the warning
    };
    for (const Row& row : {Row{"CUT.RAR", "LibarchiveAddingTest.html"}, Row{"GARBAGE.RAR", "<empty>"}}) {
        SCOPED_TRACE(row.Name);
        App.Shots.clear();
        Screen.PushKey(ui::kbEnter);
        Screen.PushKey(ui::kbEsc);
        archiveview::ShowArchive(App, App, Archivers, row.Name, Protected);
        ASSERT_EQ(App.Shots.size(), 2u);
        EXPECT_TRUE(ShotShows(App.Shots[0], std::string("Error reading ") + row.Name +
                                                ". Only the files listed before the error are shown."));
        EXPECT_TRUE(ShotShows(App.Shots[1], row.Shown));
    }
    // Whole, it lists without a word.
    App.Shots.clear();
    WriteFile(Dir.File("WHOLE.RAR"), whole);
    Screen.PushKey(ui::kbEsc);
    archiveview::ShowArchive(App, App, Archivers, "WHOLE.RAR", Protected);
    ASSERT_EQ(App.Shots.size(), 1u);
    EXPECT_TRUE(ShotShows(App.Shots[0], "testemptydir"));
}

TEST(ExtractDirectoryLine, CutsALongDirectoryAtTheLeft)
{
    EXPECT_EQ(archiveview::ExtractDirectoryLine("/srv/in/", 45), "Extract to /srv/in/");
    const std::string line = archiveview::ExtractDirectoryLine("/" + std::string(60, 'a') + "/end/", 45);
    EXPECT_EQ(line.size(), 45u);
    EXPECT_EQ(line.substr(0, 14), "Extract to ...");
    EXPECT_TRUE(line.ends_with("aaa/end/"));
}

}  // namespace
