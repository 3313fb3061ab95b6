#include "lists/RecoveryCopy.h"

#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lists {
namespace {

using test::Comment;
using test::Entry;
using test::Fill;

std::set<std::string> NamesIn(const karvo::test::TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// The copy goes beside the list under the list's name as it stands on disk,
// and never over an older copy; the list and the older copies stay as
// they were.
TEST(RecoveryCopy, TakesTheFirstFreeNameBesideTheList)
{
    const struct {
        const char* Name;
        std::vector<std::string> Older;
        std::string Expected;
    } cases[] = {
        {"none before", {}, "files.bbs.recover"},
        {"one before", {"files.bbs.recover"}, "files.bbs.recover2"},
        {"two before", {"files.bbs.recover", "files.bbs.recover2"}, "files.bbs.recover3"},
        {"a case variant before", {"FILES.BBS.RECOVER"}, "files.bbs.recover2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        karvo::test::TempDir dir;
        dir.Write("files.bbs", "old list\r\n");
        for (const std::string& older : c.Older)
            dir.Write(older, "older copy\r\n");
        LineStore store;
        Fill(store, {{"FOO.ZIP      05/03/94   1k [05] Great game", Entry}, {" Comment", Comment}});

        const RecoveryResult result = WriteRecoveryCopy(store, dir / "FILES.BBS");

        ASSERT_TRUE(result.Written);
        EXPECT_EQ(result.Path, dir / c.Expected);
        EXPECT_EQ(dir.Read(c.Expected), "FOO.ZIP      [05] Great game\r\n Comment\r\n");
        EXPECT_EQ(dir.Read("files.bbs"), "old list\r\n");
        std::set<std::string> names{"files.bbs", c.Expected};
        for (const std::string& older : c.Older) {
            EXPECT_EQ(dir.Read(older), "older copy\r\n");
            names.insert(older);
        }
        EXPECT_EQ(NamesIn(dir), names);
    }
}

TEST(RecoveryCopy, AMissingDirectoryIsReportedAndLeavesNothing)
{
    karvo::test::TempDir dir;
    LineStore store;
    Fill(store, {{" Comment", Comment}});
    const RecoveryResult result = WriteRecoveryCopy(store, dir / "gone/FILES.BBS");
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.Error.Code, platform::dosError::PathNotFound);
    EXPECT_TRUE(NamesIn(dir).empty());
}

}  // namespace
}  // namespace lists
