#include "platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using karvo::test::ScopedEnv;
using karvo::test::TempDir;

TEST(Files, RenameMovesAndNeverReplaces)
{
    TempDir dir;
    dir.Write("old.txt", "old");
    dir.Write("taken.txt", "keep");
    // The source is found as old.txt although it is asked for in capitals.
    EXPECT_TRUE(RenameFile(dir.File("OLD.TXT"), dir.File("new.txt")));
    EXPECT_FALSE(dir.Exists("old.txt"));
    EXPECT_EQ(dir.Read("new.txt"), "old");

    EXPECT_FALSE(RenameFile(dir.File("new.txt"), dir.File("taken.txt")));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileExists);
    // A target that differs only in case from an existing file counts as taken, although the host
    // file system may allow both names side by side. Both files must keep their contents.
    EXPECT_FALSE(RenameFile(dir.File("new.txt"), dir.File("TAKEN.TXT")));
    EXPECT_EQ(dir.Read("taken.txt"), "keep");
    EXPECT_EQ(dir.Read("new.txt"), "old");

    EXPECT_FALSE(RenameFile(dir.File("absent.txt"), dir.File("other.txt")));
    EXPECT_EQ(LastExtendedError().Code, dosError::FileNotFound);
}

TEST(Files, RenameCanChangeOnlyTheCaseOfAName)
{
    TempDir dir;
    dir.Write("foo.zip", "z");
    // The target name finds the source file itself, so the rule against taken names needs an
    // exception for a change of case.
    EXPECT_TRUE(RenameFile(dir.File("foo.zip"), dir.File("FOO.ZIP")));
    EXPECT_TRUE(dir.Exists("FOO.ZIP"));
    EXPECT_FALSE(dir.Exists("foo.zip"));
    // Renaming a file to exactly its own name is refused, since the target exists and nothing
    // would change.
    EXPECT_FALSE(RenameFile(dir.File("FOO.ZIP"), dir.File("FOO.ZIP")));
}

TEST(Files, RenameSeenAtOnceByCaseInsensitiveLookups)
{
    TempDir dir;
    dir.Write("a.txt", "");
    FileSearch search;
    // This lookup comes before the rename, so a directory listing remembered from it would be out
    // of date afterwards. The next two searches fail if such a listing is still used.
    ASSERT_TRUE(search.First(dir.File("A.TXT"), attr::Archive));
    ASSERT_TRUE(RenameFile(dir.File("A.TXT"), dir.File("b.txt")));
    EXPECT_FALSE(search.First(dir.File("A.TXT"), attr::Archive));
    EXPECT_TRUE(search.First(dir.File("B.TXT"), attr::Archive));
}

// Restores a directory's modification time, as a file system with coarse
// time stamps would show it after a change within the same tick.
void KeepDirectoryTime(const std::string& directory, const struct stat& before)
{
    // utimensat takes the access time first and the modification time second.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, directory.c_str(), times, 0), 0);
}

TEST(Files, OwnChangesAreSeenEvenWhenTheDirectoryTimeStandsStill)
{
    TempDir dir;
    dir.Write("seed.txt", "");
    struct stat before = {};
    ASSERT_EQ(::stat(dir.Path().c_str(), &before), 0);
    // Looks up a name in the wrong case before any change, so that whatever the lookup remembers
    // of the directory belongs to the time noted in before. Each step below changes the directory,
    // puts that time back, and then asks for a name that only an up-to-date listing can resolve.
    ASSERT_EQ(ToHostPath(dir.File("SEED.TXT")), dir.File("seed.txt"));

    auto writer = TextWriter::Create(dir.File("made.txt"));
    ASSERT_TRUE(writer && writer->Commit());
    KeepDirectoryTime(dir.Path(), before);
    EXPECT_EQ(ToHostPath(dir.File("MADE.TXT")), dir.File("made.txt"));

    ASSERT_TRUE(RenameFile(dir.File("made.txt"), dir.File("moved.txt")));
    KeepDirectoryTime(dir.Path(), before);
    EXPECT_EQ(ToHostPath(dir.File("MOVED.TXT")), dir.File("moved.txt"));

    ASSERT_TRUE(EraseFile(dir.File("moved.txt")));
    // The fixture creates this file, not a platform function, so it is the erase just before that
    // must make the next lookup read the directory afresh.
    dir.Write("MOVED.TXT", "");
    KeepDirectoryTime(dir.Path(), before);
    EXPECT_TRUE(FileExistsPlain(dir.File("moved.txt")));
}

