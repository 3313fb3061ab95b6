#include "ui/Program.h"

#include <algorithm>
#include <chrono>

#include "ui/Commands.h"
#include "ui/Palette.h"

namespace ui {

namespace {

std::uint64_t SteadyMillis()
{
    using namespace std::chrono;
    // The steady clock never runs backwards, so the unsigned differences taken between two
    // readings cannot wrap.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A cell value that no view writes, so that every cell counts as changed.
constexpr Cell Unknown{0, 0xFF};

}  // namespace

Program::Program(ScreenBackend& backend)
    : Group(Rect(Point{0, 0}, backend.Size())), MilliClock(SteadyMillis), Screen(backend)
{
    ScreenDims = backend.Size();
    ForgetCells();
    Disabled.assign(65536, false);
    SetStateBits(state::Visible | state::Selected | state::Focused | state::Active | state::Exposed, true);
}

Program::~Program() = default;

std::string_view Program::GetPalette() const
{
    return palette::AppColor;
}

std::uint16_t Program::Run()
{
    SetState(state::Modal, true);
    const std::uint16_t result = Execute();
    SetState(state::Modal, false);
    // Views closed during the last event are still waiting here, as the loop makes no further pass
    // that would destroy them.
    BetweenEvents();
    Flush();
    return result;
}

void Program::HandleEvent(Event& event)
{
    // The subviews get the event first; only a cmQuit still left in it afterwards ends the loop.
    Group::HandleEvent(event);
    if (event.What == EventKind::Command && event.Command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void Program::Idle() {}

int Program::IdleWorkDueMs()
{
    return -1;
}

void Program::PreviewEvent(Event&) {}

void Program::ScreenResized()
{
    ChangeBounds(Rect(Point{0, 0}, ScreenDims));
}

bool Program::ReadBackend(Event& event)
{
    // An idle program sleeps until its idle work is due or input comes.
    const auto sooner = [](int timeout, int limit) { return timeout < 0 ? limit : std::min(timeout, limit); };
    int timeout = IdleWorkDueMs();
    if (!IdledSinceInput)
        timeout = sooner(timeout, IdleTimeoutMs);
    if (ButtonsDown != 0)
        timeout = sooner(timeout, AutoRepeatIntervalMs);
    std::optional<Event> next = Screen.NextEvent(timeout);
    if (!next) {
        InputEnded = false;
        IdledSinceInput = true;
        return false;
    }
    event = *next;
    IdledSinceInput = false;
    return true;
}

void Program::ApplyMouseTiming(Event& event)
{
    const std::uint64_t now = MilliClock();
    switch (event.What) {
        case EventKind::MouseDown:
            if (!event.Mouse.Double && now - LastDownTime <= static_cast<std::uint64_t>(DoubleClickMs) &&
                event.Mouse.Where == LastDownWhere)
                event.Mouse.Double = true;
            LastDownTime = event.Mouse.Double ? 0 : now;
            LastDownWhere = event.Mouse.Where;
            ButtonsDown = event.Mouse.Buttons != 0 ? event.Mouse.Buttons : button::Left;
            NextAutoTime = now + static_cast<std::uint64_t>(AutoRepeatDelayMs);
            break;
        case EventKind::MouseUp: ButtonsDown = 0; break;
        case EventKind::MouseMove:
        case EventKind::MouseAuto:
            if (event.Mouse.Buttons == 0)
                event.Mouse.Buttons = ButtonsDown;
            break;
        default: break;
    }
    if (event.Is(EventKind::Mouse))
        LastMouse = event.Mouse.Where;
}

void Program::GetEvent(Event& event)
{
    if (CommandSetChanged) {
        CommandSetChanged = false;
        Pending.push_back(Event::BroadcastEvent(cmCommandSetChanged));
    }
    if (!Pending.empty()) {
        event = Pending.front();
        Pending.pop_front();
        if (event.What == EventKind::Command && !IsCommandEnabled(event.Command))
            event = Event{};
        return;
    }
    Flush();
    event = Event{};
    if (!ReadBackend(event)) {
        const std::uint64_t now = MilliClock();
        if (ButtonsDown != 0 && now >= NextAutoTime) {
            event = Event::MouseAt(EventKind::MouseAuto, LastMouse, ButtonsDown);
            NextAutoTime = now + static_cast<std::uint64_t>(AutoRepeatIntervalMs);
            return;
        }
        event = Event{};
        Idle();
        return;
    }
    if (event.What == EventKind::EndOfInput) {
        // The wait in which the input ended is still an idle moment; the
        // loops that unwind after it are not.
        if (!InputEnded)
            Idle();
        InputEnded = true;
        return;
    }
    InputEnded = false;
    if (event.What == EventKind::Resize) {
        ScreenDims = Screen.Size();
        ForgetCells();
        ScreenResized();
        RedrawAll();
        event = Event{};
        return;
    }
    ApplyMouseTiming(event);
    if (event.Is(EventKind::KeyDown | EventKind::MouseDown))
        PreviewEvent(event);
}

void Program::PutEvent(const Event& event)
{
    Pending.push_back(event);
}

void Program::DestroyLater(std::unique_ptr<View> view)
{
    if (view != nullptr)
        Closed.push_back(std::move(view));
}

void Program::BetweenEvents()
{
    // A destructor may close further views: take the list first.
    while (!Closed.empty()) {
        // A view that a destructor hands to DestroyLater lands in the emptied Closed, not in the
        // vector being cleared, and the next round takes it.
        std::vector<std::unique_ptr<View>> closing;
        closing.swap(Closed);
        closing.clear();
    }
}

namespace {

bool InSubtree(const View& root, const View* target)
{
    if (&root == target)
        return true;
    if (const Group* group = root.AsGroup())
        for (const auto& child : group->Subviews())
            if (InSubtree(*child, target))
                return true;
    return false;
}

}  // namespace

void Program::ForgetEventsFor(const View& removed)
{
    std::erase_if(Pending, [&](const Event& e) {
        return (e.Subject != nullptr && InSubtree(removed, e.Subject)) ||
               (e.TakenBy != nullptr && InSubtree(removed, e.TakenBy));
    });
}

View* Program::SetModalView(View* view)
{
    View* old = TopModal;
    TopModal = view;
    return old;
}

Group& Program::DialogOwner()
{
    return DeskTop != nullptr ? *DeskTop : *this;
}

std::uint16_t Program::ExecuteView(View& view)
{
    if (view.Owner() == nullptr)
        return cmCancel;
    return view.Owner()->ExecView(view);
}

std::uint16_t Program::ExecuteDialog(std::unique_ptr<View> dialog, const std::function<void()>& load,
                                     const std::function<void()>& store)
{
    Group& owner = DialogOwner();
    // The pointer is moved away here, so the reference serves from now on. It holds until Remove,
    // which is why `store` has to run before that.
    View& view = owner.Insert(std::move(dialog));
    if (load)
        load();
    const std::uint16_t result = owner.ExecView(view);
    if (result != cmCancel && store)
        store();
    owner.Remove(view);
    return result;
}

void Program::PutCell(Point where, const Cell& cell)
{
    if (where.X < 0 || where.Y < 0 || where.X >= ScreenDims.X || where.Y >= ScreenDims.Y)
        return;
    const std::size_t i = static_cast<std::size_t>(where.Y * ScreenDims.X + where.X);
    if (Cells[i] != cell) {
        Cells[i] = cell;
        MarkChanged(where.Y, where.X, where.X + 1);
    }
}

void Program::PutCells(Point where, std::span<const Cell> cells)
{
    if (where.Y < 0 || where.Y >= ScreenDims.Y || where.X < 0)
        return;
    const int count = std::min(static_cast<int>(cells.size()), ScreenDims.X - where.X);
    if (count <= 0)
        return;
    Cell* row = &Cells[static_cast<std::size_t>(where.Y * ScreenDims.X + where.X)];
    const Cell* from = cells.data();
    int first = 0;
    while (first < count && row[first] == from[first])
        ++first;
    if (first == count)
        return;
    int last = count - 1;
    while (last > first && row[last] == from[last])
        --last;
    std::copy(from + first, from + last + 1, row + first);
    MarkChanged(where.Y, where.X + first, where.X + last + 1);
}

void Program::MarkChanged(int y, int first, int last)
{
    auto& [from, to] = Changed[static_cast<std::size_t>(y)];
    if (from >= to) {
        from = first;
        to = last;
    } else {
        from = std::min(from, first);
        to = std::max(to, last);
    }
}

void Program::ForgetCells()
{
    Cells.assign(static_cast<std::size_t>(ScreenDims.X * ScreenDims.Y), Unknown);
    Changed.assign(static_cast<std::size_t>(ScreenDims.Y), {0, ScreenDims.X});
}

const Cell& Program::CellAt(Point where) const
{
    static const Cell outside{};
    if (where.X < 0 || where.Y < 0 || where.X >= ScreenDims.X || where.Y >= ScreenDims.Y)
        return outside;
    // The reference points into the buffer, so a size change makes it invalid.
    return Cells[static_cast<std::size_t>(where.Y * ScreenDims.X + where.X)];
}

// The back-end gets each row's changed stretch; it writes to the terminal
// only the cells that differ from what the terminal shows.
void Program::Flush()
{
    for (int y = 0; y < ScreenDims.Y; ++y) {
        auto& [first, last] = Changed[static_cast<std::size_t>(y)];
        if (first >= last)
            continue;
        const std::size_t row = static_cast<std::size_t>(y * ScreenDims.X);
        Screen.WriteCells(first, y,
                          std::span<const Cell>(&Cells[row + static_cast<std::size_t>(first)],
                                                static_cast<std::size_t>(last - first)));
        first = last = 0;
    }
    UpdateCursor();
    Screen.Flush();
}

void Program::UpdateCursor()
{
    CursorDirty = false;
    View* v = this;
    while (Group* g = v->AsGroup()) {
        if (g->Current == nullptr)
            break;
        v = g->Current;
    }
    if (v == this || !v->GetState(state::CursorVis) || !v->Exposed()) {
        Screen.SetCursor({0, 0}, CursorShape::Hidden);
        return;
    }
    if (!v->GetExtent().Contains(v->Cursor())) {
        Screen.SetCursor({0, 0}, CursorShape::Hidden);
        return;
    }
    // The cursor shows only where the view itself is visible on the screen.
    const Point global = v->MakeGlobal(v->Cursor());
    const View* child = v;
    for (const Group* g = v->Owner(); g != nullptr; child = g, g = g->Owner()) {
        if (!g->MouseInView(global)) {
            Screen.SetCursor({0, 0}, CursorShape::Hidden);
            return;
        }
        bool inFront = false;
        for (const auto& c : g->Subviews()) {
            if (c.get() == child) {
                inFront = true;
                continue;
            }
            if (inFront && c->ContainsMouse(Event::MouseAt(EventKind::MouseMove, global))) {
                Screen.SetCursor({0, 0}, CursorShape::Hidden);
                return;
            }
        }
    }
    Screen.SetCursor(global, v->GetState(state::CursorIns) ? CursorShape::Block : CursorShape::Normal);
}

void Program::RedrawAll()
{
    ForgetCells();
    Draw();
    CursorDirty = true;
}

void Program::SuspendScreen()
{
    // Pending cells must go out while the session still has the terminal.
    Flush();
    Screen.Suspend();
}

void Program::ResumeScreen()
{
    Screen.Resume();
    const Point size = Screen.Size();
    if (size != ScreenDims) {
        ScreenDims = size;
        ForgetCells();
        ScreenResized();
    }
    RedrawAll();
    Flush();
}

bool Program::EndIsPending() const
{
    return (PendingSignal && PendingSignal() != 0) || Screen.InputEnded();
}

bool Program::IsCommandEnabled(std::uint16_t command) const
{
    return !Disabled[command];
}

void Program::SetCommandEnabled(std::uint16_t command, bool enabled)
{
    // Disabled stores the opposite of `enabled`, so equality here means nothing changes and no
    // broadcast is needed.
    if (Disabled[command] == !enabled)
        return;
    Disabled[command] = !enabled;
    CommandSetChanged = true;
}

}  // namespace ui
