#include "platform/PrivateDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::PrivateDirectory;

// What an archiver may leave behind: files, a directory it made without
// write permission, and links that lead out to a file and a directory of
// the sysop's. All of it goes; what the links name stays as it was.
TEST(PrivateDirectory, GoesWithWhatWasPutInItAndNeverFollowsALinkOut)
{
    karvo::test::TempDir dir;
    dir.Write("outside/KEEP.TXT", "keep");
    std::optional<PrivateDirectory> made = PrivateDirectory::MakeIn(dir.Path().string(), ".import-");
    ASSERT_TRUE(made);
    const fs::path inside = made->Path();
    EXPECT_EQ(made->Path().back(), '/');
    EXPECT_EQ(inside.parent_path().parent_path(), dir.Path());
    EXPECT_EQ(inside.parent_path().filename().string().rfind(".import-", 0), 0u);
    struct stat status = {};
    ASSERT_EQ(::stat(made->Path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    std::ofstream(inside / "FILE_ID.DIZ") << "extracted";
    fs::create_directories(inside / "sub" / "deeper");
    std::ofstream(inside / "sub" / "deeper" / "X.TXT") << "x";
    fs::permissions(inside / "sub", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_symlink(dir.Path() / "outside" / "KEEP.TXT", inside / "LINK.TXT");
    fs::create_directory_symlink(dir.Path() / "outside", inside / "LINKDIR");

    // A second one beside it has a name of its own.
    std::optional<PrivateDirectory> other = PrivateDirectory::MakeIn(dir.Path().string(), ".import-");
    ASSERT_TRUE(other);
    EXPECT_NE(other->Path(), made->Path());

    made.reset();
    EXPECT_FALSE(fs::exists(inside));
    EXPECT_TRUE(fs::exists(other->Path()));
    EXPECT_EQ(fs::file_size(dir.Path() / "outside" / "KEEP.TXT"), 4u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "outside"), fs::directory_iterator()), 1);
}

TEST(PrivateDirectory, IsNotMadeWhereNoDirectoryIs)
{
    karvo::test::TempDir dir;
    dir.Write("FILE", "x");
    EXPECT_FALSE(PrivateDirectory::MakeIn((dir.Path() / "missing").string(), "x-"));
    EXPECT_FALSE(PrivateDirectory::MakeIn((dir.Path() / "FILE").string(), "x-"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

}  // namespace
