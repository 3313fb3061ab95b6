#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "tests/lists/ListCheck.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace lists {
namespace {

TEST(RealLists, LoadSaveAndReloadLoseNothingAndSettle)
{
    const std::filesystem::path lists = KARVO_REAL_LISTS;
    ASSERT_TRUE(std::filesystem::is_directory(lists)) << lists;
    int tried = 0;
    for (const auto& entry : std::filesystem::directory_iterator(lists)) {
        if (entry.path().extension() != ".bbs")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++tried;
        karvo::test::TempDir dir;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        dir.Write("FILES.BBS", original);
        LineStore store;
        const LoadResult loaded = LoadList(store, dir / "FILES.BBS", dir.FileDirectory());
        ASSERT_TRUE(loaded.Opened);
        if (karvotest::SplitListLines(original).size() >= LineStore::MaxLines) {
            EXPECT_TRUE(loaded.TooLong);
            EXPECT_EQ(store.Count(), 0u);
            continue;
        }
        ASSERT_TRUE(loaded.Usable());
        ASSERT_TRUE(SaveList(store, dir / "FILES.BBS").Written);
        const std::string first = dir.Read("FILES.BBS");
        EXPECT_EQ(karvotest::FirstLostLine(original, first), std::nullopt);
        // Every line the writer has no cause to change (a comment, a "+" or
        // TAB-led continuation) comes back byte for byte, in its place.
        const std::vector<std::string> read = karvotest::SplitListLines(original);
        const std::vector<std::string> written = karvotest::SplitListLines(first);
        ASSERT_GE(written.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (store.Kind(i) == LineKind::FileEntry || (store.Kind(i) == LineKind::Continuation && read[i][0] == ' '))
                continue;
            if (store.Kind(i) == LineKind::Comment && !read[i].empty() && read[i][0] == '+')
                continue;  // an orphan "+" line gains a blank
            EXPECT_EQ(written[i], read[i]) << "line " << i + 1;
        }
        LineStore again;
        ASSERT_TRUE(LoadList(again, dir / "FILES.BBS", dir.FileDirectory()).Usable());
        ASSERT_TRUE(SaveList(again, dir / "FILES.BBS").Written);
        EXPECT_EQ(dir.Read("FILES.BBS"), first);
        EXPECT_EQ(dir.Read("FILES.bak"), first);
    }
    EXPECT_EQ(tried, 11);
}

// The check reads a list's names without its rows: they must be the names
// the rows of the opened list begin with, line for line, and the count of
// lines the store holds, on every real list and on lines made to be hard.
TEST(RealLists, TheNamesReadAloneAreTheNamesOfTheRows)
{
    std::vector<std::string> texts = {
        "A.ZIP\r\n\tTAB-led continuation\r\n\r\n\tTAB word comment\r\n\tnoblank\r\n+orphan x\r\n x\r\nB [1] y",
        "",
        "\r\n\r\n",
        "ONE.ZIP last line without its end",
    };
    for (const auto& entry : std::filesystem::directory_iterator(KARVO_REAL_LISTS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        karvo::test::TempDir dir;
        dir.Write("FILES.BBS", text);
        LineStore store;
        ListNames names;
        const LoadResult loaded = LoadListText(store, dir / "FILES.BBS");
        EXPECT_EQ(ReadListNames(names, dir / "FILES.BBS"), loaded);
        if (!loaded.Usable())
            continue;
        std::vector<std::pair<std::string, bool>> fromRows, read;
        for (std::size_t i = 0; i < store.Count(); ++i)
            if (const std::string_view name = RowName(store.Text(i)); !name.empty())
                fromRows.emplace_back(name, store.Kind(i) == LineKind::FileEntry);
        for (const ListNames::Line& line : names.Lines)
            read.emplace_back(names.NameOf(line), line.IsEntry);
        EXPECT_EQ(read, fromRows);
        EXPECT_EQ(names.LineCount, store.Count());
    }
}

}  // namespace
}  // namespace lists
