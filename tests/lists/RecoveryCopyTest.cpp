#include "lists/RecoveryCopy.h"

#include "platform/Files.h"

#include "tests/lists/StoreBuilder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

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
    karvo::test::TempDir state;
    karvo::test::ScopedEnv stateHome("XDG_STATE_HOME", state.Path().string());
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
        EXPECT_EQ(result.Shown, dir / c.Expected);  // a host path named by its host path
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

TEST(RecoveryCopy, StateNamesTellWhichListTheyHold)
{
    const std::string deep = "/" + std::string(300, 'd') + "/FILES.BBS";
    const struct {
        const char* Path;
        int N;
        std::string Name;
    } cases[] = {
        {"/srv/bbs/c/FILES/FILES.BBS", 1, "srv_bbs_c_FILES_FILES.BBS.recover"},
        {"/srv/bbs/c/FILES/FILES.BBS", 3, "srv_bbs_c_FILES_FILES.BBS.recover3"},
        {"//srv//files.bbs", 1, "srv_files.bbs.recover"},
        {deep.c_str(), 1, std::string(190, 'd') + "_FILES.BBS.recover"},  // the end of a long path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(StateRecoveryName(c.Path, c.N), c.Name);
    }
}

// Where the list's directory cannot take a copy, it goes to the state
// directory: $XDG_STATE_HOME/karvo/ when that is absolute, else
// ~/.local/state/karvo/, made readable by its owner only.
TEST(RecoveryCopy, ADirectoryThatTakesNoCopySendsItToTheStateDirectory)
{
    karvo::test::TempDir dir;
    const std::string list = dir / "gone/FILES.BBS";  // a directory that is not there
    LineStore store;
    Fill(store, {{" Comment", Comment}});
    const std::string name = StateRecoveryName(list, 1);
    const struct {
        const char* Name;
        const char* StateHome;  // XDG_STATE_HOME under dir, nullptr unset
        std::string Directory;  // where the copy goes, under dir
    } cases[] = {
        {"state home", "state", "state/karvo"},
        {"a relative state home is no state home", "relative", "home/.local/state/karvo"},
        {"no state home", nullptr, "home/.local/state/karvo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(dir.Path() / "state");
        std::filesystem::remove_all(dir.Path() / "home");
        karvo::test::ScopedEnv state("XDG_STATE_HOME", c.StateHome == nullptr ? nullptr
                                                       : std::string(c.StateHome) == "relative"
                                                           ? "relative/dir"
                                                           : (dir / c.StateHome).c_str());
        karvo::test::ScopedEnv home("HOME", dir / "home");

        const RecoveryResult first = WriteRecoveryCopy(store, list);
        ASSERT_TRUE(first.Written);
        EXPECT_EQ(first.Path, dir / (c.Directory + "/" + name));
        EXPECT_EQ(first.Shown, first.Path);  // no DOS form outside the list's directory
        EXPECT_EQ(first.NotBeside, "the list's directory could not take it (Path not found)");
        EXPECT_EQ(dir.Read(c.Directory + "/" + name), " Comment\r\n");
        EXPECT_EQ(std::filesystem::status(dir / c.Directory).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        // A second copy never goes over the first.
        EXPECT_EQ(WriteRecoveryCopy(store, list).Path, dir / (c.Directory + "/" + StateRecoveryName(list, 2)));
        EXPECT_EQ(dir.Read(c.Directory + "/" + name), " Comment\r\n");
    }
    // Nowhere to go: the error is reported and nothing is left.
    karvo::test::ScopedEnv state("XDG_STATE_HOME", nullptr);
    karvo::test::ScopedEnv home("HOME", nullptr);
    std::filesystem::remove_all(dir.Path() / "state");
    std::filesystem::remove_all(dir.Path() / "home");
    const RecoveryResult nowhere = WriteRecoveryCopy(store, list);
    EXPECT_FALSE(nowhere.Written);
    EXPECT_EQ(nowhere.Error.Code, platform::dosError::PathNotFound);
    EXPECT_TRUE(NamesIn(dir).empty());
}

// A directory of the BBS that the user running the editor may not write:
// the copy goes to that user's state directory, and the result says what
// to change. As root (whom no directory refuses) the copy is made by an
// unprivileged child.
TEST(RecoveryCopy, AListDirectoryThatRefusesTheUserSaysWhatToChange)
{
    karvo::test::TempDir dir;
    dir.Write("bbs/FILES.BBS", "the list\r\n");
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    const std::string state = dir.MakeDirectory("state");
    std::filesystem::permissions(state, std::filesystem::perms::all);
    std::filesystem::permissions(dir.Path() / "bbs",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    karvo::test::ScopedEnv stateHome("XDG_STATE_HOME", state);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        LineStore store;
        store.AppendLine(" kept", LineKind::Comment);
        const RecoveryResult result = WriteRecoveryCopy(store, dir / "bbs/FILES.BBS");
        const std::string expected = state + "/karvo/" + StateRecoveryName(dir / "bbs/FILES.BBS", 1);
        const std::string refusal =
            "the directory " + (dir / "bbs") + " does not let user " + platform::CurrentUserName() + " create files";
        ::_exit(result.Written && result.Path == expected && result.NotBeside == refusal ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child saw something else";
    EXPECT_EQ(dir.Read("bbs/FILES.BBS"), "the list\r\n");
    std::filesystem::permissions(dir.Path() / "bbs", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace lists
