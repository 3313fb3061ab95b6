#include "lists/ListScan.h"

#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/DirectoryNames.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lists {
namespace {

using test::Comment;
using test::Cont;
using test::Entry;
using test::Fill;
using test::Line;
using test::LinesOf;

// The width comes from an entry row: 13 columns of name, 14 of date and size and 5 of counter, so
// a continuation lines up under the description.
const std::string Indent(32, ' ');

std::vector<DirectoryEntry> Files(std::initializer_list<const char*> names)
{
    std::vector<DirectoryEntry> files;
    for (const char* name : names)
        files.push_back({name, 0x1C650000, 100});  // 05/03/94
    return files;
}

// The row a scan should append for a file from Files. Date and size must stay equal to those set
// there, or the comparisons of whole rows fail.
std::string Found(const char* name)
{
    return NoDescriptionRow({name, 0x1C650000, 100});
}

TEST(MarkMissing, AnEntryWhoseNameHoldsASeparatorIsMissingAndTakesNoFile)
{
    // A file of that name on the host is never reached through the list:
    // the view shows the entry missing, so Mark non-existing marks it, and
    // the file stays new (for the check, a name no list line can hold).
    LineStore store;
    Fill(store, {{"A\\B.ZIP       <MISSING>  [00] ", Entry}, {Indent + "its description", Cont}, {""}});
    EXPECT_EQ(MarkMissing(store, Files({"A\\B.ZIP"})), 2);
    GivenFiles files(Files({"A\\B.ZIP"}));
    EXPECT_EQ(UnlistedNames(store, files), std::vector<std::string>{"A\\B.ZIP"});
}

TEST(FindNewFiles, AppendsUnlistedFilesInByteOrderBeforeTheClosingEmptyLine)
{
    LineStore store;
    Fill(store, {{"foo.zip      05/03/94   1k [00] lower case", Entry},
                 {"TWICE.ZIP       <MISSING>  [00] ", Entry},
                 {"TWICE.ZIP       <MISSING>  [00] ", Entry},
                 {Indent + "CONT.ZIP is no name", Cont},
                 {"Nothing found"},
                 {" BLANK.ZIP comment with a leading blank"},
                 {""}});
    const auto before = LinesOf(store);
    const FindNewResult result = FindNewFiles(store, Files({"NEW2.ZIP", "FOO.ZIP", "twice.zip", "Nothing", "CONT.ZIP",
                                                            "BLANK.ZIP", "TWICE.ZIP", "TWICE.ZIP", "new1.zip"}));
    EXPECT_EQ(result, (FindNewResult{.Added = 5}));
    EXPECT_TRUE(result.Modified());
    std::vector<Line> expected(before.begin(), before.end() - 1);
    // Of three files named like the two TWICE lines, the last in byte order is new.
    for (const char* name : {"BLANK.ZIP", "CONT.ZIP", "NEW2.ZIP", "new1.zip", "twice.zip"})
        expected.push_back({Found(name), Entry});
    expected.push_back({""});  // the list's closing empty line stays last
    EXPECT_EQ(LinesOf(store), expected);

    EXPECT_EQ(FindNewFiles(store, Files({"NEW2.ZIP", "FOO.ZIP", "twice.zip", "Nothing", "CONT.ZIP", "BLANK.ZIP",
                                         "TWICE.ZIP", "TWICE.ZIP", "new1.zip"})),
              FindNewResult{});
    EXPECT_EQ(LinesOf(store), expected);
}

TEST(FindNewFiles, NamesThatCannotHeadALineAreCountedNotAdded)
{
    LineStore store;
    Fill(store, {{""}});
    const std::string longName(256, 'L');
    const FindNewResult result =
        FindNewFiles(store, Files({"with blank.zip", "+plus.zip", "ok.zip", longName.c_str()}));
    EXPECT_EQ(result.Added, 1);
    EXPECT_EQ(result.Unlistable.Count(), 3u);
    EXPECT_EQ(result.Unlistable.Names(), "+plus.zip, " + longName + " and with blank.zip");
    EXPECT_TRUE(result.NoRoom.Empty());
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{Found("ok.zip"), Entry}, {""}}));
    // A list whose last line is no empty one gets the entries at its end.
    LineStore full;
    Fill(full, {{"A.ZIP x", Entry}, {" footer"}});
    FindNewFiles(full, Files({"ok.zip"}));
    EXPECT_EQ(LinesOf(full), (std::vector<Line>{{"A.ZIP x", Entry}, {" footer"}, {Found("ok.zip"), Entry}}));
}

