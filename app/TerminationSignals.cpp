#include "app/TerminationSignals.h"

#include <signal.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int Signals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// A handler can reach only static storage: the signal noted, and the
// dispositions to put back.
volatile sig_atomic_t PendingSignal = 0;
struct sigaction Previous[NSIG] = {};
bool Installed = false;

void NoteSignal(int signalNumber)
{
    if (PendingSignal == 0)
        PendingSignal = signalNumber;
}

void PutBack(int signalNumber)
{
    sigaction(signalNumber, &Previous[signalNumber], nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    // Interrupted system calls go on (a save in progress is not cut
    // short); the wait for terminal input returns at once all the same, and
    // the loop looks at the note.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : Signals) {
        sigaction(signalNumber, &action, &Previous[signalNumber]);
        // A signal the program was started to ignore (nohup) stays ignored.
        if (Previous[signalNumber].sa_handler == SIG_IGN)
            PutBack(signalNumber);
    }
    Installed = true;
}

TerminationSignals::~TerminationSignals()
{
    for (int signalNumber : Signals)
        PutBack(signalNumber);
    Installed = false;
    if (PendingSignal != 0)
        EndProcess(PendingSignal);
}

int TerminationSignals::Pending()
{
    return PendingSignal;
}

void TerminationSignals::EndProcess(int signalNumber)
{
    if (signalNumber == SIGQUIT)
        _exit(128 + SIGQUIT);
    if (Installed)
        PutBack(signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    // The disposition before was to ignore the signal, or a handler that
    // returned: end as the signal would have.
    _exit(128 + signalNumber);
}

}  // namespace app
