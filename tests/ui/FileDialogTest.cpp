#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SnapshotProgram.h"
#include "tests/support/TempDir.h"
#include "ui/Commands.h"
#include "ui/FileDialog.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace {

using namespace ui;

constexpr std::uint16_t FileHistory = 1;

// A temporary directory, also named as a DOS path. Its name is long enough
// for the dialog to show only the tail of the path.
struct TempDir : karvo::test::TempDir {
    TempDir() : karvo::test::TempDir("karvo-filedialog-") {}
    // The directory as a DOS path ending with a backslash.
    std::string Dos() const
    {
        // For example, /tmp/dir becomes \tmp\dir\. The closing backslash lets callers append a
        // name or a pattern directly.
        std::string dos = Path().string();
        std::replace(dos.begin(), dos.end(), '/', '\\');
        return dos + "\\";
    }
};

using karvo::test::SnapshotProgram;

// a.txt, b.doc and the directory sub with c.txt in it.
struct Fixture {
    // App is constructed from Screen, and members are built in the order they are declared, so
    // Screen has to stand before App.
    TempDir Dir;
    MemoryScreen Screen{60, 22};
    SnapshotProgram App{Screen};

    Fixture()
    {
        Dir.Write("a.txt", "x");
        Dir.Write("b.doc", "x");
        Dir.MakeDirectory("sub");
        Dir.Write("sub/c.txt", "x");
    }
    // The script must be pushed before this call, which returns when the dialog closes. An empty
    // result means it was cancelled.
    std::optional<std::string> Run()
    {
        return ExecuteFileDialog(App, Dir.Dos() + "*.*", "Select file", "~N~ame", FileHistory);
    }
};