// Find new fills a list to its capacity: it saves, and the saved list opens
// again whole, its closing empty line still last.
TEST(FindNewFiles, AppendsWhatFitsAndTheListFilledToTheCapacityOpensAgain)
{
    constexpr std::size_t Max = LineStore::MaxLines;
    karvo::test::TempDir dir;
    std::string bytes;
    for (std::size_t i = 0; i < Max - 3; ++i)
        bytes += " filler\r\n";
    dir.Write("FILES.BBS", bytes);
    for (const char* name : {"A", "B", "C", "D", "E"})
        dir.Write(name, "x");
    LineStore store;
    ASSERT_TRUE(LoadList(store, dir / "FILES.BBS", dir.FileDirectory()).Usable());
    ASSERT_EQ(store.Count(), Max - 2);

    const FindNewResult result = FindNewFiles(store, dir.FileDirectory(), dir / "FILES.BBS");
    EXPECT_EQ(result.Added, 2);
    EXPECT_EQ(result.NoRoom.Names(), "C, D and E");
    EXPECT_TRUE(result.Unlistable.Empty());
    ASSERT_EQ(store.Count(), Max);
    ASSERT_TRUE(SaveList(store, dir / "FILES.BBS").Written);

    LineStore again;
    ASSERT_TRUE(LoadList(again, dir / "FILES.BBS", dir.FileDirectory()).Usable());
    ASSERT_EQ(again.Count(), Max);
    EXPECT_EQ(RowName(again.Text(Max - 3)), "A");
    EXPECT_EQ(RowName(again.Text(Max - 2)), "B");
    EXPECT_EQ(again.Text(Max - 1), "");
    const FindNewResult full = FindNewFiles(again, dir.FileDirectory(), dir / "FILES.BBS");
    EXPECT_EQ(full.Added, 0);
    EXPECT_EQ(full.NoRoom.Names(), "C, D and E");
}

TEST(MarkMissing, MarksMissingEntriesWithTheirContinuations)
{
    LineStore store;
    Fill(store, {{"HERE.ZIP     x", Entry},
                 {Indent + "h", Cont},
                 {"GONE.ZIP     x", Entry},
                 {Indent + "g1", Cont},
                 {Indent + "g2", Cont},
                 {"here.zip     listed twice: both stay", Entry},
                 {" comment"},
                 {Indent + "after a comment", Cont},
                 {"MARKED.ZIP   x", Entry, true},
                 {"LOWER.ZIP    x", Entry},
                 {""}});
    EXPECT_EQ(MarkMissing(store, Files({"here.zip", "lower.zip", "MARKED.ZIP", "OTHER.ZIP"})), 4);
    const std::vector<bool> marks = {false, false, true, true, true, false, false, true, true, false, false};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.IsMarked(i), marks[i]);
    }
}

TEST(MarkMissing, EmptyDirectoryMarksEveryEntryAndAbsentOneNothing)
{
    karvo::test::TempDir dir;
    dir.MakeDirectory("EMPTY");
    LineStore store;
    Fill(store, {{"A.ZIP  x", Entry}, {Indent + "a", Cont}, {" comment"}, {""}});
    // A directory that is not there may be a disk not mounted: it says
    // nothing about which files are gone.
    EXPECT_EQ(MarkMissing(store, dir.FileDirectory() + "NOWHERE\\"), 0);
    EXPECT_EQ(LinesOf(store), (std::vector<Line>{{"A.ZIP  x", Entry}, {Indent + "a", Cont}, {" comment"}, {""}}));
    EXPECT_EQ(MarkMissing(store, dir.FileDirectory() + "EMPTY\\"), 2);
    EXPECT_EQ(LinesOf(store),
              (std::vector<Line>{{"A.ZIP  x", Entry, true}, {Indent + "a", Cont, true}, {" comment"}, {""}}));
}

// Given files that count how often an operation asks for a file's date and
// size: on disk each of those is a stat.
struct CountingFiles : GivenFiles {
    using GivenFiles::GivenFiles;
    std::optional<DirectoryEntry> Describe(std::string_view name) override
    {
        // Noted before the call is passed on, so a request for a name that is not there would be
        // recorded too.
        Asked.emplace_back(name);
        return GivenFiles::Describe(name);
    }
    // Grows over all calls, in the order they are made; clear it between operations.
    std::vector<std::string> Asked;
};

