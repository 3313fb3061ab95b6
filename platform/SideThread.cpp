#include "platform/SideThread.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <thread>

namespace platform {

SideThread* SideThread::Get()
{
    // Never destroyed: the thread sleeps until the process ends.
    static SideThread* const side = []() -> SideThread* {
        if (std::thread::hardware_concurrency() == 1)
            return nullptr;  // the two would only take turns (0: not known)
        auto* made = new SideThread;
        sigset_t all, old;
        ::sigfillset(&all);
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
            ::sigdelset(&all, fault);
        ::pthread_sigmask(SIG_BLOCK, &all, &old);
        bool started = true;
        try {
            std::thread([made] { made->Loop(); }).detach();
        } catch (const std::system_error&) {
            started = false;
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (started)
            return made;
        delete made;
        return nullptr;
    }();
    return side;
}

bool SideThread::Start(std::function<void()> job)
{
    {
        std::lock_guard lock(Mutex);
        if (Busy)
            return false;
        Busy = true;
        Job = std::move(job);
    }
    Wake.notify_one();
    return true;
}

void SideThread::Wait()
{
    SpinUntil([&] { return !Busy.load(std::memory_order_acquire); });
    // The spin may have run out. Busy is tested again under the mutex Loop holds to clear it, so
    // the end cannot slip between test and sleep.
    std::unique_lock lock(Mutex);
    Ended.wait(lock, [&] { return !Busy; });
}

void SideThread::Loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(Mutex);
            Wake.wait(lock, [&] { return static_cast<bool>(Job); });
            job.swap(Job);
        }
        job();
        job = nullptr;  // what it holds goes before the caller hears of the end
        {
            std::lock_guard lock(Mutex);
            Busy = false;
        }
        Ended.notify_all();
    }
}

}  // namespace platform
