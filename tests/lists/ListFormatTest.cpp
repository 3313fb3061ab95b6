#include "lists/ListFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace lists {
namespace {

// Packs a date as DOS does: years since 1980 from bit 9, month from bit 5, day below, all in the
// upper 16 bits with the time half left zero. 5 March 1994 gives 14 << 9 | 3 << 5 | 5 = 0x1C65,
// hence 0x1C650000. The arithmetic is unsigned, so a year before 1980 would wrap around.
std::uint32_t PackedDate(unsigned year, unsigned month, unsigned day)
{
    return ((year - 1980) << 9 | month << 5 | day) << 16;
}

// A file directory holding FOO.ZIP (1023 bytes, 5 March 1994).
const DirectoryEntry* FakeLookup(std::string_view name)
{
    // Static, so the returned pointer stays valid after the call. The name must match exactly; for
    // another one the null result leads to the <MISSING> mark.
    static const DirectoryEntry foo{"FOO.ZIP", PackedDate(1994, 3, 5), 1023};
    return name == "FOO.ZIP" ? &foo : nullptr;
}

// Reads the lines, then writes the rows back.
std::vector<std::string> ReadAndWrite(const std::vector<std::string>& lines)
{
    // One state serves the whole list: whether a '+' or indented line continues an entry or is a
    // comment depends on the lines before it.
    ReaderState state = ReaderState::OutsideEntry;
    std::vector<std::string> written;
    for (const std::string& line : lines) {
        const ListRow row = BuildListRow(line, state, FakeLookup);
        written.push_back(WrittenLine(row.Text, row.Kind));
    }
    return written;
}

TEST(ListFormat, SizeFigures)
{
    // The figure is the whole units plus one, in four columns: 1023 bytes show 1k, 1024 show 2k.
    // 10238976 is 9999 * 1024 and would need 10000k, so it moves on to megabytes, 9 + 1 = 10M.
    // Above gigabytes there is no further unit, so the largest value stops at 9999G.
    const struct {
        std::uint64_t Bytes;
        const char* Shown;
    } cases[] = {
        {0, "   1k "},
        {1023, "   1k "},
        {1024, "   2k "},
        {10238975, "9999k "},
        {10238976, "  10M "},
        {9999ULL * 1048576 - 1, "9999M "},
        {9999ULL * 1048576, "  10G "},
        {~0ULL, "9999G "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bytes);
        EXPECT_EQ(FormatSize(c.Bytes), c.Shown);
    }
}

TEST(ListFormat, Dates)
{
    EXPECT_EQ(FormatDate(PackedDate(1994, 3, 5)), "05/03/94");
    EXPECT_EQ(FormatDate(PackedDate(2001, 1, 1)), "01/01/01");
    // The lower 16 bits hold the time; setting them must not change the date.
    EXPECT_EQ(FormatDate(PackedDate(1980, 12, 31) | 0xBF7D), "31/12/80");
}

TEST(ListFormat, PrefixesKeepLongNamesWhole)
{
    EXPECT_EQ(FoundPrefix("FOO.ZIP", PackedDate(1994, 3, 5), 1024), "FOO.ZIP      05/03/94   2k ");
    EXPECT_EQ(MissingPrefix("FOO.ZIP"), "FOO.ZIP         <MISSING>  ");
    // 27 columns: the name padded to 12, a blank, 8 for the date and 6 for the size. The missing
    // prefix fills the same width, so descriptions line up either way.
    EXPECT_EQ(FoundPrefix("ABCDEFGH.ZIP", 0, 0).size(), 27u);
    // A name of 16 characters is not cut; it pushes the rest 4 columns to the right, in both kinds
    // of prefix.
    EXPECT_EQ(MissingPrefix("AmigaFax1_42.lha"), "AmigaFax1_42.lha    <MISSING>  ");
    EXPECT_EQ(FoundPrefix("AmigaFax1_42.lha", PackedDate(1996, 1, 2), 0), "AmigaFax1_42.lha 02/01/96   1k ");
    const std::string row = NoDescriptionRow({"NEW.ZIP", PackedDate(2026, 12, 22), 5000});
    EXPECT_EQ(row, "NEW.ZIP      22/12/26   5k [00] No description available");
    EXPECT_EQ(row.size(), 56u);
}

TEST(ListFormat, RowsBuiltFromListLines)
{
    const std::string indent(32, ' ');
    const struct {
        const char* Line;
        bool Inside;
        ListRow Row;
        bool InsideAfter;
    } cases[] = {
        {"FOO.ZIP Great game", false, {"FOO.ZIP      05/03/94   1k [00] Great game", LineKind::FileEntry}, true},
        {"FOO.ZIP [05] Great game", true, {"FOO.ZIP      05/03/94   1k [05] Great game", LineKind::FileEntry}, true},
        {"FOO.ZIP   [05] Great game", false, {"FOO.ZIP      05/03/94   1k [05] Great game", LineKind::FileEntry}, true},
        {"BAR.ZIP", false, {"BAR.ZIP         <MISSING>  [00] ", LineKind::FileEntry}, true},
        {"BAR.ZIP Good [shareware] game",
         false,
         {"BAR.ZIP         <MISSING>  [00] Good [shareware] game", LineKind::FileEntry},
         true},
        {"BAR.ZIP  [never closed", false, {"BAR.ZIP         <MISSING>  [never closed", LineKind::FileEntry}, true},
        // TAB-led lines continue an entry as blank-led ones do, TABs kept.
        {"\t\tTAB desc", true, {std::string(TabLedIndent, ' ') + "\t\tTAB desc", LineKind::Continuation}, true},
        {"\tTAB desc", false, {"\tTAB desc", LineKind::Comment}, false},
        {"+ second line", true, {indent + " second line", LineKind::Continuation}, true},
        {"+\tsecond line", true, {indent + "\tsecond line", LineKind::Continuation}, true},
        {"  \tsecond line", true, {indent + "\tsecond line", LineKind::Continuation}, true},
        {"   second line", true, {indent + "second line", LineKind::Continuation}, true},
        {"     ", true, {indent, LineKind::Continuation}, true},
        {" Games section", false, {" Games section", LineKind::Comment}, false},
        {"+orphan", false, {" +orphan", LineKind::Comment}, false},
        {"", true, {"", LineKind::Comment}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        ReaderState state = c.Inside ? ReaderState::InsideEntry : ReaderState::OutsideEntry;
        EXPECT_EQ(BuildListRow(c.Line, state, FakeLookup), c.Row);
        EXPECT_EQ(state == ReaderState::InsideEntry, c.InsideAfter);
    }
}

TEST(ListFormat, ReadAndWrittenBackWithoutChanges)
{
    const struct {
        std::vector<std::string> Read, Written;
    } cases[] = {
        {{"FOO.ZIP Great game"}, {"FOO.ZIP      [00] Great game"}},
        {{"FOO.ZIP [05] Great game"}, {"FOO.ZIP      [05] Great game"}},
        {{"FOO.ZIP   [05] Great game"}, {"FOO.ZIP      [05] Great game"}},
        {{"MISSING.ZIP   [05] Great game"}, {"MISSING.ZIP  [05] Great game"}},
        {{"FOO.ZIP x", "+ second line"}, {"FOO.ZIP      [00] x", "+ second line"}},
        {{"FOO.ZIP x", "+\tsecond"}, {"FOO.ZIP      [00] x", "+\tsecond"}},
        {{"FOO.ZIP x", "   second line"}, {"FOO.ZIP      [00] x", "+second line"}},
        {{"", " Games section"}, {"", " Games section"}},
        {{"", "+orphan"}, {"", " +orphan"}},
        {{"AmigaFax1_42.lha   502K Fax"}, {"AmigaFax1_42.lha [00]   502K Fax"}},
        {{std::string(79, '-')}, {std::string(79, '-') + " [00] "}},
        {{"A.ZIP [1]  x [y]"}, {"A.ZIP        [1]  x [y]"}},
        {{"\xDB\xB0\x01 \x1B[0m"}, {"\xDB\xB0\x01          [00] \x1B[0m"}},
        {{"FOO.ZIP [07] x", "\t\tsecond", "\tthird"}, {"FOO.ZIP      [07] x", "\t\tsecond", "\tthird"}},
        {{"", "\tTAB comment"}, {"", "\tTAB comment"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Read.front());
        const std::vector<std::string> first = ReadAndWrite(c.Read);
        EXPECT_EQ(first, c.Written);
        EXPECT_EQ(ReadAndWrite(first), first);
    }
}

TEST(ListFormat, WrittenLinesOfRowsFromElsewhere)
{
    EXPECT_EQ(WrittenLine("", LineKind::FileEntry), "");
    EXPECT_EQ(WrittenLine("NONAME", LineKind::FileEntry), "NONAME");
    EXPECT_EQ(WrittenLine("   short", LineKind::Continuation), "+short");
    EXPECT_EQ(WrittenLine(std::string(40, ' '), LineKind::Continuation), "+        ");
    // A text that begins with a TAB keeps its "+" unless the row was read
    // from a TAB-led line.
    EXPECT_EQ(WrittenLine(std::string(ContinuationIndent, ' ') + "\tx", LineKind::Continuation), "+\tx");
    EXPECT_EQ(WrittenLine("  \tx", LineKind::Continuation), "+\tx");
    EXPECT_EQ(WrittenLine(std::string(TabLedIndent, ' ') + "\tx", LineKind::Continuation), "\tx");
}

TEST(ListFormat, RowNamesAndListableNames)
{
    EXPECT_EQ(RowName("FOO.ZIP      05/03/94"), "FOO.ZIP");
    EXPECT_EQ(RowName("NOBLANK"), "");
    EXPECT_EQ(RowName("  indented"), "");
    const struct {
        std::string Name;
        bool Listable;
    } cases[] = {
        {"FOO.ZIP", true},
        {"\xE1\xDB.txt", true},
        {std::string(255, 'a'), true},
        {"", false},
        {"two words", false},
        {"+plus", false},
        {"\ttab", false},
        {"in\ttab", true},
        {"cr\rlf", false},
        {"nl\n", false},
        {"eof\x1A", false},
        {"back\\slash", false},
        {std::string(256, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CanStandInListLine(c.Name), c.Listable);
    }
}

}  // namespace
}  // namespace lists
