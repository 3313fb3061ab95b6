#include "lists/DiskAdditions.h"

#include "lists/ListFormat.h"
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "platform/Files.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lists {
namespace {

using test::Comment;
using test::Cont;
using test::Entry;
using test::Fill;

// A list file read as the editor reads it.
LineStore Read(const karvo::test::TempDir& dir, const std::string& text)
{
    dir.Write("FILES.BBS", text);
    LineStore store;
    EXPECT_TRUE(LoadListText(store, dir / "FILES.BBS").Usable());
    return store;
}

const std::string Base =
    "   Our uploads\r\n"
    "\r\n"
    "ONE.ZIP     The first file\r\n"
    "                  with a second line\r\n"
    "TWO.ZIP     The second file\r\n";

TEST(DiskAdditions, TellsEntriesAddedOnDiskFromOtherChanges)
{
    const struct {
        const char* What;
        std::string Disk;
        bool ChangedOtherwise;
        std::vector<std::string> Added;  // name and its row count, "NAME/2"
    } cases[] = {
        {"the same lines", Base, false, {}},
        {"the same lines, ending in an empty line", Base + "\r\n", false, {}},
        {"entries appended, with continuation lines",
         Base + "NEW1.ZIP    A new one\r\n |  its second line\r\n\tand a TAB-led third\r\nNEW2.ZIP    Another\r\n\r\n",
         false,
         {"NEW1.ZIP/3", "NEW2.ZIP/1"}},
        {"an entry inserted between two",
         "   Our uploads\r\n\r\nONE.ZIP     The first file\r\n                  with a second line\r\n"
         "MID.ZIP     In between\r\nTWO.ZIP     The second file\r\n",
         false,
         {"MID.ZIP/1"}},
        {"a copy of a listed entry appended", Base + "one.zip     The first file again\r\n", false, {"one.zip/1"}},
        {"an entry removed", "   Our uploads\r\n\r\nTWO.ZIP     The second file\r\n", true, {}},
        {"a description changed, with an entry added",
         "   Our uploads\r\n\r\nONE.ZIP     The first file\r\n                  with another line\r\n"
         "TWO.ZIP     The second file\r\nNEW1.ZIP    A new one\r\n",
         true,
         {}},
        {"a continuation line added to a listed entry", Base + "                  more of TWO\r\n", true, {}},
        {"a comment added", Base + "\r\n   More uploads below\r\n", true, {}},
        {"two entries swapped",
         "   Our uploads\r\n\r\nTWO.ZIP     The second file\r\nONE.ZIP     The first file\r\n"
         "                  with a second line\r\n",
         true,
         {}},
    };
    karvo::test::TempDir dir;
    const ListBase base = ListBase::Of(Read(dir, Base));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const DiskAdditions found = FindDiskAdditions(base, Read(dir, c.Disk));
        EXPECT_EQ(found.ChangedOtherwise, c.ChangedOtherwise);
        std::vector<std::string> added;
        for (const DiskAdditions::Entry& entry : found.Entries)
            added.push_back(entry.Name + "/" + std::to_string(entry.Rows.size()));
        EXPECT_EQ(added, c.Added);
    }
}

TEST(DiskAdditions, AListThatWasNotThereHasEveryEntryAdded)
{
    karvo::test::TempDir dir;
    const DiskAdditions found =
        FindDiskAdditions(ListBase{}, Read(dir, "NEW1.ZIP    A new one\r\nNEW2.ZIP    Another\r\n"));
    EXPECT_FALSE(found.ChangedOtherwise);
    ASSERT_EQ(found.Entries.size(), 2U);
    EXPECT_TRUE(
        FindDiskAdditions(ListBase{}, Read(dir, "   A comment first\r\nNEW1.ZIP    A new one\r\n")).ChangedOtherwise);
}

// The base of a list the window saved holds its lines as they read back:
// a comment the sysop inserted below an entry, led by blanks, a "+" or a
// TAB, continues that entry on disk, so the list read after a save (and
// after a night that only added entries) still matches it.
TEST(DiskAdditions, TheBaseOfASavedListHoldsItsCommentsAsTheyReadBack)
{
    karvo::test::TempDir dir;
    LineStore window = Read(dir, Base);
    std::size_t at = window.AppendPosition();
    for (const char* comment : {"  Added by hand", "+and a plus", "\tand a TAB", "", "   More below"})
        window.InsertLineAt(at++, comment, Comment);
    ASSERT_TRUE(SaveList(window, dir / "FILES.BBS").Written);
    const ListBase base = ListBase::Of(window);
    const std::string saved = dir.Read("FILES.BBS");

    EXPECT_TRUE(FindDiskAdditions(base, Read(dir, saved)).SameAsBase()) << saved;
    // The night's entry goes before the closing empty line, as --add-new puts it.
    ASSERT_EQ(saved.substr(saved.size() - 4), "\r\n\r\n");
    const std::string atEnd = saved.substr(0, saved.size() - 2) + "NEW1.ZIP    A new one\r\n\r\n";
    const DiskAdditions added = FindDiskAdditions(base, Read(dir, atEnd));
    EXPECT_FALSE(added.ChangedOtherwise) << saved;
    ASSERT_EQ(added.Entries.size(), 1U);
    EXPECT_EQ(added.Entries[0].Name, "NEW1.ZIP");
    // The comment below the empty line stays a comment: one that changed is
    // still a change.
    std::string reworded = saved;
    reworded.replace(reworded.find("More below"), 10, "Less below");
    EXPECT_TRUE(FindDiskAdditions(base, Read(dir, reworded)).ChangedOtherwise);
}