TEST(Files, ReplaceFilePutsTheNewFileInPlace)
{
    TempDir dir;
    // The path is kept in its on-disk spelling because the stat below goes straight to the host,
    // where case counts.
    const std::string list = dir.Write("files.bbs", "old");
    ::chmod(list.c_str(), 0640);
    dir.Write("new.tmp", "new");
    // The target is found as files.bbs and keeps that spelling; no second file named FILES.BBS may
    // appear beside it.
    EXPECT_TRUE(ReplaceFile(dir.File("NEW.TMP"), dir.File("FILES.BBS")));
    EXPECT_EQ(dir.Read("files.bbs"), "new");
    EXPECT_FALSE(dir.Exists("FILES.BBS"));
    EXPECT_FALSE(dir.Exists("new.tmp"));
    struct stat info = {};
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    // The new content takes over the old file's mode, so replacing a list does not change who may
    // read it.
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    dir.Write("other.tmp", "fresh");
    // A target that does not exist yet is no error; the file simply moves there.
    EXPECT_TRUE(ReplaceFile(dir.File("other.tmp"), dir.File("created.bbs")));
    EXPECT_EQ(dir.Read("created.bbs"), "fresh");
    // With no source the call fails before the target is harmed.
    EXPECT_FALSE(ReplaceFile(dir.File("missing.tmp"), dir.File("files.bbs")));
    EXPECT_EQ(dir.Read("files.bbs"), "new");
}

TEST(Files, LinkGivesASecondNameAndLeavesTheFirst)
{
    TempDir dir;
    dir.Write("files.bbs", "list");
    dir.Write("taken.bak", "other");
    // The source is matched without case, but the new name is created just as it is spelled.
    EXPECT_TRUE(LinkFile(dir.File("FILES.BBS"), dir.File("FILES.bak")));
    EXPECT_EQ(dir.Read("files.bbs"), "list");
    EXPECT_EQ(dir.Read("FILES.bak"), "list");
    EXPECT_TRUE(FileExistsPlain(dir.File("files.BAK")));  // seen at once by lookups
    // Like a rename, a link does not replace an existing file.
    EXPECT_FALSE(LinkFile(dir.File("files.bbs"), dir.File("taken.bak")));
    EXPECT_EQ(dir.Read("taken.bak"), "other");
    EXPECT_FALSE(LinkFile(dir.File("missing.bbs"), dir.File("x.bak")));
    EXPECT_EQ(LastExtendedError().Code, 2);
}

TEST(Files, EraseRemovesFilesOnly)
{
    TempDir dir;
    dir.Write("gone.zip", "");
    dir.MakeDirectory("sub");
    EXPECT_TRUE(EraseFile(dir.File("GONE.ZIP")));
    EXPECT_FALSE(dir.Exists("gone.zip"));
    EXPECT_FALSE(EraseFile(dir.File("gone.zip")));
    EXPECT_EQ(LastExtendedError(), ExtendedErrorForCode(dosError::FileNotFound));
    EXPECT_FALSE(EraseFile(dir.File("nodir/x.zip")));
    EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
    // A directory is refused with AccessDenied and stays, although it is empty.
    EXPECT_FALSE(EraseFile(dir.File("sub")));
    EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
    EXPECT_TRUE(dir.Exists("sub"));
}

TEST(Files, FileExistsPlainMeansAVisibleRegularFile)
{
    TempDir dir;
    dir.Write("real.zip", "");
    dir.Write(".hidden", "");
    dir.MakeDirectory("sub");
    // Hidden means a leading dot here; such a file fails the check even when its name is given
    // exactly.
    const std::pair<const char*, bool> cases[] = {
        {"REAL.ZIP", true}, {"real.zip", true}, {".hidden", false}, {"sub", false}, {"none", false},
    };
    for (const auto& [name, exists] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileExistsPlain(dir.File(name)), exists);
    }
}

