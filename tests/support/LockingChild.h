#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/FileLock.h"

namespace karvo::test {

// Another process that holds the lock file at a host path, as another
// program's save would, until it is let go (or killed). Holds says whether
// it got the lock.
class LockingChild {
public:
    explicit LockingChild(const std::string& lockPath)
    {
        int ready[2] = {-1, -1};
        int release[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("no pipe");
        Pid = ::fork();
        if (Pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            std::optional<platform::FileLock> lock = platform::FileLock::Open(lockPath);
            char answer =
                lock && lock->Take(std::chrono::milliseconds(0)) == platform::FileLock::Outcome::Taken ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1 || ::read(release[0], &answer, 1) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char answer = 'n';
        Holds = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
        Release = release[1];
    }
    ~LockingChild() { LetGo(); }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    // Ends the child; `kill` ends it without letting go first (a child
    // forked later shares the pipe, so only a kill ends the holder then).
    void LetGo(bool kill = false)
    {
        if (Pid <= 0)
            return;
        if (kill)
            ::kill(Pid, SIGKILL);
        ::close(Release);
        ::waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    bool Holds = false;

private:
    pid_t Pid = -1;
    int Release = -1;
};

}  // namespace karvo::test
