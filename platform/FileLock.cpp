#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <utility>

#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"

namespace platform {

namespace {

// The locks this process holds, by identity: flock() would make a second
// holder inside the process wait for the first, which never lets go while
// it waits, so such a holder is refused at once instead.
struct ProcessLocks {
    std::mutex Mutex;
    std::set<LockIdentity> Held;
};

ProcessLocks& HeldByThisProcess()
{
    static ProcessLocks locks;
    return locks;
}

bool Reserve(const LockIdentity& identity)
{
    ProcessLocks& locks = HeldByThisProcess();
    const std::lock_guard guard(locks.Mutex);
    return locks.Held.insert(identity).second;
}

void Unreserve(const LockIdentity& identity)
{
    ProcessLocks& locks = HeldByThisProcess();
    const std::lock_guard guard(locks.Mutex);
    locks.Held.erase(identity);
}

// A file system that keeps no locks at all: the lock inside the process is
// all there is, and a save must not be refused for it.
bool LocksUnsupported(int err)
{
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL;
}

constexpr std::chrono::milliseconds RetryStep{10};

}  // namespace

FileLock::FileLock(FileHandle file, LockIdentity identity, std::string hostPath)
    : File(std::move(file)), Id(identity), HostPath(std::move(hostPath))
{
}

FileLock::FileLock(FileLock&& other) noexcept
    : File(std::move(other.File)),
      Id(other.Id),
      HostPath(std::move(other.HostPath)),
      Held(std::exchange(other.Held, false))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        File = std::move(other.File);
        Id = other.Id;
        HostPath = std::move(other.HostPath);
        Held = std::exchange(other.Held, false);
    }
    return *this;
}

FileLock::~FileLock()
{
    Release();
}

std::optional<FileLock> FileLock::Open(const std::string& hostPath, mode_t mode)
{
    // Never through a link: a lock file planted as a link to another file
    // would have us open that one.
    constexpr int Flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    // Made once: nearly always it is there already.
    FileHandle file(::open(hostPath.c_str(), Flags));
    if (!file.IsOpen() && errno == ENOENT) {
        file = FileHandle(::open(hostPath.c_str(), Flags | O_CREAT | O_EXCL, mode & 0666));
        if (file.IsOpen()) {
            ::fchmod(file.Get(), mode & 0666);
            NoteChangeOf(hostPath);
        } else if (errno == EEXIST) {  // made by another program meanwhile
            file = FileHandle(::open(hostPath.c_str(), Flags));
        }
    }
    if (!file.IsOpen()) {
        SetLastErrorForPath(errno, hostPath);
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0) {
        SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        SetLastDosError(dosError::AccessDenied);
        return std::nullopt;
    }
    return FileLock(std::move(file), LockIdentity{info.st_dev, info.st_ino}, hostPath);
}

FileLock::Outcome FileLock::Take(std::chrono::milliseconds patience)
{
    if (Held)
        return Outcome::Taken;
    if (!Reserve(Id))
        return Outcome::HeldHere;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (::flock(File.Get(), LOCK_EX | LOCK_NB) == 0) {
            Held = true;
            return Outcome::Taken;
        }
        const int err = errno;
        if (err == EINTR)
            continue;
        if (LocksUnsupported(err)) {
            Held = true;
            return Outcome::Taken;
        }
        if (err != EWOULDBLOCK) {
            Unreserve(Id);
            SetLastErrorFromErrno(err);
            return Outcome::Failed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            Unreserve(Id);
            return Outcome::Busy;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(RetryStep, deadline - now));
    }
}

void FileLock::Release()
{
    if (!Held)
        return;
    ::flock(File.Get(), LOCK_UN);
    Unreserve(Id);
    Held = false;
}

LocksTaken TakeInOrder(std::vector<FileLock>& locks, std::chrono::milliseconds patience)
{
    std::vector<std::size_t> order(locks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return locks[a].Identity() < locks[b].Identity(); });
    std::vector<std::size_t> taken;
    const LockIdentity* previous = nullptr;
    for (const std::size_t i : order) {
        if (previous != nullptr && *previous == locks[i].Identity())
            continue;
        previous = &locks[i].Identity();
        const FileLock::Outcome outcome = locks[i].Take(patience);
        if (outcome != FileLock::Outcome::Taken) {
            for (const std::size_t t : taken)
                locks[t].Release();
            return {outcome, i};
        }
        taken.push_back(i);
    }
    return {};
}

}  // namespace platform