TEST(Files, TempNamesAreUniqueAndBesideTheFile)
{
    TempDir dir;
    dir.MakeDirectory("area");
    ScopedEnv drive("KARVO_DRIVE_F", dir.Path().c_str());
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string temp = MakeTempNameIn("F:\\AREA\\FILES.BBS");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The name keeps the caller's drive and directory spelling.
        ASSERT_EQ(temp.rfind("F:\\AREA\\~KV", 0), 0u) << temp;
        EXPECT_EQ(temp.size(), std::string("F:\\AREA\\~KV00000.TMP").size());
        // The call creates the file as well as naming it, which reserves the name: the next round
        // cannot be given the same one.
        EXPECT_TRUE(FileExistsPlain(temp));
        names.insert(temp);
    }
    EXPECT_EQ(names.size(), 20u);

    // The last part of this path is an existing directory, so the file goes inside it and not
    // beside it.
    const std::string inDirectory = MakeTempNameIn("F:\\area");
    EXPECT_EQ(inDirectory.rfind("F:\\area\\~KV", 0), 0u) << inDirectory;
    // A bare drive gets no backslash added, so the result is F: followed directly by the name.
    const std::string atRoot = MakeTempNameIn("F:");
    EXPECT_EQ(atRoot.rfind("F:~KV", 0), 0u) << atRoot;
    EXPECT_TRUE(FileExistsPlain(atRoot));
    // An empty string reports failure, so callers have to test for it before using the name.
    EXPECT_EQ(MakeTempNameIn("F:\\NODIR\\FILES.BBS"), "");
    EXPECT_EQ(LastExtendedError().Code, dosError::PathNotFound);
}

