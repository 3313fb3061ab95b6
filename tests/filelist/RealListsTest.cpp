/*
 * Runs a directory of real list files through load, save, reload and save again, each as a copy in
 * its own temporary directory. The first save may change the layout but must keep all text, which
 * ExpectNothingLost checks line by line. The second save must give the same bytes as the first, so
 * saving settles after one round. Lists too long for a LineStore must be refused whole.
 */
#include "filelist/ListReader.h"
#include "filelist/ListWriter.h"
#include "tests/filelist/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace filelist {
namespace {

// Splits at CR LF, CR or LF and stops at Ctrl-Z: "a\r\n\nb\x1A" followed by more text gives "a",
// "" and "b".
std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1A')
            break;
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without a line end still counts, while a closing line end adds no empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}

// Whether every byte of `wanted` appears in `text`, in order.
bool IsSubsequence(const std::string& wanted, const std::string& text)
{
    // Taking the first match for each byte is enough: an earlier match leaves at least as much
    // text for the bytes that follow.
    std::size_t at = 0;
    for (char c : text)
        if (at < wanted.size() && c == wanted[at])
            ++at;
    return at == wanted.size();
}

// Every non-blank byte of every original line, in order, must be found in
// one line of the saved list, the lines in order: the saved text may add
// blanks, counters and "+" signs but must not drop anything.
void ExpectNothingLost(const std::string& original, const std::string& saved)
{
    const std::vector<std::string> before = SplitLines(original);
    const std::vector<std::string> after = SplitLines(saved);
    // Moves forward only and is kept from line to line, so each saved line can stand for one
    // original line at most and swapped lines show up as lost.
    std::size_t at = 0;
    for (const std::string& line : before) {
        const std::string wanted = WithoutBlanks(line);
        // An empty string is a subsequence of anything and would use up a saved line that a later
        // original line needs.
        if (wanted.empty())
            continue;
        while (at < after.size() && !IsSubsequence(wanted, WithoutBlanks(after[at])))
            ++at;
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_LT(at, after.size()) << "lost: " << line;
        ++at;
    }
}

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
        karvotest::TempDir dir;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        dir.Write("FILES.BBS", original);
        LineStore store;
        const LoadResult loaded = LoadList(store, dir / "FILES.BBS", dir.FileDirectory());
        ASSERT_TRUE(loaded.Opened);
        // The store also holds a closing empty line, so a list of exactly MaxLines lines is
        // already too long.
        if (SplitLines(original).size() >= LineStore::MaxLines) {
            EXPECT_TRUE(loaded.TooLong);
            EXPECT_EQ(store.Count(), 0u);
            continue;
        }
        ASSERT_TRUE(loaded.Usable());
        ASSERT_TRUE(SaveList(store, dir / "FILES.BBS").Written);
        const std::string first = dir.Read("FILES.BBS");
        ExpectNothingLost(original, first);
        LineStore again;
        ASSERT_TRUE(LoadList(again, dir / "FILES.BBS", dir.FileDirectory()).Usable());
        ASSERT_TRUE(SaveList(again, dir / "FILES.BBS").Written);
        EXPECT_EQ(dir.Read("FILES.BBS"), first);
        // The second save keeps the file it replaces as the backup, and that file was the result
        // of the first save.
        EXPECT_EQ(dir.Read("FILES.bak"), first);
    }
    // Without this count a directory with no matching lists would pass unnoticed. Refused lists
    // are counted too.
    EXPECT_EQ(tried, 11);
}

}  // namespace
}  // namespace filelist
