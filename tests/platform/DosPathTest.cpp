#include "platform/DosPath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/AsciiText.h"
#include "platform/DirectoryCache.h"
#include "platform/DirectoryNames.h"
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
        const char* Dos;
        std::string Host;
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
        SCOPED_TRACE(c.Dos);
        EXPECT_EQ(ToHostPath(c.Dos), c.Host);
    }
}

// A directory gets the separator of its own form, so that a name joined
// to it never makes a path of both forms.
TEST(DosPath, ADirectoryEndsWithTheSeparatorOfItsForm)
{
    struct Case {
        const char* Directory;
        char Otherwise;
        const char* Expected;
    };
    const Case cases[] = {
        {"C:\\FILES\\UTILS", '\\', "C:\\FILES\\UTILS\\"},
        {"C:\\FILES\\", '/', "C:\\FILES\\"},
        {"C:", '/', "C:\\"},
        {"/srv/bbs/area", '\\', "/srv/bbs/area/"},
        {"/srv/bbs/area/", '\\', "/srv/bbs/area/"},
        {"extract", '/', "extract/"},
        {"FILES", '\\', "FILES\\"},
        {".", '\\', ".\\"},
        {"", '/', "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directory);
        EXPECT_EQ(WithClosingSeparator(c.Directory, c.Otherwise), c.Expected);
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
        const char* Host;  // nullptr: refused as an invalid path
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
        std::string Dos;
        std::string Host;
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
        SCOPED_TRACE(c.Dos);
        EXPECT_EQ(ToHostPath(c.Dos), c.Host);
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

TEST(DirectoryCache, ChangesTheProgramMakesUpdateTheNamesItKnows)
{
    TempDir dir;
    dir.Write("Both.txt", "1");
    dir.Write("BOTH.TXT", "2");
    dir.Write("only.txt", "3");
    const std::string d = dir.Path().string();
    DirectoryCache cache;
    const auto variant = [&](const char* name) {
        struct stat info = {};
        EXPECT_EQ(::stat(d.c_str(), &info), 0);
        return cache.FindCaseVariant(d, info, name);
    };
    EXPECT_EQ(variant("ONLY.TXT"), "only.txt");

    dir.Write("New.Txt", "4");
    cache.NoteChange(d, "New.Txt");
    EXPECT_EQ(variant("NEW.TXT"), "New.Txt");
    std::filesystem::remove(dir.File("only.txt"));
    cache.NoteChange(d, "only.txt");
    EXPECT_EQ(variant("ONLY.TXT"), std::nullopt);
    // Of two names alike, the other one stands in once the first is gone.
    EXPECT_EQ(variant("both.txt"), "BOTH.TXT");
    std::filesystem::remove(dir.File("BOTH.TXT"));
    cache.NoteChange(d, "BOTH.TXT");
    EXPECT_EQ(variant("both.txt"), "Both.txt");
    dir.Write("BOTH.txt", "5");
    cache.NoteChange(d, "BOTH.txt");
    EXPECT_EQ(variant("both.txt"), "BOTH.txt");
}

// A read of a directory's names made for another purpose leaves them in
// the cache: names are then found, and found absent, without another read.
// The test makes files behind the cache's back and puts the directory's
// time back, so that only answers from what the read left miss them.
TEST(DirectoryCache, NamesOfAReadAnswerWithoutAnotherRead)
{
    TempDir dir;
    dir.Write("Listed.zip", "1");
    dir.Write("Erased.zip", "2");
    const std::string d = dir.Path().string();
    struct stat read = {};
    ASSERT_EQ(::stat(d.c_str(), &read), 0);
    DirectoryCache cache;
    DirectoryNameIndex names;
    names.Add("Listed.zip");
    names.Add("Erased.zip");
    cache.NoteRead(d, read, std::move(names));
    const auto behindTheBack = [&](const char* name) {
        struct stat before = {};
        ASSERT_EQ(::stat(d.c_str(), &before), 0);
        dir.Write(name, "x");
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, d.c_str(), times, 0), 0);
    };
    const auto variant = [&](const char* name) {
        struct stat info = {};
        EXPECT_EQ(::stat(d.c_str(), &info), 0);
        return cache.FindCaseVariant(d, info, name);
    };
    behindTheBack("Unseen.zip");
    behindTheBack("LISTED.ZIP");  // first in byte order, were the names read again
    EXPECT_EQ(variant("UNSEEN.ZIP"), std::nullopt);
    EXPECT_EQ(variant("listed.ZIP"), "Listed.zip");
    // The program's own changes update the names it knows.
    std::filesystem::remove(dir.File("Erased.zip"));
    cache.NoteChange(d, "Erased.zip");
    EXPECT_EQ(variant("ERASED.ZIP"), std::nullopt);
    dir.Write("ERASED.Zip", "3");
    cache.NoteChange(d, "ERASED.Zip");
    EXPECT_EQ(variant("erased.zip"), "ERASED.Zip");
    // Once the directory changes behind its back, the names are read again.
    dir.Write("later.zip", "4");
    EXPECT_EQ(variant("LATER.ZIP"), "later.zip");
    EXPECT_EQ(variant("UNSEEN.ZIP"), "Unseen.zip");
    EXPECT_EQ(variant("listed.ZIP"), "LISTED.ZIP");
}

TEST(DirectoryNames, ALargeDirectoryIsWorkedOnBesideItsRead)
{
    // Both ways of working on the names: on the reading thread for a
    // smaller directory, beside the read for a large one.
    for (const std::int64_t size : {std::int64_t{16 * 1024}, LargeReadSize}) {
        SCOPED_TRACE(size);
        TempDir dir;
        std::vector<std::string> made;
        for (struct stat info = {};
             ::stat(dir.Path().c_str(), &info) == 0 && (info.st_size < size || made.size() < 4000);)
            for (const std::size_t end = made.size() + 500; made.size() < end;) {
                made.push_back("N" + std::to_string(made.size()) + ".ZIP");
                std::ofstream(dir / made.back());
            }
        std::sort(made.begin(), made.end());
        const std::string dos = dir.FileDirectory();
        // Every name once, each with its hash, after `prepare`.
        bool prepared = false;
        std::vector<std::string> seen;
        const auto host = ReadDirectoryNamesBeside(
            dos, [&] { prepared = seen.empty(); },
            [&](std::string_view name, NameKind kind, std::uint32_t hash) {
                EXPECT_EQ(kind, NameKind::Regular);
                EXPECT_EQ(hash, FoldedNameHash(name));
                seen.emplace_back(name);
            },
            {});
        ASSERT_TRUE(host);
        EXPECT_TRUE(prepared);
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, made);
        // Stopped by its progress: nullopt, and no name after the stop.
        std::size_t visited = 0;
        EXPECT_FALSE(ReadDirectoryNamesBeside(
            dos, {}, [&](std::string_view, NameKind, std::uint32_t) { ++visited; },
            [](std::size_t found) { return found < 1000; }));
        EXPECT_EQ(visited, 999u);
        // A failure of the work part-way reaches the caller, once the read
        // has stopped; the next read is whole.
        visited = 0;
        EXPECT_THROW(ReadDirectoryNamesBeside(dos, {},
                                              [&](std::string_view, NameKind, std::uint32_t) {
                                                  if (++visited == 3000)
                                                      throw std::runtime_error("no room");
                                              },
                                              {}),
                     std::runtime_error);
        EXPECT_EQ(visited, 3000u);
        visited = 0;
        EXPECT_TRUE(ReadDirectoryNames(dos, [&](std::string_view, NameKind, std::uint32_t) { ++visited; }));
        EXPECT_EQ(visited, made.size());
    }
}

