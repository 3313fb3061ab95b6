/*
 * Checks how descriptions are brought into a file list: which entries lack one, how new text takes
 * the place of the missing one, and which archive member can supply it. The list tests share one
 * small list built in memory. The archive test works on real files in a temporary directory and
 * needs the zip program for most of its cases.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "filelist/DescriptionImport.h"
#include "filelist/LineStore.h"
#include "tests/support/TempDir.h"

namespace {

using filelist::LineKind;
using filelist::LineStore;

// Date and size, 14 columns. With the name field's 13 and the 5 of "[00] " the text starts at
// column 32, which is the indent of the continuation rows below.
const std::string Block = "24/12/26  12k ";

LineStore ListOfEntries()
{
    LineStore store;
    store.AppendLine(" a comment", LineKind::Comment);
    store.AppendLine("EMPTY.ZIP    " + Block + "[00] ", LineKind::FileEntry);                          // 1
    store.AppendLine("NODESC.ZIP   " + Block + "[05] No description available", LineKind::FileEntry);  // 2
    store.AppendLine("OWN.ZIP      " + Block + "[00] its own description", LineKind::FileEntry);       // 3
    // Nothing behind the counter, but the continuation row below counts as this entry's
    // description.
    store.AppendLine("LINES.ZIP    " + Block + "[00] ", LineKind::FileEntry);                          // 4
    store.AppendLine(std::string(32, ' ') + "a description line below", LineKind::Continuation);
    store.AppendLine("NOCOUNT.ZIP  " + Block, LineKind::FileEntry);                                    // 6
    return store;
}

TEST(DescriptionImport, ChoosesOnlyEntriesWithoutADescriptionOfTheirOwn)
{
    EXPECT_EQ(filelist::EntriesLackingDescription(ListOfEntries()), (std::vector<std::size_t>{1, 2, 6}));
}

TEST(DescriptionImport, ReplacesTheMissingDescriptionKeepingTheCounter)
{
    LineStore store = ListOfEntries();
    // Empty lines at both ends are dropped and blanks around the text trimmed. The first line left
    // goes behind the counter, the second becomes a new row, which moves OWN.ZIP from 3 to 4.
    ASSERT_TRUE(filelist::ReplaceDescription(store, 2, {"", "  Best tool 1.0  ", "does things", "", ""}));
    EXPECT_EQ(store.Text(2), "NODESC.ZIP   " + Block + "[05] Best tool 1.0");
    EXPECT_EQ(store.Text(3), std::string(32, ' ') + "does things");
    EXPECT_EQ(store.Kind(3), LineKind::Continuation);
    EXPECT_EQ(store.Text(4), "OWN.ZIP      " + Block + "[00] its own description");
    EXPECT_FALSE(filelist::LacksDescription(store, 2));

    ASSERT_TRUE(filelist::ReplaceDescription(store, 7, {"One line"}));
    EXPECT_EQ(store.Text(7), "NOCOUNT.ZIP  " + Block + "One line");
    // A file without text changes nothing.
    const std::string before = store.Text(1);
    EXPECT_FALSE(filelist::ReplaceDescription(store, 1, {"", "   "}));
    EXPECT_EQ(store.Text(1), before);
}

TEST(DescriptionImport, TellsArchivesWithoutADescriptionFromOthers)
{
    karvo::test::TempDir dir;
    using Kind = filelist::ArchiveDescription::Kind;
    EXPECT_EQ(filelist::DescriptionMember(dir.Write("README.TXT", "plain text")).What, Kind::NotAnArchive);
    // A file that does not exist gets the same answer as one that is no archive.
    EXPECT_EQ(filelist::DescriptionMember(dir / "GONE.ZIP").What, Kind::NotAnArchive);
    dir.Write("file_id.diz", "A tool\r\n");
    dir.Write("DESC.SDI", "A tool\r\n");
    const std::string zip = "cd '" + dir.Path().string() + "' && zip -q ";
    // Changing into the directory first keeps paths out of the member names. The && chain fails as
    // soon as one step does, and the rest is then skipped.
    if (std::system((zip + "PLAIN.ZIP README.TXT && " + zip + "SDI.ZIP DESC.SDI README.TXT && " + zip +
                     "BOTH.ZIP DESC.SDI file_id.diz").c_str()) != 0)
        GTEST_SKIP() << "zip is not installed";
    EXPECT_EQ(filelist::DescriptionMember(dir / "PLAIN.ZIP"), (filelist::ArchiveDescription{Kind::NoDescription, ""}));
    EXPECT_EQ(filelist::DescriptionMember(dir / "SDI.ZIP"), (filelist::ArchiveDescription{Kind::Found, "DESC.SDI"}));
    // FILE_ID.DIZ wins over DESC.SDI, whatever the order and case in the archive.
    EXPECT_EQ(filelist::DescriptionMember(dir / "BOTH.ZIP"), (filelist::ArchiveDescription{Kind::Found, "file_id.diz"}));
    // A zip signature with nothing listable behind it.
    dir.Write("BROKEN.ZIP", std::string("PK\x03\x04", 4) + std::string(40, '\xFF'));
    // Either of the other kinds will do; only a found member would be wrong.
    EXPECT_NE(filelist::DescriptionMember(dir / "BROKEN.ZIP").What, Kind::Found);
}

}  // namespace
