#pragma once

#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ui/Group.h"
#include "ui/HistoryStore.h"
#include "ui/ScreenBackend.h"

namespace ui {

// A dialog with a record of its own: `Data` is a plain struct of the values
// its controls show, loaded by SetData and read back by GetData.
template <class D>
concept DataDialog = std::derived_from<D, View> && requires(D& dialog, const typename D::Data& data)
{
    dialog.SetData(data);
    {
        std::as_const(dialog).GetData()
        } -> std::same_as<typename D::Data>;
};

// The root of the view tree: it owns the screen's cell buffer, reads events
// from the back-end (making double clicks and auto-repeat of a held button),
// keeps the command set and runs the event loop. main() builds the one
// program object; every view reaches it through its owners.
class Program : public Group {
public:
    explicit Program(ScreenBackend& backend);
    ~Program() override;
    Program* AsProgram() override { return this; }
    const Program* AsProgram() const override { return this; }

    // Runs the event loop until cmQuit; gives the command that ended it.
    std::uint16_t Run();

    void GetEvent(Event& event) override;
    void PutEvent(const Event& event) override;
    void HandleEvent(Event& event) override;
    std::string_view GetPalette() const override;

    // Called when no event came within the wait (see IdleWorkDueMs).
    virtual void Idle();
    // Milliseconds until the idle work has something new to show (the next
    // second of a clock), or -1 when nothing is due before input comes. The
    // program sleeps that long; only the first wait after input is cut to
    // IdleTimeoutMs, so that what follows the focus catches up at once.
    virtual int IdleWorkDueMs();
    // Gives the status line (or similar) a look at key and mouse events
    // before they are delivered, also while a dialog runs.
    virtual void PreviewEvent(Event& event);
    // Lays the views out again after the terminal changed size.
    virtual void ScreenResized();

    // Runs a view modally inside the desktop (or the program when there is
    // none): it is inserted, `load` fills its controls, it is executed,
    // `store` reads them back unless it was cancelled, and it is destroyed.
    // Gives the command that ended it.
    std::uint16_t ExecuteDialog(std::unique_ptr<View> dialog, const std::function<void()>& load = {},
                                const std::function<void()>& store = {});
    // The same for a dialog whose values travel as one record of its own
    // type: D::Data goes in through SetData and, unless cancelled, comes back
    // from GetData.
    template <DataDialog D>
    std::uint16_t ExecuteDialog(std::unique_ptr<D> dialog, typename D::Data& data)
    {
        D& typed = *dialog;
        return ExecuteDialog(
            std::move(dialog), [&] { typed.SetData(std::as_const(data)); }, [&] { data = typed.GetData(); });
    }
    // Runs a view that is already inserted somewhere, modally.
    std::uint16_t ExecuteView(View& view);
    View* SetModalView(View* view);
    // Keeps a view that left the tree until the next safe point: the top of
    // the program's own loop, where no handler runs, or the end of Run.
    void DestroyLater(std::unique_ptr<View> view);
    // Drops the queued events that name a view of this subtree (a removed
    // view must not be reached through an event queued before).
    void ForgetEventsFor(const View& removed);
    View* ModalView() const { return TopModal; }
    Group& DialogOwner();

    // Screen.
    ScreenBackend& Backend() { return Screen; }
    Point ScreenSize() const { return ScreenDims; }
    void PutCell(Point where, const Cell& cell);
    // Puts a run of cells on one row from `where` (already clipped).
    void PutCells(Point where, std::span<const Cell> cells);
    const Cell& CellAt(Point where) const;
    void Flush();
    void RedrawAll();
    void CursorNeedsUpdate() { CursorDirty = true; }
    // Gives the terminal to a child program and takes it back afterwards.
    void SuspendScreen();
    void ResumeScreen();

    // Commands.
    bool IsCommandEnabled(std::uint16_t command) const;
    void SetCommandEnabled(std::uint16_t command, bool enabled);

    // Where the program learns of a termination signal that came in (its
    // number, 0 for none): main() hands in the query, tests one of their own.
    std::function<int()> PendingSignal;
    // Whether the program is about to end: a termination signal came in, or
    // the terminal's input ended for good. Long work looks at it wherever
    // it looks for Escape, and stops as it would on Escape.
    bool EndIsPending() const;

    // The texts typed into input lines with a history list, for the whole run.
    HistoryStore& Histories() { return HistoryLists; }

    // Milliseconds from a steady clock; tests may replace it.
    std::function<std::uint64_t()> MilliClock;

    Group* DeskTop = nullptr;  // set by the application
    View* MenuBar = nullptr;
    View* StatusLine = nullptr;

    int IdleTimeoutMs = 50;  // the first idle moment after input
    int DoubleClickMs = 300;
    int AutoRepeatDelayMs = 400;
    int AutoRepeatIntervalMs = 80;

protected:
    void BetweenEvents() override;

private:
    void UpdateCursor();
    void ForgetCells();
    void MarkChanged(int y, int first, int last);
    void ApplyMouseTiming(Event& event);
    bool ReadBackend(Event& event);

    ScreenBackend& Screen;
    Point ScreenDims;
    std::vector<Cell> Cells;
    // Per row, the columns [first, last) that changed since the last flush.
    std::vector<std::pair<int, int>> Changed;
    bool CursorDirty = true;
    std::deque<Event> Pending;
    std::vector<bool> Disabled;
    bool CommandSetChanged = false;
    View* TopModal = nullptr;
    std::vector<std::unique_ptr<View>> Closed;
    bool InputEnded = false;
    bool IdledSinceInput = false;
    HistoryStore HistoryLists;

    std::uint8_t ButtonsDown = 0;
    Point LastMouse;
    std::uint64_t LastDownTime = 0;
    Point LastDownWhere{-1, -1};
    std::uint64_t NextAutoTime = 0;
};

}  // namespace ui
