#include "platform/DosPath.h"

#include <gtest/gtest.h>

#include "platform/DirectoryCache.h"
#include "platform/ExtendedError.h"
#include "tests/platform/TempDir.h"

namespace platform {
namespace {

using tests::ScopedEnv;
using tests::TempDir;

TEST(DosPath, MapsDriveLettersThroughTheEnvironment)
{
    TempDir dir;
    ScopedEnv drive("KARVO_DRIVE_C", (dir.Path() + "/").c_str());
    dir.Write("FILES.BBS", "x");
    struct Case {
        const char* dos;
        std::string host;
    };
    const Case cases[] = {
        {"C:\\FILES.BBS", dir.Path() + "/FILES.BBS"},
        {"c:\\files.bbs", dir.Path() + "/FILES.BBS"},
        {"C:FILES.BBS", dir.Path() + "/FILES.BBS"},
        {"C:", dir.Path()},
        {"C:\\NEW\\ONE.TXT", dir.Path() + "/NEW/ONE.TXT"},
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
        {dir.Path() + "\\FILES\\AREA1\\FOO.ZIP", dir.Path() + "/files/area1/foo.zip"},
        {dir.Path() + "/Files/Area1/Foo.Zip", dir.Path() + "/files/area1/foo.zip"},
        // exact name first; otherwise the first variant in byte order
        {dir.Path() + "/files/area1/Both.txt", dir.Path() + "/files/area1/Both.txt"},
        {dir.Path() + "/files/area1/both.txt", dir.Path() + "/files/area1/BOTH.TXT"},
        // a new name keeps its case; its existing directories get theirs
        {dir.Path() + "/FILES/AREA1/New.Txt", dir.Path() + "/files/area1/New.Txt"},
        {dir.Path() + "/FILES/MISSING/X.TXT", dir.Path() + "/files/MISSING/X.TXT"},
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
    EXPECT_EQ(ToHostPath(dir.Path() + "/FIRST.TXT"), dir.Path() + "/first.txt");
    // Another program adds and removes names; the cache must not hide that.
    dir.Write("second.txt", "2");
    std::filesystem::remove(dir.File("first.txt"));
    EXPECT_EQ(ToHostPath(dir.Path() + "/SECOND.TXT"), dir.Path() + "/second.txt");
    EXPECT_EQ(ToHostPath(dir.Path() + "/FIRST.TXT"), dir.Path() + "/FIRST.TXT");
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