TEST(ListScan, OnlyTheFilesAnOperationNeedsAreLookedAt)
{
    CountingFiles files(Files({"a.zip", "B.ZIP", "b.zip", "new.zip", "OTHER.ZIP"}));
    LineStore store;
    Fill(store, {{"A.ZIP    x", Entry}, {"B.ZIP    x", Entry}, {"GONE.ZIP x", Entry}, {"OTHER.ZIP x", Entry}, {""}});
    EXPECT_EQ(MarkMissing(store, files), 1);
    EXPECT_TRUE(store.IsMarked(2));
    EXPECT_TRUE(files.Asked.empty());

    // Find new: of B.ZIP and b.zip the first in byte order has the line.
    const FindNewResult result = FindNewFiles(store, files);
    EXPECT_EQ(result.Added, 2);
    EXPECT_EQ(store.Text(4), Found("b.zip"));
    EXPECT_EQ(store.Text(5), Found("new.zip"));
    EXPECT_EQ(files.Asked, (std::vector<std::string>{"b.zip", "new.zip"}));
}

TEST(ListScan, ScansOnlyThePlainFilesOfTheDirectory)
{
    karvo::test::TempDir dir;
    dir.Write("listed.zip", "x");
    dir.Write("new.zip", std::string(1024, 'x'));
    dir.Write(".hidden", "x");
    std::filesystem::create_directory(dir.Path() / "SUBDIR");
    LineStore store;
    Fill(store, {{"LISTED.ZIP   x", Entry}, {"GONE.ZIP     x", Entry}, {""}});
    const FindNewResult result = FindNewFiles(store, dir.FileDirectory());
    EXPECT_EQ(result.Added, 1);
    ASSERT_EQ(store.Count(), 4u);
    EXPECT_EQ(std::string(RowName(store.Text(2))), "new.zip");
    EXPECT_EQ(store.Text(2).substr(21), "   2k [00] No description available");
    EXPECT_EQ(MarkMissing(store, dir.FileDirectory()), 1);
    EXPECT_TRUE(store.IsMarked(1));
}

}  // namespace
}  // namespace lists

namespace {

TEST(ListScan, AScanStoppedByItsProgressChangesNothing)
{
    karvo::test::TempDir dir;
    for (const char* name : {"A.ZIP", "B.ZIP", "C.ZIP"})
        dir.Write(name, "x");
    lists::LineStore store;
    store.AppendLine("GONE.ZIP        <MISSING>  [00] gone", lists::LineKind::FileEntry);
    std::size_t asked = 0;
    const lists::ScanProgress stopAtTwo = [&asked](std::size_t found) {
        ++asked;
        return found < 2;
    };
    EXPECT_TRUE(lists::FindNewFiles(store, dir.FileDirectory(), {}, stopAtTwo).Cancelled);
    EXPECT_EQ(lists::MarkMissing(store, dir.FileDirectory(), stopAtTwo), -1);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_FALSE(store.IsMarked(0));
    EXPECT_EQ(asked, 4u);
    // Going on to the end does the work.
    const lists::ScanProgress always = [](std::size_t) { return true; };
    EXPECT_EQ(lists::FindNewFiles(store, dir.FileDirectory(), {}, always).Added, 3);
    EXPECT_EQ(lists::MarkMissing(store, dir.FileDirectory(), always), 1);
}

}  // namespace

