#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

// The one thread that works beside the calling thread (on the names of a
// directory while it is read), made at the first use and kept until the
// process ends: starting a thread for each read costs about what the work
// on a small directory's names does. It takes none of the signals the
// program handles (they stay with the thread that expects them; faults
// stay its own). One job at a time.
class SideThread {
public:
    // Nullptr when there is no second processor or no thread can be had.
    static SideThread* Get();

    // Hands `job` over unless a job runs; returns at once. `job` must not
    // throw.
    bool Start(std::function<void()> job);
    // Until the job handed over has ended.
    void Wait();

private:
    SideThread() = default;
    void Loop();

    std::mutex Mutex;
    std::condition_variable Wake, Ended;
    std::function<void()> Job;
    // From Start until the job ended; changed under Mutex, read without it
    // by a wait that spins.
    std::atomic<bool> Busy = false;
};

// Spins for at most 200 microseconds until `ready` says so; false when it
// did not. A handover between two threads that sleep costs a wake-up of
// some tens of microseconds, which a small directory's read notices; a
// waiter spins first and sleeps after.
template <typename Ready>
bool SpinUntil(Ready ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    for (unsigned i = 1;; ++i) {
        if (ready())
            return true;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (i % 64 == 0 && std::chrono::steady_clock::now() >= end)
            return false;
    }
}

}  // namespace platform
