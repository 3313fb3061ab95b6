#include "lists/ListWriter.h"

#include "lists/ListReader.h"
#include "platform/Files.h"
#include "tests/lists/StoreBuilder.h"
#include "tests/support/LockingChild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lists {
namespace {

using test::Comment;
using test::Cont;
using test::Entry;
using test::Fill;

// Takes in the top level of the directory with its hidden names, so a temporary file left there
// shows up in a comparison. Being a set, the result does not depend on the order in which the
// directory is read.
std::set<std::string> NamesIn(const karvo::test::TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// Repeats the wording expected from SaveList, with the path as the caller gave it; a change to
// that message has to be made here too.
std::string NotSaved(const std::string& path, const std::string& reason)
{
    return "Cannot save " + path + ": " + reason + ". Changes are not saved.";
}

TEST(ListWriter, BackupNames)
{
    // The extension is cut at the last dot of the file name, so A.B.C gives A.B.bak. A dot before
    // the last slash or backslash belongs to a directory and is left alone.
    const struct {
        const char* List;
        const char* Backup;
    } cases[] = {
        {"FILES", "FILES.bak"},
        {"C:\\LISTS.DIR\\FILES", "C:\\LISTS.DIR\\FILES.bak"},
        {"FILES.BBS", "FILES.bak"},
        {"C:\\LISTS.DIR\\FILES.BBS", "C:\\LISTS.DIR\\FILES.bak"},
        {"/srv/lists.dir/files", "/srv/lists.dir/files.bak"},
        {".\\files.bbs", ".\\files.bak"},
        {"A.B.C", "A.B.bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        EXPECT_EQ(BackupName(c.List), c.Backup);
    }
}

TEST(ListWriter, WritesRowsAsListLinesAndKeepsTheOldListAsBackup)
{
    karvo::test::TempDir dir;
    dir.Write("FILES.BBS", "old list\n");
    dir.Write("FILES.bak", "older list\n");
    LineStore store;
    Fill(store, {{"FOO.ZIP      05/03/94   1k [05] Great game", Entry},
                 {std::string(32, ' ') + " second", Cont},
                 {"", Entry},
                 {" Comment", Comment},
                 {""}});
    const SaveResult result = SaveList(store, dir / "FILES.BBS");
    EXPECT_TRUE(result.Written);
    EXPECT_TRUE(result.Messages.empty());
    EXPECT_EQ(dir.Read("FILES.BBS"), "FOO.ZIP      [05] Great game\r\n+ second\r\n\r\n Comment\r\n\r\n");
    EXPECT_EQ(dir.Read("FILES.bak"), "old list\n");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"FILES.BBS", "FILES.bak", ".FILES.BBS.lock"}));
}

// Each continuation line of an entry, read from disk and saved unchanged:
// a BBS that takes a TAB-led line for an entry must find every line that
// continued a description still continuing it.
TEST(ListWriter, ContinuationLinesAreWrittenAsTheBbsReadsThem)
{
    const struct {
        const char* Read;
        const char* Written;
    } cases[] = {
        {"  \tblanks then a TAB", "+\tblanks then a TAB"},
        {"+\ta plus and a TAB", "+\ta plus and a TAB"},
        {"+ \ta plus, a blank and a TAB", "+ \ta plus, a blank and a TAB"},
        {"\tTAB-led", "\tTAB-led"},
        {"\t\t  musical sound track for Zone 66.  Requires", "\t\t  musical sound track for Zone 66.  Requires"},
        {"+   plus and blanks", "+   plus and blanks"},
        {"   blanks", "+blanks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Read);
        karvo::test::TempDir dir;
        dir.Write("FILES.BBS", std::string("FOO.ZIP [01] first\r\n") + c.Read + "\r\n\r\n");
        LineStore store;
        ASSERT_TRUE(LoadList(store, dir / "FILES.BBS", dir.FileDirectory()).Usable());
        ASSERT_EQ(store.Kind(1), LineKind::Continuation);
        ASSERT_TRUE(SaveList(store, dir / "FILES.BBS").Written);
        EXPECT_EQ(dir.Read("FILES.BBS"), std::string("FOO.ZIP      [01] first\r\n") + c.Written + "\r\n\r\n");
    }
}

TEST(ListWriter, NewListKeepsThePermissionsOfTheOldOne)
{
    namespace fs = std::filesystem;
    karvo::test::TempDir dir;
    dir.Write("FILES.BBS", "old list\n");
    // 0640 differs from the 0644 or 0600 that a new file commonly gets, so finding it afterwards
    // means that the mode was carried over.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir / "FILES.BBS", mode);
    LineStore store;
    Fill(store, {{" Comment", Comment}, {""}});
    ASSERT_TRUE(SaveList(store, dir / "FILES.BBS").Written);
    EXPECT_EQ(fs::status(dir / "FILES.BBS").permissions() & fs::perms::all, mode);
}

TEST(ListWriter, ListThatDidNotExistIsWrittenWithoutBackup)
{
    karvo::test::TempDir dir;
    LineStore store;
    ASSERT_FALSE(LoadList(store, dir / "FILES.BBS", dir.FileDirectory()).Opened);
    const SaveResult result = SaveList(store, dir / "FILES.BBS");
    EXPECT_TRUE(result.Written);
    EXPECT_EQ(result.Messages, std::vector<std::string>{"Cannot rename old file, there will be no backup"});
    EXPECT_EQ(dir.Read("FILES.BBS"), "Nothing found\r\n\r\n");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"FILES.BBS", ".FILES.BBS.lock"}));
}

