#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "archive/ArchiveTypes.h"
#include "archive/DetectArchiveType.h"
#include "tests/archive/TestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using archive::ArchiveType;
using archive::DetectArchiveType;
using namespace archive_test;
using karvo::test::TempDir;
using namespace std::string_literals;

TEST(DetectArchiveType, TestsSignaturesInOrderThenTheLzhName)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "NEW.DIR");
    struct Row {
        const char* Name;
        std::string Content;
        ArchiveType Expected;
    };
    const Row rows[] = {
        {"A.ARJ", "\x60\xEA\x29\x00"s, ArchiveType::Arj},
        {"A.ZIP", "PK\x03\x04"s, ArchiveType::Zip},
        {"P.ZIP", "P"s, ArchiveType::None},  // one byte is not a signature
        {"A.ARC", "\x1A\x08NAME"s, ArchiveType::Arc},
        {"X.LZH", "\x1A\x02NAME"s, ArchiveType::Arc},  // a signature wins over the name
        {"A.ZOO", "ZOO 2.10 Archive."s, ArchiveType::Zoo},
        {"ZO.ZOO", "ZO"s, ArchiveType::None},
        {"PKZOO.ARJ", "PK"s, ArchiveType::Zip},  // content decides, not the name
        {"A.LZH", "\x1B\x71-lh0-"s, ArchiveType::Lzh},
        {"b.lzh", "anything"s, ArchiveType::Lzh},              // the name is compared in capitals
        {"C.LZHX", "anything"s, ArchiveType::Lzh},             // four characters from the dot
        {"NEW.DIR/FILE.LZH", "anything"s, ArchiveType::None},  // the first dot of the whole path
        {"NEW.DIR/SIG.LZH", "\x60\xEA"s, ArchiveType::Arj},
        {"EMPTY.LZH", ""s, ArchiveType::None},
        {"TEXT.TXT", "plain text"s, ArchiveType::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The temporary directory's own path must not hold the first dot.
        ASSERT_EQ(dir.Path().string().find('.'), std::string::npos);
        WriteFile(dir.File(row.Name), row.Content);
        EXPECT_EQ(DetectArchiveType(dir.File(row.Name)), row.Expected);
    }
}

TEST(DetectArchiveType, NothingToOpenIsNone)
{
    TempDir dir;
    EXPECT_EQ(DetectArchiveType(""), ArchiveType::None);
    EXPECT_EQ(DetectArchiveType(dir.File("MISSING.LZH")), ArchiveType::None);
    std::filesystem::create_directory(dir.Path() / "D.LZH");
    EXPECT_EQ(DetectArchiveType(dir.File("D.LZH")), ArchiveType::None);
}

TEST(DetectArchiveType, FindsTheFileInAnyCaseAsDosDoes)
{
    TempDir dir;
    WriteFile(dir.File("upload.zip"), "PK\x03\x04"s);
    EXPECT_EQ(DetectArchiveType(dir.File("UPLOAD.ZIP")), ArchiveType::Zip);
}

}  // namespace