namespace {

// A directory large enough that its names are worked on by a thread beside
// the read: the list operations give what they give on a small one.
TEST(ListScan, ALargeDirectoryGivesWhatASmallOneGives)
{
    // Both ways of working on the names: on the reading thread, and beside
    // the read (platform::ReadDirectoryNamesBeside).
    for (const std::int64_t size : {std::int64_t{16 * 1024}, platform::LargeReadSize}) {
        SCOPED_TRACE(size);
        karvo::test::TempDir dir;
        const auto name = [](int i) {
            char text[32];
            std::snprintf(text, sizeof text, "F%05d.ZIP", i);
            return std::string(text);
        };
        int files = 0;
        for (struct stat info = {}; ::stat(dir.Path().c_str(), &info) == 0 && (info.st_size < size || files < 2000);)
            for (const int end = files + 500; files < end; ++files)
                std::ofstream(dir / name(files));
        ASSERT_GT(files, 0);
        lists::LineStore store;
        std::vector<lists::LineStore::NewLine> lines;
        for (int i = 0; i < files; ++i) {
            if (i == 7 || i == 100 || i == files - 1)
                continue;  // the three new files
            std::string listed = name(i);
            if (i == 3)
                listed = "f00003.zip";  // listed in another case than on disk
            lines.push_back({listed + "  05/03/94   1k [00] listed", lists::LineKind::FileEntry});
            lines.push_back({std::string(32, ' ') + "more", lists::LineKind::Continuation});
        }
        lines.push_back({"GONE.ZIP     <MISSING>  [00] gone", lists::LineKind::FileEntry});
        lines.push_back({std::string(32, ' ') + "gone too", lists::LineKind::Continuation});
        lines.push_back({"A comment", lists::LineKind::Comment});
        lines.push_back({std::string(32, ' ') + "below a comment", lists::LineKind::Continuation});
        store.InsertLinesAt(0, std::move(lines));
        const std::size_t count = store.Count();

        // Stopped by its progress, nothing is changed.
        const lists::ScanProgress stopAt = [](std::size_t found) { return found < 1000; };
        EXPECT_TRUE(lists::FindNewFiles(store, dir.FileDirectory(), {}, stopAt).Cancelled);
        EXPECT_EQ(lists::MarkMissing(store, dir.FileDirectory(), stopAt), -1);
        EXPECT_EQ(store.Count(), count);
        EXPECT_FALSE(store.IsMarked(count - 4));

        EXPECT_EQ(lists::MarkMissing(store, dir.FileDirectory()), 3);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(store.IsMarked(i), i == count - 4 || i == count - 3 || i == count - 1) << i;
        const lists::FindNewResult result = lists::FindNewFiles(store, dir.FileDirectory());
        EXPECT_EQ(result.Added, 3);
        ASSERT_EQ(store.Count(), count + 3);
        EXPECT_EQ(std::string(lists::RowName(store.Text(count))), name(7));
        EXPECT_EQ(std::string(lists::RowName(store.Text(count + 1))), name(100));
        EXPECT_EQ(std::string(lists::RowName(store.Text(count + 2))), name(files - 1));

        // Opening: the names found in any case, the date and size of each.
        const std::string list = dir.Write("LIST.BBS", "f00001.zip one\r\nF00002.ZIP two\r\nNOPE.ZIP none\r\n");
        lists::LineStore opened;
        ASSERT_TRUE(lists::LoadList(opened, list, dir.FileDirectory()).Usable());
        ASSERT_EQ(opened.Count(), 4u);
        EXPECT_EQ(opened.Text(0).find("<MISSING>"), std::string::npos);
        EXPECT_EQ(opened.Text(1).find("<MISSING>"), std::string::npos);
        EXPECT_NE(opened.Text(2).find("<MISSING>"), std::string::npos);
    }
}

}  // namespace

namespace {

// A source whose read hands on every name and then fails, as a directory
// whose read breaks off part-way does.
class FailingFiles final : public lists::GivenFiles {
public:
    using GivenFiles::GivenFiles;
    bool ReadNamesBeside(const std::function<void()>& prepare, const NameVisit& visit,
                         const lists::ScanProgress& progress) override
    {
        GivenFiles::ReadNamesBeside(prepare, visit, progress);
        return false;
    }
};

TEST(ListScan, AReadThatFailsPartWayChangesNothing)
{
    FailingFiles files({{"LISTED.ZIP", 0x1C650000, 1}, {"NEW.ZIP", 0x1C650000, 1}});
    lists::LineStore store;
    store.AppendLine("LISTED.ZIP  05/03/94   1k [00] here", lists::LineKind::FileEntry);
    store.AppendLine("GONE.ZIP    05/03/94   1k [00] gone", lists::LineKind::FileEntry);
    EXPECT_TRUE(lists::UnlistedNames(store, files).empty());
    EXPECT_EQ(lists::FindNewFiles(store, files), (lists::FindNewResult{.Unreadable = true}));
    EXPECT_EQ(lists::MarkMissing(store, files), 0);
    EXPECT_FALSE(lists::LinesWithoutFile(store, files));
    EXPECT_EQ(store.Count(), 2u);
    EXPECT_FALSE(store.IsMarked(1));
}

}  // namespace
