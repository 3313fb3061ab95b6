#include "app/TerminationSignals.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>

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

TEST(TerminationSignalsDeathTest, QuitEndsWithItsStatusAndNoCore)
{
    EXPECT_EXIT(app::TerminationSignals::EndProcess(SIGQUIT), testing::ExitedWithCode(128 + SIGQUIT), "");
}

}  // namespace