TEST(ListWriter, ListKeepsTheCaseOfItsNameOnDisk)
{
    karvo::test::TempDir dir;
    dir.Write("files.bbs", "old\n");
    LineStore store;
    Fill(store, {{" new"}});
    const SaveResult result = SaveList(store, dir / "FILES.BBS");
    EXPECT_TRUE(result.Written);
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"files.bbs", "FILES.bak", ".files.bbs.lock"}));
    EXPECT_EQ(dir.Read("files.bbs"), " new\r\n");
}

TEST(ListWriter, ListNamedLikeItsBackupIsNotErased)
{
    karvo::test::TempDir dir;
    dir.Write("LIST.BAK", "old\n");
    LineStore store;
    Fill(store, {{" new"}});
    // The backup name LIST.bak differs from LIST.BAK in case alone, so it means the list itself.
    // The save then goes without a backup.
    const SaveResult result = SaveList(store, dir / "LIST.BAK");
    EXPECT_TRUE(result.Written);
    EXPECT_EQ(result.Messages, std::vector<std::string>{"Cannot rename old file, there will be no backup"});
    EXPECT_EQ(dir.Read("LIST.BAK"), " new\r\n");
}

TEST(ListWriter, ListPathNamingADirectoryLeavesItAlone)
{
    karvo::test::TempDir dir;
    dir.Write("AREA/FILE.ZIP", "x");
    LineStore store;
    Fill(store, {{" new"}});
    // The path finds AREA in another case. The save has to stop there, with neither a file named
    // area nor a backup made beside it.
    const SaveResult result = SaveList(store, dir / "area");
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.Messages, std::vector<std::string>{NotSaved(dir / "area", "it is a directory")});
    EXPECT_EQ(NamesIn(dir), std::set<std::string>{"AREA"});
    EXPECT_EQ(dir.Read("AREA/FILE.ZIP"), "x");
}

TEST(ListWriter, DirectoryThatDoesNotExistSavesNothing)
{
    karvo::test::TempDir dir;
    LineStore store;
    Fill(store, {{" new"}});
    const std::string path = dir / "NODIR/FILES.BBS";
    const SaveResult result = SaveList(store, path);
    EXPECT_FALSE(result.Written);
    EXPECT_EQ(result.Messages, std::vector<std::string>{NotSaved(path, "Path not found")});
    // NODIR is not created on the way.
    EXPECT_TRUE(NamesIn(dir).empty());
}

