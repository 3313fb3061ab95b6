#include "platform/DosPath.h"

#include <gtest/gtest.h>

#include "platform/DirectoryCache.h"
#include "platform/ExtendedError.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

TEST(DosPath, MapsDriveLettersThroughTheEnvironment)
{
    TempDir dir;
    ScopedEnv drive("KARVO_DRIVE_C", (dir.Path().string() + "/").c_str());
    dir.Write("FILES.BBS", "x");
    struct Case {
        const char* dos;
        std::string host;
    };
    const Case cases[] = {
        {"C:\\FILES.BBS", dir.Path().string() + "/FILES.BBS"},
        {"c:\\files.bbs", dir.Path().string() + "/FILES.BBS"},
        {"C:FILES.BBS", dir.Path().string() + "/FILES.BBS"},
        {"C:", dir.Path()},
        {"C:\\NEW\\ONE.TXT", dir.Path().string() + "/NEW/ONE.TXT"},
        {"sub\\name.txt", "sub/name.txt"},
        {".\\files.bbs", "./files.bbs"},
        {"/abs/path", "/abs/path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(ToHostPath(c.dos), c.host);
    }
}

TEST(DosPath, UnmappedDriveFailsWithInvalidDrive)
{
    ScopedEnv drive("KARVO_DRIVE_Q", nullptr);
    SetLastErrorFromErrno(0);
    EXPECT_EQ(ToHostPath("Q:\\FILES.BBS"), std::nullopt);
    EXPECT_EQ(LastExtendedError().Code, 15);
    ScopedEnv empty("KARVO_DRIVE_Q", "");
    EXPECT_EQ(ToHostPath("q:"), std::nullopt);
}

TEST(DosPath, DotDotNeverClimbsAboveTheMappedDirectoryOfADrive)
{
    ScopedEnv drive("KARVO_DRIVE_C", "/srv/bbs/c");
    const struct {
        const char* Dos;
        const char* Host;   // nullptr: refused as an invalid path
    } cases[] = {
        {"C:\\AREA\\..\\FILES.BBS", "/srv/bbs/c/AREA/../FILES.BBS"},
        {"C:\\A\\B\\..\\..\\X", "/srv/bbs/c/A/B/../../X"},
        {"C:\\.\\A\\.\\..\\X", "/srv/bbs/c/./A/./../X"},
        {"C:\\..\\..\\ESCAPE.BBS", nullptr},
        {"C:\\..", nullptr},
        {"C:..\\X", nullptr},
        {"C:\\AREA\\..\\..\\X", nullptr},
        {"C:\\AREA\\.\\..\\.\\..\\X", nullptr},
        {"C:/A/../../X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Dos);
        SetLastDosError(dosError::None);
        const std::optional<std::string> host = MapDosPath(c.Dos);
        if (c.Host == nullptr) {
            EXPECT_EQ(host, std::nullopt);
            EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
        } else {
            EXPECT_EQ(host, std::optional<std::string>(c.Host));
        }
    }
}

TEST(DosPath, PathWithNulIsRefused)
{
    EXPECT_EQ(ToHostPath(std::string_view("a\0b", 3)), std::nullopt);
    EXPECT_EQ(LastExtendedError().Code, 3);
}

TEST(DosPath, ComponentsAreFoundIgnoringCaseButExactNamesWin)
{
    TempDir dir;
    dir.MakeDirectory("files/area1");
    dir.Write("files/area1/foo.zip", "1");
    dir.Write("files/area1/Both.txt", "2");
    dir.Write("files/area1/BOTH.TXT", "3");
    struct Case {
        std::string dos;
        std::string host;
    };
    const Case cases[] = {
        {dir.Path().string() + "\\FILES\\AREA1\\FOO.ZIP", dir.Path().string() + "/files/area1/foo.zip"},
        {dir.Path().string() + "/Files/Area1/Foo.Zip", dir.Path().string() + "/files/area1/foo.zip"},
        // exact name first; otherwise the first variant in byte order
        {dir.Path().string() + "/files/area1/Both.txt", dir.Path().string() + "/files/area1/Both.txt"},
        {dir.Path().string() + "/files/area1/both.txt", dir.Path().string() + "/files/area1/BOTH.TXT"},
        // a new name keeps its case; its existing directories get theirs
        {dir.Path().string() + "/FILES/AREA1/New.Txt", dir.Path().string() + "/files/area1/New.Txt"},
        {dir.Path().string() + "/FILES/MISSING/X.TXT", dir.Path().string() + "/files/MISSING/X.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(ToHostPath(c.dos), c.host);
    }
}

TEST(DosPath, CachedNamesFollowChangesMadeBehindTheLayer)
{
    TempDir dir;
    dir.Write("first.txt", "1");
    EXPECT_EQ(ToHostPath(dir.Path().string() + "/FIRST.TXT"), dir.Path().string() + "/first.txt");
    // Another program adds and removes names; the cache must not hide that.
    dir.Write("second.txt", "2");
    std::filesystem::remove(dir.File("first.txt"));
    EXPECT_EQ(ToHostPath(dir.Path().string() + "/SECOND.TXT"), dir.Path().string() + "/second.txt");
    EXPECT_EQ(ToHostPath(dir.Path().string() + "/FIRST.TXT"), dir.Path().string() + "/FIRST.TXT");
}

TEST(DosPath, PlainFileNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"FOO.ZIP", true}, {".hidden", true}, {"", false},       {".", false},
        {"..", false},     {"a/b", false},    {"..\\x", false},  {"a\\", false},
    };
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsPlainFileName(name), plain);
    }
}

TEST(DosPath, UpperCaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCaseAscii("abc-xyz.Zip \x81\xa4{}"), "ABC-XYZ.ZIP \x81\xa4{}");
}

}  // namespace
}  // namespace platform
