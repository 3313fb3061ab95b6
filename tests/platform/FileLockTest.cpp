#include "platform/FileLock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/LockingChild.h"
#include "tests/support/TempDir.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using karvo::test::LockingChild;
using karvo::test::TempDir;
using Outcome = FileLock::Outcome;

FileLock OpenLock(const std::string& path)
{
    std::optional<FileLock> lock = FileLock::Open(path);
    if (!lock)
        throw std::runtime_error("cannot open the lock file " + path);
    return std::move(*lock);
}

TEST(FileLock, TwoHoldersInOneProcessExcludeEachOther)
{
    TempDir dir;
    FileLock first = OpenLock(dir / ".FILES.BBS.lock");
    FileLock second = OpenLock(dir / ".FILES.BBS.lock");
    EXPECT_EQ(first.Identity(), second.Identity());
    ASSERT_EQ(first.Take(0ms), Outcome::Taken);
    // Never waited for: the holder is this very program.
    EXPECT_EQ(second.Take(10s), Outcome::HeldHere);
    EXPECT_FALSE(second.IsHeld());
    // Another file is another lock.
    FileLock other = OpenLock(dir / ".OTHER.BBS.lock");
    EXPECT_EQ(other.Take(0ms), Outcome::Taken);

    first.Release();
    EXPECT_EQ(second.Take(0ms), Outcome::Taken);
    // A lock moved away keeps holding; the one it left holds nothing.
    FileLock moved = std::move(second);
    EXPECT_TRUE(moved.IsHeld());
    EXPECT_EQ(first.Take(0ms), Outcome::HeldHere);
    {
        FileLock gone = std::move(moved);
    }
    EXPECT_EQ(first.Take(0ms), Outcome::Taken);
}

TEST(FileLock, AHolderInAnotherProcessKeepsItBusyUntilItLetsGoOrDies)
{
    TempDir dir;
    const std::string path = dir / ".FILES.BBS.lock";
    FileLock lock = OpenLock(path);
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the holder dies" : "the holder lets go");
        LockingChild child(path);
        ASSERT_TRUE(child.Holds);
        EXPECT_EQ(lock.Take(0ms), Outcome::Busy);
        EXPECT_EQ(lock.Take(30ms), Outcome::Busy);
        child.LetGo(dies);
        ASSERT_EQ(lock.Take(0ms), Outcome::Taken);
        // And now the other process is kept out.
        LockingChild late(path);
        EXPECT_FALSE(late.Holds);
        lock.Release();
    }
}

TEST(FileLock, TheLockFileIsMadeOnceReadableByAllAndNeverThroughALink)
{
    TempDir dir;
    const std::string path = dir / ".FILES.BBS.lock";
    const mode_t umask = ::umask(077);
    std::optional<LockIdentity> made;
    {
        FileLock lock = OpenLock(path);
        ASSERT_EQ(lock.Take(0ms), Outcome::Taken);
        made = lock.Identity();
    }
    ::umask(umask);
    // Still there once the lock went, the same file, for every user to lock.
    struct stat info = {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(OpenLock(path).Identity(), *made);

    // A link planted at the name is not followed, nor is anything but a
    // regular file taken for a lock file.
    dir.Write("victim", "keep");
    std::filesystem::create_symlink(dir / "victim", dir / ".LINKED.lock");
    EXPECT_FALSE(FileLock::Open(dir / ".LINKED.lock"));
    dir.MakeDirectory(".DIR.lock");
    EXPECT_FALSE(FileLock::Open(dir / ".DIR.lock"));
    EXPECT_FALSE(FileLock::Open(dir / "missing/.FILES.BBS.lock"));
    EXPECT_EQ(dir.Read("victim"), "keep");
}

// Locks taken together go in the order of their identities, whatever the
// order given: waiting for the first, a program holds none of the others,
// so two programs locking the same lists can never hold one each and wait
// for the other's. Here one program waits for the lower lock, which a
// second holds; the higher one stays free all the while.
TEST(FileLock, LocksTakenTogetherAreTakenInTheOrderOfTheirIdentities)
{
    TempDir dir;
    std::string low = dir / ".A.lock";
    std::string high = dir / ".B.lock";
    if (OpenLock(high).Identity() < OpenLock(low).Identity())
        std::swap(low, high);
    LockingChild holder(low);
    ASSERT_TRUE(holder.Holds);
    const pid_t taker = ::fork();
    if (taker == 0) {
        std::vector<FileLock> locks;
        locks.push_back(OpenLock(high));
        locks.push_back(OpenLock(low));
        ::_exit(TakeInOrder(locks, 10s).Outcome == Outcome::Taken ? 0 : 1);
    }
    FileLock probe = OpenLock(high);
    bool highTaken = false;
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
        if (probe.Take(0ms) == Outcome::Busy)
            highTaken = true;
        probe.Release();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(highTaken) << "the higher lock was held while the lower one was waited for";
    holder.LetGo(true);  // the taker shares the holder's pipe: only its end lets go
    int status = 0;
    ::waitpid(taker, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiting program did not get both locks";
}

TEST(FileLock, TakenTogetherAFileNamedTwiceIsLockedOnceAndAFailureLeavesNoneHeld)
{
    TempDir dir;
    const std::string a = dir / ".A.lock";
    const std::string b = dir / ".B.lock";
    OpenLock(a);
    std::filesystem::create_hard_link(a, dir / ".A-AGAIN.lock");
    std::vector<FileLock> locks;
    locks.push_back(OpenLock(a));
    locks.push_back(OpenLock(dir / ".A-AGAIN.lock"));
    locks.push_back(OpenLock(b));
    EXPECT_EQ(TakeInOrder(locks, 0ms).Outcome, Outcome::Taken);
    EXPECT_TRUE(locks[0].IsHeld());
    EXPECT_FALSE(locks[1].IsHeld());  // the same file as the first
    EXPECT_TRUE(locks[2].IsHeld());
    for (FileLock& lock : locks)
        lock.Release();

    LockingChild child(b);
    ASSERT_TRUE(child.Holds);
    const LocksTaken taken = TakeInOrder(locks, 0ms);
    EXPECT_EQ(taken.Outcome, Outcome::Busy);
    EXPECT_EQ(taken.Index, 2u);
    for (const FileLock& lock : locks)
        EXPECT_FALSE(lock.IsHeld());
    // Nothing of this process holds A: anyone here may take it.
    FileLock again = OpenLock(a);
    EXPECT_EQ(again.Take(0ms), Outcome::Taken);
}

}  // namespace
}  // namespace platform
