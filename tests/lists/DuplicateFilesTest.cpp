#include "lists/DuplicateFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "lists/ListFormat.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

namespace {

using karvo::test::TempDir;
using lists::DiskFile;
using lists::DuplicateGroup;
using lists::DuplicateKind;
using lists::FilePlace;

constexpr std::size_t NoLine = FilePlace::NoLine;

TEST(DuplicateFiles, EntriesNamingOneFileInOneListOrTwoAreGrouped)
{
    const std::vector<DuplicateGroup> groups = lists::GroupSameNames({
        {0, "GAME.ZIP", 3},
        {1, "game.zip", 0},
        {0, "ALONE.ZIP", 1},
        {2, "TWICE.TXT", 4},
        {2, "Twice.txt", 9},
        {1, "OTHER.ZIP", 2},
    });
    EXPECT_EQ(groups, (std::vector<DuplicateGroup>{
                          {DuplicateKind::SameName, {{0, "GAME.ZIP", 3}, {1, "game.zip", 0}}},
                          {DuplicateKind::SameName, {{2, "TWICE.TXT", 4}, {2, "Twice.txt", 9}}},
                      }));
}

// Digests by the file's contents as the test gives them, counting reads.
struct CountingDigester {
    std::optional<std::string> operator()(const DiskFile& file)
    {
        ++Reads[file.Place.Name];
        const auto found = Contents.find(file.Place.Name);
        if (found == Contents.end())
            return std::nullopt;
        return found->second;
    }
    std::map<std::string, std::string> Contents;
    std::map<std::string, int> Reads;
};

TEST(DuplicateFiles, OnlyFilesOfOneSizeAreReadAndEachOnce)
{
    CountingDigester digest;
    digest.Contents = {{"A.ZIP", "aaaa"},   {"COPY.ZIP", "aaaa"}, {"B.ZIP", "bbbb"},
                       {"UNIQUE.ZIP", "u"}, {"ONE.ZIP", "x"},     {"TWO.ZIP", "y"}};
    const std::vector<DiskFile> files = {
        {{0, "A.ZIP", 1}, 4, 1, 10},        {{1, "COPY.ZIP", NoLine}, 4, 1, 11}, {{1, "B.ZIP", 2}, 4, 1, 12},
        {{0, "UNIQUE.ZIP", 2}, 999, 1, 13}, {{0, "ONE.ZIP", 3}, 7, 1, 14},       {{0, "TWO.ZIP", 4}, 7, 1, 15},
    };
    const std::vector<DuplicateGroup> groups = lists::GroupSameContents(files, std::ref(digest));
    EXPECT_EQ(groups, (std::vector<DuplicateGroup>{
                          {DuplicateKind::SameContents, {{0, "A.ZIP", 1}, {1, "COPY.ZIP", NoLine}}},
                      }));
    // The file of a size no other file has is never read.
    EXPECT_EQ(digest.Reads, (std::map<std::string, int>{
                                {"A.ZIP", 1}, {"B.ZIP", 1}, {"COPY.ZIP", 1}, {"ONE.ZIP", 1}, {"TWO.ZIP", 1}}));

    // Asked for one area's duplicates, sizes that area has no file of are
    // not read.
    CountingDigester onlyOne;
    onlyOne.Contents = digest.Contents;
    const std::vector<DiskFile> others = {{{1, "X.ZIP", 0}, 5, 1, 20}, {{2, "Y.ZIP", 0}, 5, 1, 21}};
    EXPECT_TRUE(lists::GroupSameContents(others, std::ref(onlyOne), 0).empty());
    EXPECT_TRUE(onlyOne.Reads.empty());
}

TEST(DuplicateFiles, OneFileSeenTwiceIsACopyOnlyUnderAnotherName)
{
    CountingDigester digest;
    const std::vector<DiskFile> files = {
        // Two areas that share a directory see one directory entry twice.
        {{0, "SHARED.ZIP", 0}, 9, 1, 30},
        {{1, "SHARED.ZIP", 5}, 9, 1, 30},
        // Two names of one file (a hard link) are equal without a read.
        {{0, "LINK1.ZIP", 1}, 8, 1, 31},
        {{0, "LINK2.ZIP", 2}, 8, 1, 31},
        // Empty files are all alike, and no copies.
        {{0, "EMPTY1", 3}, 0, 1, 32},
        {{0, "EMPTY2", 4}, 0, 1, 33},
        // A file that cannot be read is compared with nothing.
        {{0, "GONE1.ZIP", 6}, 3, 1, 34},
        {{1, "GONE2.ZIP", 7}, 3, 1, 35},
    };
    EXPECT_EQ(lists::GroupSameContents(files, std::ref(digest)),
              (std::vector<DuplicateGroup>{
                  {DuplicateKind::SameContents, {{0, "LINK1.ZIP", 1}, {0, "LINK2.ZIP", 2}}},
              }));
    EXPECT_EQ(digest.Reads, (std::map<std::string, int>{{"GONE1.ZIP", 1}, {"GONE2.ZIP", 1}}));
}

TEST(DuplicateFiles, SearchesTheAreasOnDiskAndAWindowsOwnLines)
{
    TempDir dir;
    dir.Write("a/GAME.ZIP", "the game");
    dir.Write("a/LINKED.ZIP", "linked");
    ::link((dir / "a/LINKED.ZIP").c_str(), (dir / "a/LINKED2.ZIP").c_str());
    // A separator line and a file gone everywhere, each listed twice, are
    // no duplicates: the first is no file, the second is missing.
    dir.Write("a/FILES.BBS", "GAME.ZIP a game\r\n---------\r\n---------\r\nGONE.ZIP\r\nGONE.ZIP\r\n");
    dir.Write("b/game.zip", "another game");
    dir.Write("b/Copy.zip", "the game");
    dir.Write("b/FILES.BBS", "game.zip the other\r\n");
    std::vector<lists::DuplicateArea> areas = {{dir / "a/FILES.BBS", dir / "a/", nullptr},
                                               {dir / "b/FILES.BBS", dir / "b/", nullptr}};
    const lists::DuplicateSearch search = lists::FindDuplicates(areas);
    EXPECT_TRUE(search.Errors.empty());
    EXPECT_EQ(search.Groups, (std::vector<DuplicateGroup>{
                                 {DuplicateKind::SameName, {{0, "GAME.ZIP", 0}, {1, "game.zip", 0}}},
                                 {DuplicateKind::SameContents, {{0, "GAME.ZIP", 0}, {1, "Copy.zip", NoLine}}},
                                 {DuplicateKind::SameContents, {{0, "LINKED.ZIP", NoLine}, {0, "LINKED2.ZIP", NoLine}}},
                             }));

    // A window's lines stand for its list: the entry it has just added.
    lists::LineStore store;
    lists::test::Fill(store, {{lists::MissingPrefix("OTHER.ZIP") + "[00] x", lists::LineKind::FileEntry},
                              {lists::MissingPrefix("COPY.ZIP") + "[00] now listed", lists::LineKind::FileEntry}});
    areas[1].Store = &store;
    const lists::DuplicateSearch ofB = lists::FindDuplicates(areas, 1);
    EXPECT_EQ(ofB.Groups, (std::vector<DuplicateGroup>{
                              {DuplicateKind::SameContents, {{0, "GAME.ZIP", 0}, {1, "Copy.zip", 1}}},
                          }));

    // An area that cannot be read is named; the others are searched.
    std::filesystem::remove_all(dir / "b");
    const lists::DuplicateSearch without = lists::FindDuplicates(areas);
    ASSERT_EQ(without.Errors.size(), 1u);
    EXPECT_EQ(without.Errors[0].Area, 1u);
    EXPECT_TRUE(without.Errors[0].Why.ends_with(" cannot be read: No such file or directory")) << without.Errors[0].Why;
    EXPECT_EQ(without.Groups.size(), 1u);
    // Progress may stop the search.
    EXPECT_TRUE(lists::FindDuplicates(areas, std::nullopt, [](std::size_t, std::size_t) { return false; }).Cancelled);
}

}  // namespace
