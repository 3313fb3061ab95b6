#include "lists/ListReader.h"

#include "lists/ListFormat.h"
#include "lists/ListWriter.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

#include <sys/stat.h>
#include <utime.h>

namespace lists {
namespace {

using test::Comment;
using test::Cont;
using test::Entry;
using test::Line;
using test::LinesOf;

// Sets the file's times to noon of a local day, because rows show local dates. An ASSERT inside a
// helper leaves only the helper, so the calling test would go on after a failure.
void SetLocalDate(const std::string& path, int year, int month, int day)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    // Lets mktime find out whether summer time applies; a fixed value could shift the hour.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

class ListReaderTest : public ::testing::Test {
protected:
    LoadResult Load(const std::string& listBytes)
    {
        Dir.Write("FILES.BBS", listBytes);
        return LoadList(Store, Dir / "FILES.BBS", Dir.FileDirectory());
    }

    karvo::test::TempDir Dir;
    LineStore Store;
};

TEST_F(ListReaderTest, EntriesGetDateAndSizeOfTheirFilesOrTheMissingMark)
{
    Dir.Write("FOO.ZIP", std::string(1023, 'x'));
    SetLocalDate(Dir / "FOO.ZIP", 1994, 3, 5);
    Dir.Write("lower.zip", std::string(1024, 'x'));
    SetLocalDate(Dir / "lower.zip", 2001, 1, 1);
    Dir.Write(".hidden", "");
    std::filesystem::create_directory(Dir.Path() / "SUBDIR");
    Dir.Write("SUBDIR/INNER.TXT", "");
    const LoadResult result = Load(
        "FOO.ZIP [05] Great game\r\n"
        "+ second line\r\n"
        "   third line\r\n"
        "LOWER.ZIP Case differs\r\n"
        "\r\n"
        " Comment\r\n"
        "+orphan\r\n"
        "GONE.ZIP\r\n"
        ".hidden hidden files are not listed files\r\n"
        "SUBDIR directories neither\r\n"
        "SUBDIR\\INNER.TXT nor files elsewhere\r\n"
        "..\\FILES.BBS\r\n");
    EXPECT_EQ(result, (LoadResult{.Opened = true}));
    const std::string indent(32, ' ');
    EXPECT_EQ(LinesOf(Store), (std::vector<Line>{
                                  {"FOO.ZIP      05/03/94   1k [05] Great game", Entry},
                                  {indent + " second line", Cont},
                                  {indent + "third line", Cont},
                                  {"LOWER.ZIP    01/01/01   2k [00] Case differs", Entry},
                                  {"", Comment},
                                  {" Comment", Comment},
                                  {" +orphan", Comment},
                                  {"GONE.ZIP        <MISSING>  [00] ", Entry},
                                  {".hidden         <MISSING>  [00] hidden files are not listed files", Entry},
                                  {"SUBDIR          <MISSING>  [00] directories neither", Entry},
                                  {"SUBDIR\\INNER.TXT    <MISSING>  [00] nor files elsewhere", Entry},
                                  {"..\\FILES.BBS    <MISSING>  [00] ", Entry},
                                  {"", Comment},
                              }));
}

// Each entry shows the file its name stands for: the name as written when
// it is a plain file, else the first of its case variants in byte order
// that is one; a directory, a FIFO or a link to nothing of the name is no
// file of the list's.
TEST_F(ListReaderTest, AnEntryShowsTheFileOfItsNameAsWrittenElseOfItsFirstCaseVariant)
{
    Dir.Write("PAIR.ZIP", std::string(10, 'x'));     // 1k
    Dir.Write("pair.zip", std::string(3000, 'x'));   // 3k
    Dir.Write("Mixed.Zip", std::string(5000, 'x'));  // 5k
    Dir.Write("case.zip", std::string(7000, 'x'));   // 7k
    std::filesystem::create_directory(Dir.Path() / "dir.zip");
    ASSERT_EQ(::mkfifo((Dir / "fifo.zip").c_str(), 0600), 0);
    std::filesystem::create_symlink("PAIR.ZIP", Dir.Path() / "link.zip");
    std::filesystem::create_symlink("nowhere", Dir.Path() / "CASE.ZIP");
    ASSERT_TRUE(Load("PAIR.ZIP exact\r\n"
                     "pair.zip exact too\r\n"
                     "Pair.Zip no exact name: PAIR.ZIP comes first in byte order\r\n"
                     "MIXED.ZIP\r\n"
                     "mixed.zip listed twice, the same file\r\n"
                     "Case.Zip CASE.ZIP leads nowhere, case.zip is the file\r\n"
                     "LINK.ZIP a link to a file\r\n"
                     "DIR.ZIP\r\n"
                     "FIFO.ZIP\r\n")
                    .Usable());
    // The size each row shows, or that it shows the file as missing.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i + 1 < Store.Count(); ++i) {
        const std::string& row = Store.Text(i);
        shown.push_back(row.find("<MISSING>") != std::string::npos
                            ? "missing"
                            : row.substr(NameFieldWidth(RowName(row).size()) + 8, 6));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"   1k ", "   3k ", "   1k ", "   5k ", "   5k ", "   7k ", "   1k ",
                                               "missing", "missing"}));
}

