#include "app/TerminationSignals.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

void Say(const char* text)
{
    static_cast<void>(::write(STDERR_FILENO, text, std::char_traits<char>::length(text)));
}

// The handler only notes the signal: the program goes on to end by itself,
// and ends by the signal once it is done.
TEST(TerminationSignalsDeathTest, ASignalIsNotedAndEndsTheProcessAfterTheRun)
{
    const auto run = [] {
        std::signal(SIGHUP, SIG_DFL);
        {
            const app::TerminationSignals signals;
            std::raise(SIGHUP);
            Say(app::TerminationSignals::Pending() == SIGHUP ? "noted\n" : "not noted\n");
        }
        Say("survived the end\n");
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGHUP), "^noted\n$");
}

TEST(TerminationSignalsDeathTest, ASignalTheProgramWasStartedToIgnoreStaysIgnored)
{
    const auto run = [] {
        std::signal(SIGHUP, SIG_IGN);
        {
            const app::TerminationSignals signals;
            std::raise(SIGHUP);
            Say(app::TerminationSignals::Pending() == 0 ? "ignored\n" : "noted\n");
        }
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "^ignored\n$");
}

// A signal that comes while the program waits in a system call (a save
// writing to a slow file system, a read from a pipe) does not make that call
// fail: the work goes on and the note is looked at afterwards.
TEST(TerminationSignalsDeathTest, ACallInterruptedBySignalGoesOn)
{
    const auto run = [] {
        std::signal(SIGTERM, SIG_DFL);
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            std::exit(3);
        {
            const app::TerminationSignals signals;
            const pthread_t reader = pthread_self();
            std::thread other([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                pthread_kill(reader, SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                static_cast<void>(::write(pipeEnds[1], "x", 1));
            });
            char byte = 0;
            const ssize_t got = ::read(pipeEnds[0], &byte, 1);
            other.join();
            Say(got == 1 && byte == 'x' ? "read on\n" : "read cut short\n");
            Say(app::TerminationSignals::Pending() == SIGTERM ? "noted\n" : "not noted\n");
        }
        std::exit(0);
    };
    EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "^read on\nnoted\n$");
}

TEST(TerminationSignalsDeathTest, QuitEndsWithItsStatusAndNoCore)
{
    EXPECT_EXIT(app::TerminationSignals::EndProcess(SIGQUIT), testing::ExitedWithCode(128 + SIGQUIT), "");
}

}  // namespace