// Runs the save as an unprivileged user when the tests run as root, for
// whom no directory is read-only. The child's exit code says what it saw.
int SaveInChild(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        LineStore store;
        store.AppendLine(" new", LineKind::Comment);
        const SaveResult result = SaveList(store, path);
        const std::string refused = "the directory " + std::filesystem::path(path).parent_path().string() +
                                    " does not let user nobody create files";
        ::_exit(result.Written ? 1 : result.Messages == std::vector<std::string>{NotSaved(path, refused)} ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ListWriter, SaveIntoReadOnlyDirectoryLeavesTheListAsItWas)
{
    karvo::test::TempDir dir;
    const std::string old = "OLD.ZIP [01] old list\r\n\r\n";
    dir.Write("FILES.BBS", old);
    dir.Write("FILES.bak", "old backup");
    std::filesystem::permissions(dir.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec |
                                     std::filesystem::perms::group_read | std::filesystem::perms::group_exec);
    EXPECT_EQ(SaveInChild(dir / "FILES.BBS"), 0);
    EXPECT_EQ(dir.Read("FILES.BBS"), old);
    EXPECT_EQ(dir.Read("FILES.bak"), "old backup");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"FILES.BBS", "FILES.bak"}));

    // The same user can save once the directory may be written.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    EXPECT_EQ(SaveInChild(dir / "FILES.BBS"), 1);
    EXPECT_EQ(dir.Read("FILES.BBS"), " new\r\n");
}

TEST(ListWriter, AListThatIsALinkStaysALinkAndKeepsItsTargetsOwner)
{
    namespace fs = std::filesystem;
    karvo::test::TempDir dir;
    dir.Write("bbs/real.bbs", "old list\r\n");
    fs::permissions(dir / "bbs/real.bbs", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The BBS's own user owns the list; only root may give it back.
    const bool root = ::geteuid() == 0;
    // Giving a file to another user needs root, so the owner is set and compared in that case
    // alone; link, contents and mode are tested for any user.
    if (root) {
        ASSERT_EQ(::chown((dir / "bbs/real.bbs").c_str(), 65534, 65534), 0);
    }
    dir.MakeDirectory("area");
    fs::create_symlink(dir / "bbs/real.bbs", dir / "area/FILES.BBS");
    LineStore store;
    Fill(store, {{" new", Comment}});
    const SaveResult result = SaveList(store, dir / "area/FILES.BBS");
    ASSERT_TRUE(result.Written);
    EXPECT_TRUE(fs::is_symlink(dir / "area/FILES.BBS"));
    EXPECT_EQ(dir.Read("bbs/real.bbs"), " new\r\n");
    // The backup lies beside the link and is named after it.
    EXPECT_EQ(dir.Read("area/FILES.bak"), "old list\r\n");
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"area", "bbs"}));
    struct stat info = {};
    ASSERT_EQ(::stat((dir / "bbs/real.bbs").c_str(), &info), 0);
    // The mask takes in the set-id and sticky bits, so none of those may appear on the saved list
    // either.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
        EXPECT_TRUE(result.Messages.empty());
    }
}

TEST(ListWriter, AListOfAnotherUserIsSavedWithAWordThatItsOwnerChanged)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the list to another user";
    karvo::test::TempDir dir;
    dir.Write("FILES.BBS", "old\r\n");
    // The list belongs to root, but it and its directory are opened to all users below. So the
    // child can save, and what it cannot do is give the new file back to root. That yields a
    // message beside a true Written.
    ASSERT_EQ(::chown((dir / "FILES.BBS").c_str(), 0, 0), 0);
    ::chmod(dir.Path().c_str(), 0777);
    ::chmod((dir / "FILES.BBS").c_str(), 0666);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        LineStore store;
        store.AppendLine(" new", LineKind::Comment);
        const SaveResult result = SaveList(store, dir / "FILES.BBS");
        const std::string expected = "The owner and group of " + (dir / "FILES.BBS") +
                                     " could not be kept (Operation not permitted): the list now belongs to the "
                                     "user running the editor.";
        ::_exit(result.Written && result.Messages == std::vector<std::string>{expected} ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 1, a wrong result, and 3, a user that could not be changed, both fail here, as
    // does a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.Read("FILES.BBS"), " new\r\n");
}

TEST(ListWriter, AWriteThatFailsLeavesTheListAndNoTemporaryFile)
{
    karvo::test::TempDir dir;
    const std::string old = "OLD.ZIP [01] old list\r\n\r\n";
    dir.Write("FILES.BBS", old);
    // A file size limit makes the first write of the new list fail, as a
    // full disk would, while the old list and everything else stay.
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LineStore store;
        store.AppendLine(" a new list longer than the limit", LineKind::Comment);
        const SaveResult result = SaveList(store, dir / "FILES.BBS");
        ::_exit(!result.Written &&
                        result.Messages == std::vector<std::string>{NotSaved(dir / "FILES.BBS", "File too large")}
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.Read("FILES.BBS"), old);
    EXPECT_EQ(NamesIn(dir), (std::set<std::string>{"FILES.BBS", ".FILES.BBS.lock"}));
}