TEST_F(ListReaderTest, MissingListFileOpensWithNothingFound)
{
    const LoadResult result = LoadList(Store, Dir / "NOPE.BBS", Dir.FileDirectory());
    EXPECT_EQ(result, LoadResult{});
    EXPECT_TRUE(result.Usable());
    EXPECT_EQ(LinesOf(Store), (std::vector<Line>{{"Nothing found"}, {""}}));
}

TEST_F(ListReaderTest, EveryListEndsWithOneEmptyLine)
{
    const struct {
        const char* Bytes;
        std::vector<Line> Lines;
    } cases[] = {
        {"", {{""}}},
        {"\r\n", {{""}}},
        {" a\r\n", {{" a"}, {""}}},
        {" a\r\n\r\n", {{" a"}, {""}}},
        {" a", {{" a"}, {""}}},
        {" a\n b\n", {{" a"}, {" b"}, {""}}},
        {" a\r b\r\n", {{" a"}, {" b"}, {""}}},
        {" a\r\n\x1A b\r\n", {{" a"}, {""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_TRUE(Load(c.Bytes).Opened);
        EXPECT_EQ(LinesOf(Store), c.Lines);
    }
}

TEST_F(ListReaderTest, BytesPassThroughAndLongLinesStayWhole)
{
    const std::string longText(10000, '\xB2');
    const std::string bytes = std::string(" \xDB\xB0\x01\x00\x7F\xFF", 7) + longText;
    ASSERT_TRUE(Load(bytes + "\n").Opened);
    ASSERT_EQ(Store.Count(), 2u);
    EXPECT_EQ(Store.Text(0), bytes);
}

TEST_F(ListReaderTest, AListOfTheCapacityOpensAndALongerOneIsNotOpened)
{
    const auto lines = [](std::size_t count, const char* last) {
        std::string bytes;
        for (std::size_t i = 1; i < count; ++i)
            bytes += " line\r\n";
        return bytes + last;
    };
    constexpr std::size_t Max = LineStore::MaxLines;
    const struct {
        std::size_t Lines;
        const char* Last;
        bool Fits;
        const char* LastRow;  // of the store, when it fits
    } cases[] = {
        {Max - 1, " last\r\n", true, ""},                                     // the closing empty line makes it full
        {Max, "\r\n", true, ""},          {Max, " last\r\n", true, " last"},  // no room for the closing empty line: opened without it
        {Max + 1, "\r\n", false, ""},     {Max + 1, " last\r\n", false, ""}, {1000000, "\r\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Lines) + c.Last);
        const LoadResult result = Load(lines(c.Lines, c.Last));
        EXPECT_EQ(result.TooLong, !c.Fits);
        EXPECT_EQ(result.Usable(), c.Fits);
        EXPECT_EQ(Store.Count(), c.Fits ? LineStore::MaxLines : 0u);
        if (c.Fits) {
            EXPECT_EQ(Store.Text(Store.Count() - 1), c.LastRow);
        }
    }
}

// A list opens only when every line of it, written back, is still a line
// the reader takes: what a window saves opens again.
TEST_F(ListReaderTest, ListWithALineLongerThanAnyListLineIsNotOpened)
{
    const std::string written = "A.ZIP        [07] ";
    const std::string longest = written + std::string(MaxListLineLength - written.size(), 'x');
    ASSERT_TRUE(Load(longest + "\r\n").Usable());
    ASSERT_EQ(Store.Count(), 2u);
    EXPECT_EQ(Store.Text(0), MissingPrefix("A.ZIP") + longest.substr(NameFieldMin));
    ASSERT_TRUE(SaveList(Store, Dir / "FILES.BBS").Written);
    EXPECT_EQ(Dir.Read("FILES.BBS"), longest + "\r\n\r\n");
    EXPECT_TRUE(LoadList(Store, Dir / "FILES.BBS", Dir.FileDirectory()).Usable());

    const struct {
        const char* Name;
        std::string Bytes;
    } refused[] = {
        // As long as the longest line, but its name field and counter
        // would make it longer once written back.
        {"grows when written", "A.ZIP " + std::string(MaxListLineLength - 6, 'x') + "\r\n"},
        {"longer than any list line", " before\r\n" + std::string(50u << 20, 'x') + "\r\n after\r\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        const LoadResult result = Load(c.Bytes);
        EXPECT_TRUE(result.LineTooLong);
        EXPECT_FALSE(result.Usable());
        EXPECT_EQ(Store.Count(), 0u);
    }
}

TEST_F(ListReaderTest, ListThatCannotBeReadToTheEndIsNotOpened)
{
    // Reading the start of a process's memory fails with an I/O error.
    const LoadResult result = LoadList(Store, "/proc/self/mem", Dir.FileDirectory());
    ASSERT_TRUE(result.Opened);
    EXPECT_TRUE(result.ReadFailed);
    EXPECT_FALSE(result.Usable());
    EXPECT_EQ(Store.Count(), 0u);
}

TEST_F(ListReaderTest, ProgressIsToldEveryThousandLinesAndCanStopTheReading)
{
    // As long a list as the store takes, up to three rounds of progress.
    const std::size_t count = std::min<std::size_t>(3 * LoadProgressLines - 1, LineStore::MaxLines - 1);
    std::string lines;
    std::vector<std::size_t> expected;
    for (std::size_t i = 1; i <= count; ++i) {
        lines += "FILE" + std::to_string(i) + ".ZIP a file\r\n";
        if (i % LoadProgressLines == 0)
            expected.push_back(i);
    }
    ASSERT_FALSE(expected.empty());
    Dir.Write("FILES.BBS", lines);
    std::vector<std::size_t> told;
    const auto record = [&told](std::size_t read) {
        told.push_back(read);
        return true;
    };
    ASSERT_TRUE(LoadList(Store, Dir / "FILES.BBS", Dir.FileDirectory(), record).Usable());
    // Then once for each name of the directory (FILES.BBS alone) in the
    // look-up of the listed files.
    expected.push_back(count + 1);
    EXPECT_EQ(told, expected);
    EXPECT_EQ(Store.Count(), count + 1);

    told.clear();
    const LoadResult stopped = LoadList(Store, Dir / "FILES.BBS", Dir.FileDirectory(), [&](std::size_t read) {
        told.push_back(read);
        return false;
    });
    EXPECT_TRUE(stopped.Opened);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_FALSE(stopped.Usable());
    EXPECT_EQ(told, (std::vector<std::size_t>{LoadProgressLines}));
    EXPECT_EQ(Store.Count(), 0u);
}

// The look-up of the listed files after the read stops as the read does:
// on a slow share it takes as long.
TEST_F(ListReaderTest, ProgressCanStopTheLookUpOfTheListedFiles)
{
    Dir.Write("FILES.BBS", "A.ZIP a file\r\n");
    Dir.Write("A.ZIP", "x");
    int told = 0;
    const LoadResult stopped = LoadList(Store, Dir / "FILES.BBS", Dir.FileDirectory(), [&](std::size_t) {
        ++told;
        return false;
    });
    EXPECT_GT(told, 0);
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_FALSE(stopped.Usable());
    EXPECT_EQ(Store.Count(), 0u);
}

}  // namespace
}  // namespace lists
