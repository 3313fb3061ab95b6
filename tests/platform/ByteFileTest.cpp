/*
 * Checks byte-wise and record-wise file access on files in a temporary directory. The tests
 * separate reaching the end of a file, which is no failure, from operations that are refused,
 * which show in the return value and often in LastExtendedError. That error is read straight after
 * the call it belongs to, before another call can replace it.
 */
#include "platform/ByteFile.h"
#include "platform/RecordFile.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/ExtendedError.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::TempDir;

TEST(ByteFile, WritesSeeksAndReadsBack)
{
    TempDir dir;
    {
        auto file = ByteFile::Open(dir.File("data.bin"), ByteFile::Mode::Create);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Write("0123456789", 10));
        EXPECT_EQ(file->Position(), 10u);
        EXPECT_EQ(file->Size(), 10u);
        ASSERT_TRUE(file->Seek(3));
        char buffer[4] = {};
        EXPECT_EQ(file->Read(buffer, 4), 4u);
        EXPECT_EQ(std::string(buffer, 4), "3456");
        EXPECT_EQ(file->Position(), 7u);
        // Only "789" is left after position 7, so the read gives 3 bytes and the next one 0;
        // neither counts as a failure.
        EXPECT_EQ(file->Read(buffer, 4), 3u);
        EXPECT_EQ(file->Read(buffer, 4), 0u);
        EXPECT_FALSE(file->Failed());
        EXPECT_TRUE(file->Close());
        EXPECT_FALSE(file->Close());
    }
    {
        // ReadWrite keeps the old contents, so writing at 8 replaces "89" alone. Nothing calls
        // Close here: the bytes must be on disk once the file goes out of scope.
        auto file = ByteFile::Open(dir.File("DATA.BIN"), ByteFile::Mode::ReadWrite);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Seek(8));
        ASSERT_TRUE(file->Write("AB", 2));
    }
    EXPECT_EQ(dir.Read("data.bin"), "01234567AB");
}

TEST(ByteFile, ModesDecideWhatOpenMayDo)
{
    TempDir dir;
    EXPECT_FALSE(ByteFile::Open(dir.File("none"), ByteFile::Mode::Read));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
    // ReadWrite does not create a missing file, as the check for the name afterwards shows.
    EXPECT_FALSE(ByteFile::Open(dir.File("none"), ByteFile::Mode::ReadWrite));
    EXPECT_FALSE(dir.Exists("none"));
    dir.Write("ro", "abc");
    auto reader = ByteFile::Open(dir.File("ro"), ByteFile::Mode::Read);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->Write("x", 1));
    EXPECT_TRUE(reader->Failed());
    EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
    EXPECT_EQ(dir.Read("ro"), "abc");
    // A directory exists but cannot be opened as a file, so the error is AccessDenied and not
    // FileNotFound.
    EXPECT_FALSE(ByteFile::Open(dir.Path().string(), ByteFile::Mode::Read));
    EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
}

TEST(RecordFile, ReadsWholeRecordsAndIgnoresAPartialLast)
{
    TempDir dir;
    dir.Write("areas.dat", "AAAABBBBCC");
    RecordFile records(4);
    ASSERT_TRUE(records.Open(dir.File("AREAS.DAT")));
    std::vector<std::uint8_t> record;
    std::vector<std::string> seen;
    // Ten bytes make two records of 4; the "CC" left over ends the loop without being handed out.
    while (records.ReadRecord(record))
        seen.emplace_back(record.begin(), record.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"AAAA", "BBBB"}));
    EXPECT_FALSE(records.Failed());

    RecordFile missing(4);
    EXPECT_FALSE(missing.Open(dir.File("none.dat")));
    EXPECT_FALSE(missing.ReadRecord(record));
    // A record size of 0 is refused by Open even though the file exists.
    RecordFile zero(0);
    EXPECT_FALSE(zero.Open(dir.File("areas.dat")));
    EXPECT_EQ(LastExtendedError().Code, dosError::InvalidParameter);
}

}  // namespace
}  // namespace platform
