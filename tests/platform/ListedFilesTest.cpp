#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ListedFiles.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::TempDir;
using platform::EraseListedFile;
using platform::FileExists;
using platform::MoveFileByCopy;
using platform::MoveResult;
namespace fs = std::filesystem;

void WriteFile(const std::string& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the modification time to a local date-time.
void SetLocalTime(const std::string& path, int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

TEST(FileExists, OnlyOrdinaryFilesCount)
{
    TempDir dir;
    WriteFile(dir.File("PLAIN.ZIP"), "x");
    WriteFile(dir.File("READONLY.ZIP"), "x");
    fs::permissions(dir.File("READONLY.ZIP"), fs::perms::owner_read);
    WriteFile(dir.File(".HIDDEN"), "x");
    fs::create_directory(dir.Path() / "DIR.ZIP");
    EXPECT_TRUE(FileExists(dir.File("PLAIN.ZIP")));
    EXPECT_TRUE(FileExists(dir.File("plain.zip")));
    EXPECT_TRUE(FileExists(dir.File("READONLY.ZIP")));
    EXPECT_FALSE(FileExists(dir.File(".HIDDEN")));
    EXPECT_FALSE(FileExists(dir.File("DIR.ZIP")));
    EXPECT_FALSE(FileExists(dir.File("MISSING.ZIP")));
}

TEST(CheckListedFile, GivesTheReasonAFileMayNotBeUsed)
{
    TempDir dir;
    WriteFile(dir.File("PLAIN.ZIP"), "x");
    WriteFile(dir.File("READONLY.ZIP"), "x");
    fs::permissions(dir.File("READONLY.ZIP"), fs::perms::owner_read);
    WriteFile(dir.File(".HIDDEN"), "x");
    fs::create_directory(dir.Path() / "DIR.ZIP");
    using platform::FileRefusal;
    using platform::FileUse;
    const struct {
        const char* Name;
        FileUse Use;
        platform::FileCheck Expected;
        const char* Words;
    } cases[] = {
        {"PLAIN.ZIP", FileUse::EraseOrMove, {true, FileRefusal::None}, ""},
        {"plain.zip", FileUse::EraseOrMove, {true, FileRefusal::None}, ""},
        {"READONLY.ZIP", FileUse::EraseOrMove, {true, FileRefusal::ReadOnly}, "is read-only"},
        {"READONLY.ZIP", FileUse::RenameCopyOrRead, {true, FileRefusal::None}, ""},
        {".HIDDEN", FileUse::RenameCopyOrRead, {false, FileRefusal::HiddenFile}, "is a hidden file"},
        {"DIR.ZIP", FileUse::EraseOrMove, {false, FileRefusal::Directory}, "is a directory"},
        {"MISSING.ZIP", FileUse::EraseOrMove, {false, FileRefusal::None}, ""},
        {"P*.ZIP", FileUse::EraseOrMove, {true, FileRefusal::None}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const platform::FileCheck check = platform::CheckListedFile(dir.File(c.Name), c.Use);
        EXPECT_EQ(check, c.Expected);
        EXPECT_EQ(platform::RefusalWords(check.Refusal), c.Words);
    }
}

TEST(EraseListedFile, ErasesThePathBeforeTheFirstBlank)
{
    TempDir dir;
    WriteFile(dir.File("FOO.ZIP"), "x");
    EXPECT_TRUE(EraseListedFile(dir.File("FOO.ZIP") + " Great game"));
    EXPECT_FALSE(fs::exists(dir.File("FOO.ZIP")));
    EXPECT_FALSE(EraseListedFile(dir.File("FOO.ZIP") + " Great game"));  // already gone
    fs::create_directory(dir.Path() / "DIR.ZIP");
    EXPECT_FALSE(EraseListedFile(dir.File("DIR.ZIP")));  // the erase fails
    EXPECT_TRUE(fs::exists(dir.File("DIR.ZIP")));
}

TEST(EraseListedFile, LineNamesNeverReachOutsideTheDirectory)
{
    TempDir dir;
    fs::create_directory(dir.Path() / "AREA");
    fs::create_directory(dir.Path() / "AREA" / "SUB");
    WriteFile(dir.File("OUTSIDE.TXT"), "x");
    WriteFile(dir.File("AREA/SUB/INNER.TXT"), "x");
    WriteFile(dir.File("AREA/FOO.ZIP"), "x");
    const std::string area = dir.File("AREA") + "/";
    for (const char* line :
         {"../OUTSIDE.TXT desc", "..\\OUTSIDE.TXT", "SUB/INNER.TXT", "SUB\\INNER.TXT", ". x", ".. x", "", " FOO.ZIP"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(EraseListedFile(area, line));
    }
    EXPECT_FALSE(EraseListedFile(dir.File("AREA/..")));
    EXPECT_FALSE(EraseListedFile(dir.File("AREA/.")));
    EXPECT_TRUE(fs::exists(dir.File("OUTSIDE.TXT")));
    EXPECT_TRUE(fs::exists(dir.File("AREA/SUB/INNER.TXT")));
    EXPECT_TRUE(EraseListedFile(area, "foo.zip   [03] A game"));
    EXPECT_FALSE(fs::exists(dir.File("AREA/FOO.ZIP")));
}

class MoveFileByCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(Dir.Path() / "FROM");
        fs::create_directory(Dir.Path() / "TO");
    }

    std::string From(const char* name) const { return Dir.File(std::string("FROM/") + name); }
    std::string To(const char* name) const { return Dir.File(std::string("TO/") + name); }

    TempDir Dir;
};

TEST_F(MoveFileByCopyTest, CopiesWholeFilesKeepingTheirTime)
{
    std::string big;
    for (int i = 0; i < 150001; ++i)
        big += static_cast<char>(i * 7 % 251);
    for (const std::string& content : {big, std::string()}) {
        SCOPED_TRACE(content.size());
        WriteFile(From("FILE.ZIP"), content);
        SetLocalTime(From("FILE.ZIP"), 1999, 12, 31, 23, 59, 58);
        const fs::file_time_type time = fs::last_write_time(From("FILE.ZIP"));
        EXPECT_EQ(MoveFileByCopy(From("FILE.ZIP"), To("FILE.ZIP")), (MoveResult{true, {}}));
        EXPECT_FALSE(fs::exists(From("FILE.ZIP")));
        EXPECT_EQ(ReadFile(To("FILE.ZIP")), content);
        EXPECT_EQ(fs::last_write_time(To("FILE.ZIP")), time);
        fs::remove(To("FILE.ZIP"));
    }
}

TEST_F(MoveFileByCopyTest, FailuresToOpenKeepTheSource)
{
    WriteFile(From("FILE.ZIP"), "data");
    EXPECT_EQ(MoveFileByCopy(From("MISSING.ZIP"), To("X.ZIP")),
              (MoveResult{false, {"Error opening " + From("MISSING.ZIP") + " for input"}}));
    EXPECT_EQ(MoveFileByCopy(From("FILE.ZIP"), Dir.File("NODIR/FILE.ZIP")),
              (MoveResult{false, {"Error opening " + Dir.File("NODIR/FILE.ZIP") + " for output"}}));
    // Copying a file onto itself would truncate it before it was read.
    EXPECT_EQ(MoveFileByCopy(From("FILE.ZIP"), From("file.zip")),
              (MoveResult{false, {"Error opening " + From("file.zip") + " for output"}}));
    EXPECT_EQ(ReadFile(From("FILE.ZIP")), "data");
    EXPECT_FALSE(fs::exists(To("X.ZIP")));
}

TEST_F(MoveFileByCopyTest, ReadOnlyAndStrangeSourcesAreNotMoved)
{
    // Refused by what the file is, so even root, who could open it for
    // writing, leaves a read-only file where it is.
    WriteFile(From("RO.ZIP"), "data");
    fs::permissions(From("RO.ZIP"), fs::perms::owner_read);
    WriteFile(From(".HIDDEN"), "data");
    fs::create_directory(From("SUBDIR"));
    WriteFile(From("SUBDIR/INSIDE.ZIP"), "data");
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {{"RO.ZIP", "is read-only"}, {".HIDDEN", "is a hidden file"}, {"SUBDIR", "is a directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(MoveFileByCopy(From(c.Name), To(c.Name)),
                  (MoveResult{false, {From(c.Name) + " " + c.Reason + ". It is not moved."}}));
        EXPECT_TRUE(fs::exists(From(c.Name)));
        EXPECT_FALSE(fs::exists(To(c.Name)));
    }
    EXPECT_EQ(ReadFile(From("SUBDIR/INSIDE.ZIP")), "data");
}

TEST_F(MoveFileByCopyTest, CopyKeepsTheSourcesModeWhateverTheUmask)
{
    WriteFile(From("SHARED.ZIP"), "data");
    WriteFile(From("PRIVATE.ZIP"), "data");
    fs::permissions(From("SHARED.ZIP"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(From("PRIVATE.ZIP"), fs::perms::owner_read | fs::perms::owner_write);
    const mode_t before = ::umask(022);
    for (const char* name : {"SHARED.ZIP", "PRIVATE.ZIP"}) {
        SCOPED_TRACE(name);
        const fs::perms wanted = fs::status(From(name)).permissions();
        EXPECT_EQ(MoveFileByCopy(From(name), To(name)), (MoveResult{true, {}}));
        EXPECT_EQ(fs::status(To(name)).permissions(), wanted);
    }
    ::umask(before);
}

TEST_F(MoveFileByCopyTest, SourceThatCannotBeErasedStillCountsAsMoved)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may erase files in read-only directories";
    WriteFile(From("FILE.ZIP"), "data");
    fs::permissions(Dir.Path() / "FROM", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(MoveFileByCopy(From("FILE.ZIP"), To("FILE.ZIP")),
              (MoveResult{true, {"Error erasing " + From("FILE.ZIP")}}));
    EXPECT_EQ(ReadFile(To("FILE.ZIP")), "data");
    EXPECT_TRUE(fs::exists(From("FILE.ZIP")));
}

TEST_F(MoveFileByCopyTest, FailedCopyRemovesThePartialTarget)
{
    // Reading a process's own memory from address 0 fails with EIO.
    if (::access("/proc/self/mem", R_OK | W_OK) != 0)
        GTEST_SKIP() << "/proc/self/mem cannot be opened for reading and writing here";
    const MoveResult result = MoveFileByCopy("/proc/self/mem", To("MEM"));
    EXPECT_EQ(result, (MoveResult{false, {"Error copying /proc/self/mem to " + To("MEM") + " (Input/output error)"}}));
    EXPECT_FALSE(fs::exists(To("MEM")));
}

}  // namespace
