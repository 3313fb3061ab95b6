#pragma once

namespace app {

// Takes SIGHUP, SIGTERM, SIGINT and SIGQUIT for the editor's run. The
// handler only notes the signal (its arrival also cuts short the wait for
// terminal input or for a child program). The program's PendingSignal asks
// for the note: long work looks at it at every step and stops as on Escape,
// a child program is ended, and the event loop then ends the program itself
// (ListEditorApp::EndOnSignal), so a save in progress finishes first and
// lists with unsaved changes are kept in recovery copies. main() owns the
// one instance, built before the screen so that it outlives it: the
// destructor puts the dispositions before back and, when a signal came
// while the program was ending anyway, ends the process by it.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first of the signals that came in, or 0.
    static int Pending();
    // Ends the process as the signal does: its disposition before is put
    // back and the signal raised, so the exit status shows it. SIGQUIT,
    // whose default action writes a core file, ends with status 128 + 3:
    // the program has cleaned up, there is nothing to look into.
    [[noreturn]] static void EndProcess(int signalNumber);
};

}  // namespace app