// The window's own changes stay; the added entries go to the end of its
// list, before the closing empty line, as they were on disk, and an entry
// the window lists already (by name, in any case) is not taken twice.
TEST(DiskAdditions, TakingInAppendsTheEntriesTheStoreDoesNotList)
{
    karvo::test::TempDir dir;
    const DiskAdditions found =
        FindDiskAdditions(ListBase::Of(Read(dir, Base)),
                          Read(dir, Base + "NEW1.ZIP    A new one\r\n |  its second line\r\nNEW2.ZIP    Another\r\n"));
    ASSERT_EQ(found.Entries.size(), 2U);

    LineStore window = Read(dir, Base);
    window.SetText(0, "Our uploads, edited");
    window.InsertLineAt(window.AppendPosition(), "new2.zip      mine, by hand", LineKind::FileEntry);
    EXPECT_EQ(CountAlreadyListed(window, found), 1U);
    const std::size_t before = window.Count();
    const TakeInResult taken = TakeInAdditions(window, found);
    EXPECT_EQ(taken.Taken, 1U);
    EXPECT_EQ(taken.AlreadyListed, 1U);
    EXPECT_FALSE(taken.NoRoom);
    ASSERT_EQ(window.Count(), before + 2);
    EXPECT_EQ(window.Text(0), "Our uploads, edited");
    EXPECT_EQ(RowName(window.Text(before - 1)), "NEW1.ZIP");
    EXPECT_EQ(window.Kind(before - 1), Entry);
    EXPECT_EQ(window.Kind(before), Cont);
    EXPECT_EQ(window.Text(before), found.Entries[0].Rows[1].Text);
    EXPECT_EQ(window.Text(before + 1), "");

    // All or none: entries that do not fit change nothing.
    LineStore full;
    test::FillLeaving(full, 1);
    const TakeInResult refused = TakeInAdditions(full, found);
    EXPECT_TRUE(refused.NoRoom);
    EXPECT_EQ(refused.Taken, 0U);
    EXPECT_EQ(full.Count(), LineStore::MaxLines - 1);
}

// The question is asked and answered under the list's lock, and each
// answer does what it says to the list on disk.
TEST(DiskAdditions, TheSaveAsksUnderTheLockAndDoesWhatTheAnswerSays)
{
    const std::string added = Base + "NEW1.ZIP    A new one\r\n";
    const struct {
        const char* What;
        std::string Disk;
        DiskChangeAnswer Answer;
        bool Asked;
        bool Written;        // the window's lines: the edit first, then Base's entries
        bool HoldsNewEntry;  // NEW1.ZIP is on disk afterwards
    } cases[] = {
        {"take them in", added, DiskChangeAnswer::TakeIn, true, true, true},
        {"overwrite", added, DiskChangeAnswer::Overwrite, true, true, false},
        {"keep", added, DiskChangeAnswer::Keep, true, false, true},
        {"taking in what was changed otherwise saves nothing", "Other\r\n", DiskChangeAnswer::TakeIn, true, false,
         false},
        {"only touched: saved without a question", Base, DiskChangeAnswer::Keep, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        karvo::test::TempDir dir;
        const std::string list = dir / "FILES.BBS";
        LineStore window = Read(dir, Base);
        const ListBase base = ListBase::Of(window);
        const ExpectedVersion expected{platform::StampOf(list)};
        window.SetText(0, "Edited");
        // Another writer replaces the file (a new inode, as a save does).
        dir.Write("FILES.BBS.new", c.Disk);
        ASSERT_TRUE(platform::ReplaceFile(dir / "FILES.BBS.new", list));

        bool asked = false;
        bool lockedWhileAsked = false;
        const DiskChangeHandling onChange{
            base, dir.FileDirectory(),
            [&](const DiskAdditions& additions) {
                asked = true;
                lockedWhileAsked = LockLists({list}, std::chrono::milliseconds(0)).Outcome != ListLockOutcome::Taken;
                EXPECT_EQ(additions.ChangedOtherwise, c.Disk == "Other\r\n");
                return c.Answer;
            },
            [&](const DiskAdditions& additions) { return TakeInAdditions(window, additions).Taken > 0; }};
        const SaveResult saved = SaveList(window, list, expected, onChange);
        EXPECT_EQ(asked, c.Asked);
        EXPECT_EQ(lockedWhileAsked, c.Asked);
        EXPECT_EQ(saved.Written, c.Written);
        EXPECT_EQ(saved.Refused, c.Written ? SaveRefusal::None : SaveRefusal::ChangedOnDisk);
        EXPECT_EQ(saved.Version, platform::StampOf(list));
        const std::string onDisk = dir.Read("FILES.BBS");
        if (c.Written) {
            EXPECT_EQ(onDisk.rfind("Edited\r\n", 0), 0U) << onDisk;
            EXPECT_NE(onDisk.find("TWO.ZIP"), std::string::npos);
        } else {
            EXPECT_EQ(onDisk, c.Disk);
        }
        EXPECT_EQ(onDisk.find("NEW1.ZIP") != std::string::npos, c.HoldsNewEntry) << onDisk;
    }
}

}  // namespace
}  // namespace lists
