#include "platform/FileSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <vector>

#include "platform/DosPattern.h"
#include "platform/DosTime.h"
#include "platform/ExtendedError.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

// Runs one search to its end. Found is read only after a successful First or Next, and a failing
// First gives an empty list, with the reason left in the last DOS error.
std::vector<std::string> NamesFound(const std::string& pattern, std::uint8_t mask)
{
    std::vector<std::string> names;
    FileSearch search;
    for (bool more = search.First(pattern, mask); more; more = search.Next())
        names.push_back(search.Found().Name);
    return names;
}

TEST(DosPattern, MatchesLikeDos)
{
    struct Case {
        const char* Pattern;
        const char* Name;
        bool Matches;
    };
    const Case cases[] = {
        {"*.*", "README", true},
        {"*.*", "foo.zip", true},
        {"*", "a.b.c", true},
        {"*.ZIP", "foo.zip", true},
        {"*.ZIP", "foo.arj", false},
        {"*.ZIP", "a.b.zip", true},
        {"F?O.*", "FOO.TXT", true},
        {"F?O.*", "FO.TXT", false},
        {"FILE????.TXT", "FILE.TXT", true},
        {"FILE?.TXT", "FILE12.TXT", false},
        {"README.*", "readme", true},
        {"*.", "README", true},
        {"A*B", "AxxB", true},
        {"A*B", "AxxC", false},
        {"", "x", false},
        {"\x81*", "\x81x", true},
        {"\x81*", "\xA1x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Pattern) + " vs " + c.Name);
        EXPECT_EQ(MatchesDosPattern(c.Pattern, c.Name), c.Matches);
    }
}

TEST(FileSearch, MaskSelectsHiddenFilesAndDirectories)
{
    TempDir dir;
    dir.Write("b.zip", "12345");
    dir.Write("A.TXT", "");
    dir.Write(".hidden", "");
    dir.MakeDirectory("sub");
    dir.MakeDirectory(".hdir");
    const std::string all = dir.Path().string() + "\\*.*";
    struct Case {
        std::uint8_t Mask;
        std::vector<std::string> Names;
    };
    // Plain files come back whatever the mask, even 0, while hidden entries and directories have
    // to be asked for. The directory .hdir is both, so it shows up under AnyFile but under neither
    // Hidden nor Directory alone. Names are expected in byte order: the dot sorts before A, and A
    // before b.
    const Case cases[] = {
        {attr::Archive, {"A.TXT", "b.zip"}},
        {0, {"A.TXT", "b.zip"}},
        {attr::Hidden, {".hidden", "A.TXT", "b.zip"}},
        {attr::Directory, {"A.TXT", "b.zip", "sub"}},
        {attr::AnyFile, {".hdir", ".hidden", "A.TXT", "b.zip", "sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mask));
        EXPECT_EQ(NamesFound(all, c.Mask), c.Names);
    }
}

TEST(FileSearch, ReportsAttributesSizeAndTime)
{
    TempDir dir;
    const std::string file = dir.Write("ro.zip", "12345");
    ::chmod(file.c_str(), 0444);
    // Access and modification time are both set to the same known second, so the packed time below
    // can be computed from 1000000000.
    const struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(file.c_str(), times);
    dir.MakeDirectory("sub");

    FileSearch search;
    ASSERT_TRUE(search.First(dir.Path().string() + "/RO.ZIP", attr::Archive));
    // Mode 0444 has no write bits, which gives ReadOnly beside Archive, and the size is the 5
    // bytes written. The name is the one on disk, ro.zip, not the RO.ZIP asked for.
    EXPECT_EQ(search.Found(), (SearchRec{attr::ReadOnly | attr::Archive, PackedTimeOf(1000000000), 5, "ro.zip"}));
    // First may be called again on the same object; it starts a new search.
    ASSERT_TRUE(search.First(dir.Path().string() + "/SUB", attr::Directory));
    EXPECT_EQ(search.Found().Attr, attr::Directory);
    EXPECT_EQ(search.Found().Name, "sub");
}

TEST(FileSearch, SingleNameLookupIgnoresCaseAndRespectsTheMask)
{
    TempDir dir;
    dir.Write("foo.zip", "x");
    dir.MakeDirectory("sub");
    EXPECT_EQ(NamesFound(dir.Path().string() + "\\FOO.ZIP", attr::Archive), std::vector<std::string>{"foo.zip"});
    // The directory exists, but a mask without Directory hides it, and the caller sees the same
    // FileNotFound as for an absent name.
    EXPECT_TRUE(NamesFound(dir.Path().string() + "\\SUB", attr::Archive).empty());
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
    // The parent entry is not reported even under the widest mask.
    EXPECT_TRUE(NamesFound(dir.Path().string() + "\\..", attr::AnyFile).empty());
}

TEST(FileSearch, FailuresCarryDosCodes)
{
    TempDir dir;
    dir.Write("a.txt", "");
    FileSearch search;
    EXPECT_FALSE(search.First(dir.Path().string() + "/nothing.*", attr::Archive));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
    EXPECT_FALSE(search.First(dir.Path().string() + "/missing.txt", attr::Archive));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
    // When the directory itself is missing the code is PathNotFound, with or without wildcards; a
    // missing name in an existing directory gives FileNotFound.
    EXPECT_FALSE(search.First(dir.Path().string() + "/nodir/*.*", attr::Archive));
    EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
    EXPECT_FALSE(search.First(dir.Path().string() + "/nodir/x.txt", attr::Archive));
    EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
    ASSERT_TRUE(search.First(dir.Path().string() + "/*.*", attr::Archive));
    // a.txt is the only entry, so the first Next already runs off the end.
    EXPECT_FALSE(search.Next());
    EXPECT_EQ(LastExtendedError().Code, dosError::NoMoreFiles);
    ScopedEnv drive("KARVO_DRIVE_R", nullptr);
    EXPECT_FALSE(search.First("R:\\*.*", attr::Archive));
    EXPECT_EQ(LastExtendedError().Code, dosError::InvalidDrive);
}

TEST(FileSearch, SkipsFilesThatVanishAfterFirst)
{
    TempDir dir;
    dir.Write("a", "");
    dir.Write("b", "");
    dir.Write("c", "");
    FileSearch search;
    ASSERT_TRUE(search.First(dir.Path().string() + "/*", attr::Archive));
    EXPECT_EQ(search.Found().Name, "a");
    // b goes away between the two calls, so Next has to pass over it and deliver c rather than
    // return a name that is gone or stop early.
    std::filesystem::remove(dir.File("b"));
    ASSERT_TRUE(search.Next());
    EXPECT_EQ(search.Found().Name, "c");
    EXPECT_FALSE(search.Next());
}

TEST(FileSearch, SkipsEntriesThatAreNeitherFilesNorDirectories)
{
    TempDir dir;
    dir.Write("plain", "");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
    // AnyFile rules nothing out by attribute, so the FIFO and the link to a missing target are
    // left out for their kind alone.
    EXPECT_EQ(NamesFound(dir.Path().string() + "/*.*", attr::AnyFile), std::vector<std::string>{"plain"});
}

TEST(FileSearch, DriveRelativePatterns)
{
    TempDir dir;
    dir.MakeDirectory("area");
    dir.Write("area/one.arj", "");
    ScopedEnv drive("KARVO_DRIVE_D", dir.Path().c_str());
    EXPECT_EQ(NamesFound("D:\\AREA\\*.ARJ", attr::Archive), std::vector<std::string>{"one.arj"});
    // The drive letter, the directory and the file name are each matched without regard to case.
    EXPECT_EQ(NamesFound("d:\\Area\\One.Arj", attr::Archive), std::vector<std::string>{"one.arj"});
}

}  // namespace
}  // namespace platform