TEST(Files, TempFileWrittenThenReplacedKeepsTheListWhole)
{
    TempDir dir;
    dir.Write("FILES.BBS", "old\r\n");
    const std::string temp = MakeTempNameIn(dir.File("files.bbs"));
    // The temporary file already exists by now, and Create opens it for writing all the same.
    auto writer = TextWriter::Create(temp);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->WriteLine("new"));
    ASSERT_TRUE(writer->Commit());
    // Until ReplaceFile runs, readers still see the complete old list, even after the new one has
    // been committed.
    EXPECT_EQ(dir.Read("FILES.BBS"), "old\r\n");
    ASSERT_TRUE(ReplaceFile(temp, dir.File("files.bbs")));
    EXPECT_EQ(dir.Read("FILES.BBS"), "new\r\n");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(Files, StatusTellsEveryKindOfEntryAndWhyItIsNoPlainFile)
{
    TempDir dir;
    dir.Write("plain.zip", "x");
    dir.Write(".hidden", "x");
    dir.Write("ro.zip", "x");
    ::chmod(dir.File("ro.zip").c_str(), 0444);
    dir.MakeDirectory("sub");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    // Status follows links: this one counts as a device and link.zip as a regular file.
    std::filesystem::create_symlink("/dev/null", dir.File("dev"));
    std::filesystem::create_symlink(dir.File("plain.zip"), dir.File("link.zip"));
    const struct {
        const char* Name;
        FileKind Kind;
        bool ReadOnly;
        const char* Reason;
    } cases[] = {
        {"PLAIN.ZIP", FileKind::Regular, false, ""},
        {"link.zip", FileKind::Regular, false, ""},
        {"ro.zip", FileKind::Regular, true, ""},
        {".hidden", FileKind::Regular, false, "is a hidden file"},
        {"sub", FileKind::Directory, false, "is a directory"},
        {"pipe", FileKind::Fifo, false, "is a FIFO"},
        {"dev", FileKind::Device, false, "is a device"},
        {"none", FileKind::Missing, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FileStatus status = StatusOf(dir.File(c.Name));
        EXPECT_EQ(status.Kind, c.Kind);
        EXPECT_EQ(status.ReadOnly, c.ReadOnly);
        EXPECT_EQ(NotPlainFileReason(status), c.Reason);
    }
    // Erasing refuses all but regular files and links.
    EXPECT_FALSE(EraseFile(dir.File("pipe")));
    EXPECT_TRUE(dir.Exists("pipe"));
    // Erasing takes away the link and not what it points to, which the next line confirms.
    EXPECT_TRUE(EraseFile(dir.File("dev")));
    EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

// Runs `check` as an unprivileged user in a child when the tests run as
// root, who may read every directory; the exit code is the check's result.
template <typename Check>
bool AsUnprivileged(Check check)
{
    // The child gets a copy of the environment and memory, so drive mappings set by the test hold
    // there too. Only the exit code comes back; nothing the check changes in memory reaches the
    // parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group has to be changed first, because a process that has given up root may no
        // longer change it. Leaving through _exit skips destructors and exit handlers, so the
        // child does not delete the parent's temporary directory.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, one that could not drop its rights (3) and one whose check
    // failed (1) all count as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Files, DirectoryProblemNamesWhyADirectoryCannotBeListed)
{
    TempDir dir;
    ScopedEnv drive("KARVO_DRIVE_C", dir.Path().c_str());
    ScopedEnv unmapped("KARVO_DRIVE_Q", nullptr);
    dir.MakeDirectory("EMPTY");
    dir.MakeDirectory("LOCKED");
    EXPECT_EQ(DirectoryProblem("C:\\EMPTY\\"), "");
    EXPECT_EQ(DirectoryProblem("C:\\empty"), "");
    EXPECT_EQ(DirectoryProblem("C:\\NONE\\"), "No such file or directory");
    EXPECT_EQ(DirectoryProblem("Q:\\FILES\\"), "Invalid drive Q: (KARVO_DRIVE_Q is not set)");
    EXPECT_EQ(DirectoryProblem("C:\\..\\"), "Path not found");
    // The child must reach the directory to be refused its listing.
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(dir.File("LOCKED").c_str(), 0311);
    EXPECT_TRUE(AsUnprivileged([] { return DirectoryProblem("C:\\LOCKED\\") == "Permission denied"; }));
}

TEST(Files, StampChangesWithEveryNewVersionOfAFile)
{
    TempDir dir;
    dir.Write("FILES.BBS", "one");
    const std::optional<FileStamp> first = StampOf(dir.File("files.bbs"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(StampOf(dir.File("FILES.BBS")), first);
    dir.Write("NEW", "two");
    // The plain rename puts another file under the same name. Both contents are three bytes long,
    // so the size cannot tell the versions apart and the stamp must rest on something more.
    ASSERT_EQ(::rename(dir.File("NEW").c_str(), dir.File("FILES.BBS").c_str()), 0);
    EXPECT_NE(StampOf(dir.File("FILES.BBS")), first);
    EXPECT_EQ(StampOf(dir.File("NONE")), std::nullopt);
}

TEST(Files, OwnerModeAndTimesGoOverToAnotherFile)
{
    TempDir dir;
    dir.Write("model", "m");
    dir.Write("copy", "c");
    ::chmod(dir.File("model").c_str(), 0640);
    const struct timespec times[2] = {{1000000, 0}, {2000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("model").c_str(), times, 0), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.File("model").c_str(), 65534, 65534), 0);
    }
    EXPECT_TRUE(TakeOwnerAndMode(dir.File("copy"), dir.File("model")));
    EXPECT_TRUE(TakeModeAndTimes(dir.File("copy"), dir.File("model")));
    struct stat model = {};
    struct stat copy = {};
    ASSERT_EQ(::stat(dir.File("model").c_str(), &model), 0);
    ASSERT_EQ(::stat(dir.File("copy").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_uid, model.st_uid);
    EXPECT_EQ(copy.st_gid, model.st_gid);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 2000000);

    EXPECT_TRUE(CopyFile(dir.File("model"), dir.File("copied")));
    EXPECT_EQ(dir.Read("copied"), "m");
    ASSERT_EQ(::stat(dir.File("copied").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mode & 07777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 2000000);
    EXPECT_FALSE(CopyFile(dir.File("model"), dir.File("copied")));  // never over an existing file
}

TEST(Files, ErrorTextIsTheSystemsWhereTheSystemFailed)
{
    SetLastErrorFromWriteErrno(ENOSPC);
    EXPECT_STREQ(LastErrorText(), "No space left on device");
    SetLastErrorFromErrno(EACCES);
    EXPECT_STREQ(LastErrorText(), "Permission denied");
    SetLastDosError(dosError::InvalidDrive);
    EXPECT_STREQ(LastErrorText(), "Invalid drive");
    // An unmapped drive names the setting that would map it, until the next error.
    SetLastInvalidDrive('d');
    EXPECT_STREQ(LastErrorText(), "Invalid drive D: (KARVO_DRIVE_D is not set)");
    EXPECT_EQ(LastExtendedError().Code, dosError::InvalidDrive);
    SetLastErrorFromErrno(ENOENT);
    EXPECT_STREQ(LastErrorText(), "No such file or directory");
    SetLastDosError(dosError::InvalidDrive);
    EXPECT_STREQ(LastErrorText(), "Invalid drive");
}

}  // namespace
}  // namespace platform