TEST(FileDialog, CombinesTypedNamesWithTheDirectory)
{
    struct Case {
        const char* Dir;
        const char* Name;
        const char* Expected;
    };
    const Case cases[] = {
        {".\\", "A.TXT", ".\\A.TXT"},
        {".\\", "sub\\", ".\\sub\\"},
        {".\\SUB\\", "..\\", ".\\"},
        {".\\SUB\\", "..", ".\\"},
        {".\\", "..\\", "..\\"},
        {"..\\", "..\\x", "..\\..\\x"},
        {"C:\\FILES\\", "..\\", "C:\\"},
        {"C:\\", "..\\..\\A", "C:\\A"},
        {"C:\\FILES\\", "\\TMP\\B.TXT", "\\TMP\\B.TXT"},
        {"C:\\FILES\\", "D:\\X", "D:\\X"},
        {".\\", "/tmp/./y/z.txt", "\\tmp\\y\\z.txt"},
        {"\\A\\", "B\\.\\C\\*.*", "\\A\\B\\C\\*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Dir) + " + " + c.Name);
        EXPECT_EQ(CombineDosPath(c.Dir, c.Name), c.Expected);
    }
}

TEST(FileDialog, ListsFilesThenDirectoriesThenTheWayUp)
{
    Fixture f;
    f.Screen.PushIdle();
    EXPECT_FALSE(f.Run().has_value());  // the script runs dry: cancelled
    // Stops the test here when no screen was saved, because the lines below index into Rows.
    ASSERT_FALSE(f.App.Rows.empty());
    // The list spans columns 3 to 33 of the dialog, which stands at 5,1: two
    // columns of eight rows, divided.
    const std::string firstRow = f.App.Rows[7].substr(8, 31);
    // The text starts at screen column 5 + 3 = 8 and is 33 - 3 + 1 = 31 wide: a 14 character cell,
    // the divider and 16 blanks. Four entries do not fill the eight rows, so the second column
    // stays empty.
    EXPECT_EQ(firstRow, " a.txt        \xB3                ") << firstRow;
    EXPECT_EQ(f.App.Rows[8].substr(8, 15), " b.doc        \xB3");
    EXPECT_EQ(f.App.Rows[9].substr(8, 15), " sub\\         \xB3");
    EXPECT_EQ(f.App.Rows[10].substr(8, 15), " ..\\          \xB3");
    EXPECT_EQ(f.App.Rows[11].substr(8, 15), "              \xB3");
    EXPECT_TRUE(f.App.Shows(" Select file "));
    // Looks for the last 20 characters of the directory only, since the start of the long path is
    // not shown.
    EXPECT_TRUE(f.App.Shows(f.Dir.Dos().substr(f.Dir.Dos().size() - 20) + "*.*"));
}

TEST(FileDialog, GivesThePathOfTheChosenFile)
{
    struct Case {
        const char* Name;
        std::function<void(MemoryScreen&)> Script;
        std::optional<std::string> Expected;  // relative to the directory
    };
    const Case cases[] = {
        {"typed name",
         [](MemoryScreen& s) {
             s.PushText("b.doc");
             s.PushKey(kbEnter);
         },
         "b.doc"},
        {"a name that is not there yet",
         [](MemoryScreen& s) {
             s.PushText("new.txt");
             s.PushKey(kbEnter);
         },
         "new.txt"},
        {"a pasted name",
         [](MemoryScreen& s) {
             s.PushEvent(Event::TextCommand(cmPasteText, "sub\\c.txt\n"));
             s.PushKey(kbEnter);
         },
         "sub\\c.txt"},
        {"escape",
         [](MemoryScreen& s) {
             s.PushText("b.doc");
             s.PushKey(kbEsc);
         },
         std::nullopt},
        {"chosen in the list",
         [](MemoryScreen& s) {
             s.PushKey(kbTab);
             s.PushKey(kbDown);
             s.PushKey(kbEnter);
         },
         "b.doc"},
        {"double click in the list",
         [](MemoryScreen& s) {
             s.PushEvent(Event::MouseAt(EventKind::MouseDown, {10, 8}, button::Left, true));
             s.PushEvent(Event::MouseAt(EventKind::MouseUp, {10, 8}, 0));
         },
         "b.doc"},
        {"into a directory from the list",
         [](MemoryScreen& s) {
             s.PushKey(kbTab);
             s.PushKey(kbDown);
             s.PushKey(kbDown);
             s.PushKey(kbEnter);
             s.PushKey(kbEnter);
         },
         "sub\\c.txt"},
        {"a typed directory, then up again",
         [](MemoryScreen& s) {
             s.PushText("sub");
             s.PushKey(kbEnter);
             s.PushKey(kbAltN);
             s.PushText("..");
             s.PushKey(kbEnter);
             s.PushKey(kbAltN);
             s.PushText("a.txt");
             s.PushKey(kbEnter);
         },
         "a.txt"},
        {"a pattern lists again",
         [](MemoryScreen& s) {
             s.PushText("*.doc");
             s.PushKey(kbEnter);
             s.PushKey(kbEnter);
         },
         "b.doc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        c.Script(f.Screen);
        const std::optional<std::string> got = f.Run();
        if (c.Expected)
            EXPECT_EQ(got, f.Dir.Dos() + *c.Expected);
        else
            EXPECT_EQ(got, std::nullopt);
    }
}

TEST(FileDialog, RefusesAMissingDirectoryAndRemembersTheName)
{
    Fixture f;
    f.Screen.PushText("nodir\\x.txt");
    f.Screen.PushKey(kbEnter);
    // Lets the error box be seen on the screen before the next Enter dismisses it.
    f.Screen.PushIdle();
    f.Screen.PushKey(kbEnter);  // the error box
    // The refusal leaves the file dialog open, so it still has to be cancelled.
    f.Screen.PushKey(kbEsc);
    EXPECT_EQ(f.Run(), std::nullopt);
    EXPECT_TRUE(f.App.Shows("Invalid drive or directory"));

    // The second run uses the same App, whose histories outlast a single dialog. The newest entry
    // comes first and is the name as typed, without the directory.
    f.Screen.PushText("a.txt");
    f.Screen.PushKey(kbEnter);
    EXPECT_EQ(f.Run(), f.Dir.Dos() + "a.txt");
    EXPECT_EQ(f.App.Histories().Entries(FileHistory).front(), "a.txt");
}

TEST(FileDialog, RefusesADeviceOrAFifoAsTheFileToOpen)
{
    const struct {
        const char* Name;
        const char* Words;
    } cases[] = {
        {"pipe", "is a FIFO"},
        {"zero", "is a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        // Opening a FIFO that has no writer would block, so the dialog has to recognise it without
        // opening it for reading.
        ASSERT_EQ(::mkfifo(f.Dir.File("pipe").c_str(), 0600), 0);
        // The name is a symbolic link, so the expected message shows that the dialog judges the
        // target and not the link.
        std::filesystem::create_symlink("/dev/zero", f.Dir.File("zero"));
        f.Screen.PushText(c.Name);
        f.Screen.PushKey(kbEnter);
        f.Screen.PushIdle();
        f.Screen.PushKey(kbEnter);  // the error box
        f.Screen.PushKey(kbEsc);
        EXPECT_EQ(f.Run(), std::nullopt);
        EXPECT_TRUE(f.App.Shows(c.Words));
    }
}

}  // namespace
