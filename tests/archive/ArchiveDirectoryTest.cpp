#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveDirectory.h"
#include "archive/ArchiveIoError.h"
#include "archive/ArchiveTypes.h"
#include "tests/archive/HeaderBuilders.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveEntry;
using archive::ArchiveType;
using namespace archivetest;
using karvo::test::TempDir;

// --- Every reader on damaged input.

TEST(ArchiveReaders, TruncatedArchivesEndWithoutFault)
{
    Bytes zip, lzh, arc;
    PutZipHeader(zip, "A.TXT", 100, 0);
    PutZipHeader(zip, "B.TXT", 100, 0);
    PutLzhHeader(lzh, "A.TXT", 100, 0);
    PutLzhHeader(lzh, "B.TXT", 100, 0);
    PutArcHeader(arc, 2, "A.TXT", 100, 0);
    PutArcHeader(arc, 2, "B.TXT", 100, 0);
    const std::vector<std::pair<ArchiveType, Bytes>> archives = {
        {ArchiveType::Arj, MakeArj({{"A.TXT", 0, 100, 100, 0}, {"B.TXT", 0, 100, 100, 0}})},
        {ArchiveType::Zip, zip},
        {ArchiveType::Zoo, MakeZooArchive({{"A.TXT", std::string(100, 'x'), 0, 0}, {"B.TXT", "y", 0, 0}})},
        {ArchiveType::Lzh, lzh},
        {ArchiveType::Arc, arc},
    };
    for (const auto& [type, whole] : archives) {
        // Cuts at 0, 7, 14 bytes and so on, the empty file included, may list fewer members but no
        // more than the two stored. The loop stops short of the full length, so the whole archive
        // is checked after it.
        for (std::size_t length = 0; length < whole.size(); length += 7) {
            SCOPED_TRACE("type " + std::to_string(static_cast<int>(type)) + " cut at " + std::to_string(length));
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_LE(List(type, cut).size(), 2u);
        }
        EXPECT_EQ(List(type, whole).size(), 2u);
    }
}

TEST(ArchiveReaders, ReadFaultThrowsArchiveIoError)
{
    // Reading a process's own memory at address 0 is refused with EIO.
    std::unique_ptr<archive::ArchiveReader> reader = archive::MakeArchiveReader(ArchiveType::Arc);
    // Open has to succeed for the test to mean anything, since the fault is expected from the read
    // in First.
    if (!reader->Open("/proc/self/mem"))
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    ArchiveEntry entry;
    EXPECT_THROW(reader->First(entry), archive::ArchiveIoError);
}

// --- ArchiveDirectory.

TEST(ArchiveDirectory, OpensOnlyExistingKnownArchives)
{
    TempDir dir;
    Bytes zip;
    PutZipHeader(zip, "A.TXT", 1, 0);
    WriteFile(dir.File("GOOD.ZIP"), zip);
    WriteFile(dir.File("TEXT.ZIP"), "not an archive");
    archive::ArchiveDirectory directory;
    ArchiveEntry entry{"stale", 1, 2};
    directory.First(entry);
    EXPECT_EQ(entry, ArchiveEntry{});  // cleared although nothing is open

    EXPECT_FALSE(directory.Open(dir.File("MISSING.ZIP")));
    EXPECT_FALSE(directory.Open(dir.File("TEXT.ZIP")));
    EXPECT_FALSE(directory.Open(dir.Path().string()));
    EXPECT_EQ(directory.Name(), dir.Path().string());
    EXPECT_FALSE(directory.HasReader());

    ASSERT_TRUE(directory.Open(dir.File("good.zip")));
    entry = {"stale", 1, 2};
    directory.First(entry);
    EXPECT_EQ(entry, (ArchiveEntry{"A.TXT", 1, 0}));
    directory.Next(entry);
    EXPECT_EQ(entry, ArchiveEntry{});

    EXPECT_FALSE(directory.Open(dir.File("TEXT.ZIP")));  // the old reader is gone
    directory.Next(entry);
    EXPECT_EQ(entry, ArchiveEntry{});
}

}  // namespace
