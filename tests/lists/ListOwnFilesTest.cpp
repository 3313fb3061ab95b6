#include "lists/ListOwnFiles.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lists {
namespace {

TEST(ListOwnFiles, TheListItsBackupRecoveryCopiesLockAndTemporaryFilesAreItsOwn)
{
    const struct {
        const char* Name;
        ListOwnFile Kind;
    } cases[] = {
        {"FILES.BBS", ListOwnFile::List},
        {"files.bbs", ListOwnFile::List},
        {"FILES.bak", ListOwnFile::Backup},
        {"files.BAK", ListOwnFile::Backup},
        {"FILES.BBS.recover", ListOwnFile::RecoveryCopy},
        {"files.bbs.RECOVER12", ListOwnFile::RecoveryCopy},
        {".FILES.BBS.lock", ListOwnFile::LockFile},
        {".files.bbs.LOCK", ListOwnFile::LockFile},
        {"~KV0A1B2.TMP", ListOwnFile::TempFile},
        {"~kv0a1b2.tmp", ListOwnFile::TempFile},
        {"FILES.BB", ListOwnFile::None},
        {"FILES.BBS.lock", ListOwnFile::None},
        {".FILES.BBS", ListOwnFile::None},
        {"OTHER.BBS", ListOwnFile::None},
        {"~KV0A1B2.TXT", ListOwnFile::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ListOwnFileKind(c.Name, "C:\\FILES\\FILES.BBS"), c.Kind);
        EXPECT_EQ(IsListOwnFile(c.Name, "C:\\FILES\\FILES.BBS"), c.Kind != ListOwnFile::None);
    }
    EXPECT_EQ(OwnFileWords(ListOwnFile::Backup, "C:\\FILES\\FILES.BBS"), "the backup of the list C:\\FILES\\FILES.BBS");
    EXPECT_EQ(OwnFileWords(ListOwnFile::LockFile), "the list's lock");
}

// An area's file is one of the list's own only where the list, or the file
// a linked list names, lies in the area's directory on disk.
TEST(ListOwnFiles, OnlyAListInTheAreasDirectoryHasItsOwnFilesThere)
{
    karvo::test::TempDir dir;
    dir.Write("area/FILES.BBS", "list\r\n");
    dir.MakeDirectory("other");
    dir.Write("lists/real.bbs", "list\r\n");
    dir.MakeDirectory("linked");
    std::filesystem::create_symlink(dir / "lists/real.bbs", dir / "linked/FILES.BBS");
    const std::string area = dir.FileDirectory() + "area\\";
    const struct {
        const char* Name;
        std::string Directory;
        std::string List;
        ListOwnFile Kind;
    } cases[] = {
        {"FILES.BBS", area, dir / "area/FILES.BBS", ListOwnFile::List},
        {"files.bak", area, dir / "AREA/files.bbs", ListOwnFile::Backup},
        {"~KV00001.TMP", area, dir / "area/FILES.BBS", ListOwnFile::TempFile},
        {"FILES.BBS", dir.FileDirectory() + "other\\", dir / "area/FILES.BBS", ListOwnFile::None},
        // A linked list: the link beside the area's files, the file it names
        // (with its lock) elsewhere.
        {"FILES.BBS", dir.FileDirectory() + "linked\\", dir / "linked/FILES.BBS", ListOwnFile::List},
        {"real.bbs", dir.FileDirectory() + "lists\\", dir / "linked/FILES.BBS", ListOwnFile::List},
        {".real.bbs.lock", dir.FileDirectory() + "lists\\", dir / "linked/FILES.BBS", ListOwnFile::LockFile},
        {"real.bbs", dir.FileDirectory() + "linked\\", dir / "linked/FILES.BBS", ListOwnFile::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " in " + c.Directory);
        EXPECT_EQ(OwnFileOfListIn(c.Name, c.Directory, c.List), c.Kind);
    }
}

}  // namespace
}  // namespace lists
