#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/LineStore.h"
#include "lists/ListFormat.h"
#include "lists/ListSearch.h"

namespace {

using lists::LineKind;
using lists::LineStore;
using lists::SearchHit;

// Rows as the reader builds them: an entry's name field, its date and size
// block, then the counter and description.
LineStore Store(const std::vector<std::pair<std::string, LineKind>>& rows)
{
    LineStore store;
    for (const auto& [text, kind] : rows)
        store.AppendLine(text, kind);
    return store;
}

const std::string Block = "24/12/26  12k ";  // the 14 columns of date and size

TEST(ListSearch, MatchesNameAndDescriptionWithoutRegardToCaseIncludingCodePage437)
{
    const LineStore store = Store({
        {"DOOM19S.ZIP  " + Block + "[77] Shareware episode", LineKind::FileEntry},
        {"TETRIS.ZIP   " + Block + "[23] Tr\x82s amusant \x8E\x94", LineKind::FileEntry},
        {std::string(32, ' ') + "a description line", LineKind::Continuation},
        {" Games and fun - upload yours!", LineKind::Comment},
    });
    struct Row {
        std::size_t Line;
        std::string Text;
        bool Holds;
    };
    const Row rows[] = {
        {0, "doom", true},
        {0, "EPISODE", true},
        {0, "19s.zip  ", false},  // the blanks of the name field are not the name's
        {0, "24/12", false},      // the date is the view's, not the sysop's text
        {0, "12k", false},
        {1, "TR\x90S", true},   // é and É
        {1, "\x84\x99", true},  // ä/Ä and ö/Ö
        {1, "tres", false},     // an accent is no case
        {2, "DESCRIPTION LINE", true},
        {3, "UPLOAD", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        EXPECT_EQ(lists::LineHolds(store, row.Line, row.Text), row.Holds);
    }
    EXPECT_EQ(lists::FoldCase437('z'), 'Z');
    EXPECT_EQ(lists::FoldCase437(0xA4), 0xA5);
    EXPECT_EQ(lists::FoldCase437(0x85), 0x85);  // à has no capital in code page 437
}

TEST(ListSearch, FindsTheNextLineAfterTheFocusAndWrapsOnce)
{
    const LineStore store = Store({
        {" doom comment", LineKind::Comment},
        {"A.ZIP        " + Block + "[00] nothing", LineKind::FileEntry},
        {"DOOM.ZIP     " + Block + "[00] game", LineKind::FileEntry},
        {"B.ZIP        " + Block + "[00] nothing", LineKind::FileEntry},
    });
    EXPECT_EQ(lists::FindNextLine(store, 0, "doom"), (SearchHit{2, false}));
    EXPECT_EQ(lists::FindNextLine(store, 2, "doom"), (SearchHit{0, true}));
    // The focused line itself is found last, after the wrap.
    EXPECT_EQ(lists::FindNextLine(store, 1, "a.zip"), (SearchHit{1, true}));
    EXPECT_EQ(lists::FindNextLine(store, 3, "quake"), std::nullopt);
    EXPECT_EQ(lists::FindNextLine(store, 0, ""), std::nullopt);
    EXPECT_EQ(lists::FindNextLine(LineStore(), 0, "doom"), std::nullopt);
}

}  // namespace