TEST(DirectoryNameIndex, NamesShareAHashWhenTheyDifferInAsciiCaseOnly)
{
    // Every byte at every place of a name of two words and a part: its
    // upper-case form hashes alike, the byte 0x20 away (a letter's other
    // case, or a sign such as "`" beside "@") only where both are letters.
    for (std::size_t at = 0; at < 19; ++at) {
        for (int byte = 1; byte < 256; ++byte) {
            std::string name = "file0123.zip-long.x";
            name[at] = static_cast<char>(byte);
            std::string upper = name, other = name;
            upper[at] = UpperAscii(name[at]);
            other[at] = static_cast<char>(byte ^ 0x20);
            ASSERT_EQ(FoldedNameHash(name), FoldedNameHash(upper)) << at << " " << byte;
            const bool letters = SameIgnoringAsciiCase(name, other);
            ASSERT_EQ(FoldedNameHash(name) == FoldedNameHash(other), letters) << at << " " << byte;
        }
    }
    EXPECT_NE(FoldedNameHash("A"), FoldedNameHash(std::string_view("A\0", 2)));
}

TEST(DirectoryNameIndex, FindsEveryNameWithoutRegardToCase)
{
    DirectoryNameIndex index;
    for (int i = 0; i < 3000; ++i)
        index.Add("file" + std::to_string(i) + ".zip");
    index.Add("Both.txt");
    index.Add("BOTH.TXT");
    EXPECT_EQ(index.Size(), 3002u);
    for (int i = 0; i < 3000; i += 7)
        EXPECT_EQ(index.Find("FILE" + std::to_string(i) + ".ZIP"), "file" + std::to_string(i) + ".zip");
    EXPECT_EQ(index.Find("file3000.zip"), std::nullopt);
    EXPECT_EQ(index.Find("both.txt"), "BOTH.TXT");
    index.Erase("BOTH.TXT");
    EXPECT_EQ(index.Find("both.txt"), "Both.txt");
    index.Insert("both.TXT");
    index.Insert("both.TXT");
    EXPECT_EQ(index.Size(), 3002u);
    EXPECT_EQ(index.Find("BOTH.txt"), "Both.txt");
    // Names made and taken away after the read, enough to grow the table.
    for (int i = 0; i < 200; ++i)
        index.Insert("New" + std::to_string(i) + ".zip");
    for (int i = 0; i < 200; i += 2)
        index.Erase("New" + std::to_string(i) + ".zip");
    index.Erase("file7.zip");
    index.Erase("FILE8.ZIP");  // not the name on disk: nothing goes
    EXPECT_EQ(index.Size(), 3002u + 100 - 1);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(index.Find("NEW" + std::to_string(i) + ".ZIP"),
                  i % 2 ? std::optional<std::string>("New" + std::to_string(i) + ".zip") : std::nullopt);
    EXPECT_EQ(index.Find("file7.zip"), std::nullopt);
    EXPECT_EQ(index.Find("file8.zip"), "file8.zip");
    std::size_t visited = 0;
    index.ForEach([&](std::string_view) { ++visited; });
    EXPECT_EQ(visited, index.Size());
    // The names that begin with "~", read or made, and not those taken away.
    index.Insert("~KVAAAAA.TMP");
    index.Insert("~KVBBBBB.TMP");
    index.Erase("~KVAAAAA.TMP");
    DirectoryNameIndex read;
    read.Add("~KVCCCCC.TMP");
    read.Add("a~b.zip");
    for (DirectoryNameIndex* i : {&index, &read}) {
        std::vector<std::string> marked;
        i->ForEachMarkedTemporary([&](std::string_view name) { marked.emplace_back(name); });
        EXPECT_EQ(marked, std::vector<std::string>{i == &index ? "~KVBBBBB.TMP" : "~KVCCCCC.TMP"});
    }
}

TEST(DosPath, PlainFileNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"FOO.ZIP", true}, {".hidden", true}, {"", false},      {".", false},
        {"..", false},     {"a/b", false},    {"..\\x", false}, {"a\\", false},
    };
    for (const auto& [name, plain] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(IsPlainFileName(name), plain);
    }
}

TEST(DosPath, NameHoldingANulNamesNoFile)
{
    // The system call would see only the part before the NUL, and find,
    // describe or erase that file instead.
    TempDir dir;
    dir.Write("README.TXT", "x");
    const std::string name("README.TXT\0.ZIP", 15);
    EXPECT_FALSE(IsPlainFileName(name));
    EXPECT_EQ(LookUpPlainFile(dir.Path().string() + "/", name), std::nullopt);
    EXPECT_EQ(DescribePlainFile(dir.Path().string() + "/", name), std::nullopt);
    EXPECT_TRUE(LookUpPlainFile(dir.Path().string() + "/", "README.TXT").has_value());
}

TEST(DosPath, UpperCaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(UpperCaseAscii("abc-xyz.Zip \x81\xa4{}"), "ABC-XYZ.ZIP \x81\xa4{}");
}

}  // namespace
}  // namespace platform