// Every save holds the list's lock: while another program's save holds it,
// a save (checked or not) waits no longer than its patience and then does
// nothing at all. Two links to one list share the lock beside the file
// they name.
TEST(ListWriter, ASaveWhileAnotherProgramSavesTheListDoesNothing)
{
    using namespace std::chrono_literals;
    karvo::test::TempDir dir;
    dir.Write("bbs/real.bbs", "theirs\r\n");
    dir.MakeDirectory("one");
    dir.MakeDirectory("two");
    std::filesystem::create_symlink(dir / "bbs/real.bbs", dir / "one/FILES.BBS");
    std::filesystem::create_symlink(dir / "bbs/real.bbs", dir / "two/FILES.BBS");
    ASSERT_EQ(LockFilePath(dir / "one/FILES.BBS"), dir / "bbs/.real.bbs.lock");
    ASSERT_EQ(LockFilePath(dir / "two/FILES.BBS"), dir / "bbs/.real.bbs.lock");
    LineStore store;
    Fill(store, {{" mine", Comment}});
    {
        karvo::test::LockingChild other(*LockFilePath(dir / "one/FILES.BBS"));
        ASSERT_TRUE(other.Holds);
        const SaveResult plain = SaveList(store, dir / "two/FILES.BBS", 0ms);
        EXPECT_EQ(plain.Refused, SaveRefusal::Busy);
        const SaveResult checked =
            SaveList(store, dir / "two/FILES.BBS", ExpectedVersion{platform::StampOf(dir / "two/FILES.BBS")}, 30ms);
        EXPECT_EQ(checked.Refused, SaveRefusal::Busy);
        EXPECT_FALSE(plain.Written || checked.Written);
        EXPECT_TRUE(plain.Messages.empty());
        EXPECT_EQ(dir.Read("bbs/real.bbs"), "theirs\r\n");
        EXPECT_FALSE(dir.Exists("two/FILES.bak"));
    }
    EXPECT_TRUE(SaveList(store, dir / "two/FILES.BBS", 0ms).Written);
    EXPECT_EQ(dir.Read("bbs/real.bbs"), " mine\r\n");
}

// The check against a save by someone else is made under the lock: a list
// that is not the version expected is left alone and its version given
// back, which a second save may then expect.
TEST(ListWriter, AListThatIsNotTheVersionExpectedIsLeftAlone)
{
    karvo::test::TempDir dir;
    const std::string list = dir / "FILES.BBS";
    LineStore store;
    Fill(store, {{" mine", Comment}});

    // Expected missing, but someone made it meanwhile.
    dir.Write("FILES.BBS", "theirs\r\n");
    const SaveResult created = SaveList(store, list, ExpectedVersion{});
    EXPECT_EQ(created.Refused, SaveRefusal::ChangedOnDisk);
    EXPECT_EQ(created.Version, platform::StampOf(list));
    EXPECT_EQ(dir.Read("FILES.BBS"), "theirs\r\n");

    // Expected as found: written, and the version now on disk given back.
    const SaveResult written = SaveList(store, list, ExpectedVersion{created.Version});
    ASSERT_TRUE(written.Written);
    EXPECT_EQ(written.Refused, SaveRefusal::None);
    EXPECT_EQ(written.Version, platform::StampOf(list));
    EXPECT_EQ(dir.Read("FILES.BBS"), " mine\r\n");

    // Saved over by someone else after that: refused again.
    dir.Write("FILES.BBS", "theirs again, a longer line\r\n");
    EXPECT_EQ(SaveList(store, list, ExpectedVersion{written.Version}).Refused, SaveRefusal::ChangedOnDisk);
    EXPECT_EQ(dir.Read("FILES.BBS"), "theirs again, a longer line\r\n");
    // Expected there, but gone.
    std::filesystem::remove(list);
    EXPECT_EQ(SaveList(store, list, ExpectedVersion{written.Version}).Refused, SaveRefusal::ChangedOnDisk);
    EXPECT_FALSE(dir.Exists("FILES.BBS"));
}

}  // namespace
}  // namespace lists
