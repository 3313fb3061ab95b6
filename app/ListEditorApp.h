#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HelpWindow.h"
#include "app/NamedLists.h"
#include "archiveview/ArchiverRunner.h"
#include "filelist/ListContext.h"
#include "ui/Application.h"

namespace platform {
class Clock;
}

namespace app {

class ClockView;
class HeapView;

// The editor's application object: menus and status line, the routing of
// every command (list commands to the active list window, the all-window
// commands to every window), the closing rule, the command interpreter (on
// which the archivers run, the screen given up meanwhile), and the clock
// and free-memory gadgets. main() builds it once. It owns the context that
// every list window shares.
class ListEditorApp : public ui::Application, public archiveview::ArchiverRunner {
public:
    // Builds the desktop, menu bar and status line.
    ListEditorApp(ui::ScreenBackend& backend, const filelist::ListShared& shared, const platform::Clock& clock,
                  std::function<std::uint32_t()> freeMemory);
    ~ListEditorApp() override;

    void HandleEvent(ui::Event& event) override;
    // Hands out the next event; after a termination signal, or once the
    // terminal's input has ended, it ends the program instead (EndOnSignal,
    // EndOnLostInput), from whatever loop is running. F1 is answered here,
    // in any loop, with the help of the focused view.
    void GetEvent(ui::Event& event) override;
    void Idle() override;
    // The idle work is due when the clock's second changes.
    int IdleWorkDueMs() override;
    std::unique_ptr<ui::MenuBar> InitMenuBar(const ui::Rect& bounds) override;
    std::unique_ptr<ui::StatusLine> InitStatusLine(const ui::Rect& bounds) override;
    void ScreenResized() override;

    // The rest of the start-up: the area list, then a window for each list
    // the command line named (the ones that cannot be opened named in one
    // box over them), else the first window or the Open filelist dialog;
    // the gadgets. Alt-X in any dialog of the start ends it and quits.
    void Start(const std::vector<std::string>& lists = {}, const std::vector<UnopenableList>& unopenable = {});
    // Opens a list given by its path: the area whose list it is, else a
    // window over the list and the directory it lies in.
    void OpenListPath(const std::string& listPath);
    // Runs the command interpreter with a tail ("/c " and a command line,
    // or nothing for an interactive shell), the screen given up meanwhile.
    void RunCommand(std::string_view tail);
    void RunArchiver(const archive::ArchiverCommand& command) override;
    void OpenList();
    void CloseActiveList();
    // Closes the list windows front to back, each asking about unsaved
    // changes; stops at the first that stays open (Cancel, or a failed
    // save) and gives false then.
    bool CloseAllLists();
    // Quits when every list window could be closed.
    void QuitAll();
    void ShowAbout();

    // The window that list commands go to, or none.
    ui::View* ActiveWindow() const;

    // The About box's line on KARVO.CTL ("KARVO.CTL: beside the program"),
    // and on the settings file read.
    std::string ArchiversLine;
    std::string SettingsLine;

    // Writes a recovery copy of every list with unsaved changes; gives one
    // line for the terminal per list, saying where its changes are.
    std::vector<std::string> KeepUnsavedLists();
    // The end after a termination signal: the unsaved lists are kept in
    // recovery copies, the screen is cleared and given back, the terminal
    // is told what became of each list, and EndProcess ends the process.
    void EndOnSignal(int signalNumber);
    // The same when the terminal's input has ended (its connection dropped
    // without a hangup signal), a hangup by another name: ExitProcess ends
    // the process with status 1.
    void EndOnLostInput();

    // How the process ends after a termination signal (by the signal) and
    // after its input ended (with the status); main() sets them, tests may.
    // The program's PendingSignal says whether a signal came.
    std::function<void(int)> EndProcess;
    std::function<void(int)> ExitProcess;

    HeapView* Heap = nullptr;
    ClockView* Clock = nullptr;

    // The help for the focused views, by their help context: those of a
    // dialog that is up, else those of the active window.
    HelpTopic FocusedTopic() const;

    // What every list window shares.
    filelist::ListContext& Lists() { return Context; }

private:
    bool ShowingHelp = false;
    // While the start runs, or the Open filelist dialog, Alt-X cancels the
    // dialog that is up and the program quits once it is gone.
    bool Starting = false;
    bool ChoosingList = false;
    bool QuitAsked = false;
    void ShowUnopenable(const std::vector<UnopenableList>& unopenable);
    // Ends the program when a signal came or the input ended; true then
    // (a test's EndProcess may return).
    bool EndIfPending();
    void GiveBackTerminal(const std::string& why);
    bool RouteCommand(std::uint16_t command);
    void PlaceGadgets();

    void OpenWindow(int areaIndex);

    filelist::ListContext Context;
    const platform::Clock& SystemClock;
    std::function<std::uint32_t()> FreeMemory;
};

}  // namespace app
