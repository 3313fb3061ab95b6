#include "platform/ByteFile.h"
#include "platform/TextReader.h"
#include "platform/TextWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ExtendedError.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::TempDir;

// One line as read, with the reader's note of whether it was longer than the limit.
struct Line {
    std::string Text;
    bool Cut = false;
    bool operator==(const Line&) const = default;
};

// ReadLine returns false both at the end and on an error, so Failed is checked after the loop to
// tell the two apart. A file that does not open fails the test and yields no lines.
std::vector<Line> ReadAll(const std::string& path, std::size_t maxLength = 255)
{
    auto reader = TextReader::Open(path);
    EXPECT_TRUE(reader);
    std::vector<Line> lines;
    if (!reader)
        return lines;
    std::string line;
    while (reader->ReadLine(line, maxLength))
        lines.push_back({line, reader->LastLineWasCut()});
    EXPECT_FALSE(reader->Failed());
    return lines;
}

TEST(TextReader, SplitsLinesAtEveryDosAndUnixEnding)
{
    TempDir dir;
    struct Case {
        std::string Bytes;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"no end", {"no end"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\nb\x1A"
         "after\r\n",
         {"a", "b"}},
        {"a\r\n\x1A", {"a"}},
        {std::string("n\0ul\r\n\xFF\xB3\r\n", 10), {std::string("n\0ul", 4), "\xFF\xB3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        const std::string path = dir.Write("list.bbs", c.Bytes);
        std::vector<Line> expected;
        for (const std::string& text : c.Lines)
            expected.push_back({text, false});
        EXPECT_EQ(ReadAll(path), expected);
    }
}

TEST(TextReader, CutsLongLinesAndSkipsTheirRest)
{
    TempDir dir;
    const std::string longLine(10000, 'x');
    const std::string path = dir.Write("long.bbs", "short\r\n" + longLine + "\r\nnext");
    // The rest of a cut line is thrown away, so the next call starts at next and not in the middle
    // of the x's.
    EXPECT_EQ(ReadAll(path), (std::vector<Line>{{"short"}, {std::string(255, 'x'), true}, {"next"}}));
    EXPECT_EQ(ReadAll(path, SIZE_MAX), (std::vector<Line>{{"short"}, {longLine}, {"next"}}));
    // short has exactly 5 characters and is not marked as cut; only a line beyond the limit is.
    EXPECT_EQ(ReadAll(path, 5), (std::vector<Line>{{"short"}, {"xxxxx", true}, {"next"}}));
}

TEST(TextReader, HandlesLineEndsAcrossItsBuffer)
{
    TempDir dir;
    // CR as the last byte of one read and LF as the first of the next must
    // still be one line end; lines must survive being split across reads.
    std::string bytes(64 * 1024 - 1, 'a');
    // After 65535 letters the CR is byte 65536, the last of a 64 KiB block, and the LF starts the
    // next one.
    bytes += "\r\nb";
    // At 70001 characters this line is longer than such a block, so it has to be put together from
    // several reads.
    bytes += std::string(70000, 'c') + "\n";
    const std::string path = dir.Write("edge.bbs", bytes);
    const auto lines = ReadAll(path, SIZE_MAX);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text.size(), 64u * 1024 - 1);
    EXPECT_EQ(lines[1].Text, "b" + std::string(70000, 'c'));
}

TEST(TextReader, ReadsWhatAFileGainedAfterItWasOpened)
{
    // The reader's buffer is sized by the file as it was opened; text added
    // before the reading still comes, across several small reads.
    TempDir dir;
    // The file ends in a bare CR when it is opened. The LF added later must join it as one line
    // end, or an empty line would turn up after one.
    const std::string path = dir.Write("grows.bbs", "one\r");
    auto reader = TextReader::Open(path);
    ASSERT_TRUE(reader);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    ASSERT_NE(file, nullptr);
    const std::string longLine(3000, 'x');
    std::fputs(("\n" + longLine + "\r\ntwo").c_str(), file);
    std::fclose(file);
    std::string line;
    std::vector<std::string> lines;
    while (reader->ReadLine(line, SIZE_MAX))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", longLine, "two"}));
}

TEST(TextReader, OpenFailsForMissingFilesAndDirectories)
{
    TempDir dir;
    EXPECT_FALSE(TextReader::Open(dir.File("none.bbs")));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
    // A directory is there but cannot be read as text, so the code is AccessDenied and not
    // FileNotFound.
    EXPECT_FALSE(TextReader::Open(dir.Path().string()));
    EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
}

TEST(TextAndByteFiles, OnlyRegularFilesOpenAndAFifoNeverBlocks)
{
    TempDir dir;
    // Without a writer, a blocking open of the FIFO would never return.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // Reading this device would never come to an end, so the link to it must be refused at
    // opening.
    std::filesystem::create_symlink("/dev/zero", dir.File("zero"));
    for (const char* name : {"pipe", "zero"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TextReader::Open(dir.File(name)));
        EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
        EXPECT_FALSE(ByteFile::Open(dir.File(name), ByteFile::Mode::Read));
        EXPECT_FALSE(ByteFile::Open(dir.File(name), ByteFile::Mode::ReadWrite));
    }
}

TEST(TextWriter, WritesCrLfLinesThatReadBackTheSame)
{
    TempDir dir;
    // The last line holds a NUL and a byte above 0x7F, to show that lines are written by length
    // and not as C strings.
    const std::vector<std::string> lines = {"FOO.ZIP  12345  01-02-93  A file", "", std::string("\0\xB3|", 3)};
    {
        auto writer = TextWriter::Create(dir.File("out.bbs"));
        ASSERT_TRUE(writer);
        for (const std::string& line : lines)
            ASSERT_TRUE(writer->WriteLine(line));
        ASSERT_TRUE(writer->Commit());
        // A committed writer takes no more lines; the exact content check below shows that nothing
        // was added.
        EXPECT_FALSE(writer->WriteLine("after commit"));
    }
    EXPECT_EQ(dir.Read("out.bbs"), "FOO.ZIP  12345  01-02-93  A file\r\n\r\n" + lines[2] + "\r\n");
    std::vector<Line> expected;
    for (const std::string& line : lines)
        expected.push_back({line});
    EXPECT_EQ(ReadAll(dir.File("out.bbs")), expected);
}

TEST(TextWriter, TruncatesAnExistingCaseVariant)
{
    TempDir dir;
    dir.Write("files.bbs", "a much longer old content\r\n");
    // Create finds files.bbs under the other spelling and empties it, rather than making a second
    // file beside it.
    auto writer = TextWriter::Create(dir.File("FILES.BBS"));
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->WriteLine("x"));
    ASSERT_TRUE(writer->Commit());
    EXPECT_EQ(dir.Read("files.bbs"), "x\r\n");
    EXPECT_FALSE(dir.Exists("FILES.BBS"));
}

TEST(TextWriter, ReportsAWriteThatDoesNotFit)
{
    // /dev/full takes the open and refuses every byte.
    auto writer = TextWriter::Create("/dev/full");
    ASSERT_TRUE(writer);
    // The result is not checked here because the line may only be buffered. Commit has to report
    // the loss, whichever call first met it.
    writer->WriteLine("lost");
    EXPECT_FALSE(writer->Commit());
    EXPECT_EQ(LastExtendedError().Code, dosError::WriteFault);
}

TEST(TextWriter, CreateFailsInAMissingDirectory)
{
    TempDir dir;
    EXPECT_FALSE(TextWriter::Create(dir.File("nodir/out.bbs")));
    // The directory is what is missing, so the code is PathNotFound rather than FileNotFound.
    EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
}

}  // namespace
}  // namespace platform
