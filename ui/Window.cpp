#include "ui/Window.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ui/Commands.h"
#include "ui/Frame.h"
#include "ui/Keys.h"
#include "ui/Palette.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"

namespace ui {

namespace {

// The smallest window that still shows its icons and a line of text.
constexpr Point MinWindowSize{16, 6};

// What a key does while the window is moved with the keyboard: a step of
// delta (arrows, eight columns with Ctrl), or a jump of origin to an edge of
// the limits (Home, End, PgUp, PgDn). False for any other key.
bool KeyStep(std::uint16_t key, const Rect& limits, Point size, Point& origin, Point& delta)
{
    // Steps set delta and leave origin alone, jumps do the reverse; the caller adds the two, so
    // both share one path. With limits from 0 to 80 and a window 20 wide, End gives origin.X = 80
    // - 20 = 60.
    switch (key) {
        case kbLeft: delta = {-1, 0}; return true;
        case kbRight: delta = {1, 0}; return true;
        case kbUp: delta = {0, -1}; return true;
        case kbDown: delta = {0, 1}; return true;
        case kbCtrlLeft: delta = {-8, 0}; return true;
        case kbCtrlRight: delta = {8, 0}; return true;
        case kbHome: origin.X = limits.A.X; return true;
        case kbEnd: origin.X = limits.B.X - size.X; return true;
        case kbPgUp: origin.Y = limits.A.Y; return true;
        case kbPgDn: origin.Y = limits.B.Y - size.Y; return true;
        default: return false;
    }
}

bool AddressedTo(const Event& event, const Window* window)
{
    return event.Subject == nullptr || event.Subject == window;
}

}  // namespace

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), Title(std::move(title)), Number(number), ZoomRect(bounds)
{
    SetStateBits(state::Shadow, true);
    SetOptions(Options() | option::Selectable | option::TopSelect | option::Tileable);
    SetGrowMode(grow::All | grow::Rel);
    auto frame = std::make_unique<Frame>(GetExtent());
    WindowFrame = frame.get();
    Insert(std::move(frame));
}

std::string_view Window::GetPalette() const
{
    switch (Palette) {
        case WindowPalette::Cyan: return palette::CyanWindow;
        case WindowPalette::Gray: return palette::GrayWindow;
        case WindowPalette::Blue: break;
    }
    return palette::BlueWindow;
}

void Window::SizeLimits(Point& min, Point& max)
{
    View::SizeLimits(min, max);
    min = MinWindowSize;
}

std::string Window::GetTitle(int maxSize)
{
    // A negative size cast to size_t would become huge and let the whole title through.
    if (maxSize <= 0)
        return {};
    return Title.substr(0, static_cast<std::size_t>(maxSize));
}

bool Window::IsZoomed()
{
    Point min, max;
    SizeLimits(min, max);
    return Size() == max && Origin() == Point{0, 0};
}

void Window::Zoom()
{
    Point min, max;
    SizeLimits(min, max);
    if (!IsZoomed()) {
        ZoomRect = GetBounds();
        Locate(Rect(Point{0, 0}, max));
    } else {
        Locate(ZoomRect);
    }
}

void Window::Close()
{
    // A window run modally belongs to whoever runs it: closing ends the run
    // as Cancel, and the runner removes it.
    if (GetState(state::Modal)) {
        EndModal(cmCancel);
        return;
    }
    if (!Valid(cmClose) || Owner() == nullptr)
        return;
    Program* program = GetProgram();
    std::unique_ptr<View> self = Owner()->Remove(*this);
    Closed();
    if (program != nullptr)
        program->DestroyLater(std::move(self));
    // Outside a program there is no loop to wait for: the window goes at
    // once, and nothing may follow here.
}

std::string Window::GetPositionText(int)
{
    return {};
}

ScrollBar* Window::StandardScrollBar(bool vertical)
{
    const Rect r =
        vertical ? Rect(Size().X - 1, 1, Size().X, Size().Y - 1) : Rect(2, Size().Y - 1, Size().X - 2, Size().Y);
    auto bar = std::make_unique<ScrollBar>(r);
    bar->SetOptions(bar->Options() | option::PostProcess);
    return &Insert(std::move(bar));
}

void Window::SetState(std::uint16_t flag, bool enable)
{
    Group::SetState(flag, enable);
    // Active follows Selected. The nested call passes Active alone, without the Selected bit, so
    // it does not nest again.
    if (flag & state::Selected)
        SetState(state::Active, enable);
}

void Window::HandleEvent(Event& event)
{
    Group::HandleEvent(event);
    switch (event.What) {
        case EventKind::Command: HandleCommand(event); return;
        case EventKind::KeyDown:
            if (event.Key.KeyCode != kbTab && event.Key.KeyCode != kbShiftTab)
                return;
            FocusNext(event.Key.KeyCode == kbTab);
            break;
        case EventKind::Broadcast:
            if (event.Command != cmSelectWindowNum || Number == 0 || event.Number != Number ||
                !(Options() & option::Selectable))
                return;
            Select();
            break;
        default: return;
    }
    ClearEvent(event);
}

void Window::HandleCommand(Event& event)
{
    if (!AddressedTo(event, this))
        return;
    switch (event.Command) {
        case cmResize:
            if (!(Flags & (wfMove | wfGrow)))
                return;
            ClearEvent(event);
            DragWindow(nullptr, drag::Move | drag::Grow);
            break;
        case cmZoom:
            if (!(Flags & wfZoom))
                return;
            ClearEvent(event);
            Zoom();
            break;
        case cmClose:
            if (!(Flags & wfClose))
                return;
            ClearEvent(event);
            Close();
            break;
        default: break;
    }
}

Rect Window::Limits() const
{
    return Owner() != nullptr ? Owner()->GetExtent() : Rect(0, 0, 32767, 32767);
}

void Window::MoveGrow(Point origin, Point size, std::uint8_t mode)
{
    Point min, max;
    SizeLimits(min, max);
    const Rect limits = Limits();
    // std::clamp needs its upper bound to be no less than the lower one; the inner max ensures
    // that, and the minimum size wins when the maximum is smaller.
    size.X = std::clamp(size.X, min.X, std::max(min.X, max.X));
    size.Y = std::clamp(size.Y, min.Y, std::max(min.Y, max.Y));
    // At least one column and row of the window stays inside the limits.
    origin.X = std::min(std::max(origin.X, limits.A.X - size.X + 1), limits.B.X - 1);
    // With limits from 0 to 25 and a height of 10, origin.Y stays within -9 to 24: at -9 the
    // window's last row lies on row 0.
    origin.Y = std::min(std::max(origin.Y, limits.A.Y - size.Y + 1), limits.B.Y - 1);
    if (mode & drag::LimitLoX)
        origin.X = std::max(origin.X, limits.A.X);
    if (mode & drag::LimitLoY)
        origin.Y = std::max(origin.Y, limits.A.Y);
    // The high limits come after the low ones, so with both set a window wider than the limits
    // lines up with their far edge.
    if (mode & drag::LimitHiX)
        origin.X = std::min(origin.X, limits.B.X - size.X);
    if (mode & drag::LimitHiY)
        origin.Y = std::min(origin.Y, limits.B.Y - size.Y);
    Locate(Rect(origin, origin + size));
}

void Window::DragWindow(const Event* mouse, std::uint8_t mode)
{
    std::uint8_t allowed = 0;
    if (Flags & wfMove)
        allowed |= drag::Move;
    if (Flags & wfGrow)
        allowed |= drag::Grow;
    mode = static_cast<std::uint8_t>((mode & allowed) | (DragMode() & drag::LimitAll));
    if ((mode & (drag::Move | drag::Grow)) == 0)
        return;
    SetState(state::Dragging, true);
    if (mouse != nullptr)
        DragWithMouse(*mouse, mode);
    else
        DragWithKeys(mode);
    SetState(state::Dragging, false);
}

void Window::DragWithMouse(const Event& mouse, std::uint8_t mode)
{
    if (Owner() == nullptr)
        return;
    Event event = mouse;
    const bool growing = (mode & drag::Grow) && !(mode & drag::Move);
    const Point start = Owner()->MakeLocal(event.Mouse.Where);
    const Point grip = growing ? Size() - start : Origin() - start;
    while (MouseEvent(event, EventKind::MouseMove | EventKind::MouseAuto)) {
        const Point at = Owner()->MakeLocal(event.Mouse.Where);
        if (growing)
            MoveGrow(Origin(), at + grip, mode);
        else
            MoveGrow(at + grip, Size(), mode);
    }
}

void Window::DragWithKeys(std::uint8_t mode)
{
    const Rect saved = GetBounds();
    Program* program = GetProgram();
    for (;;) {
        Event event;
        GetEvent(event);
        if (event.What == EventKind::EndOfInput || program == nullptr)
            return;
        if (event.What != EventKind::KeyDown)
            continue;
        const std::uint16_t key = event.Key.KeyCode;
        if (key == kbEnter)
            return;
        if (key == kbEsc) {
            Locate(saved);
            return;
        }
        std::uint8_t shiftState = event.Key.Shift;
        if (program != nullptr)
            shiftState |= program->Backend().ShiftState();
        const bool grow = (shiftState & shift::AnyShift) != 0;
        Point origin = Origin();
        Point delta;
        if (!KeyStep(key, Limits(), Size(), origin, delta))
            continue;
        if (grow && (mode & drag::Grow))
            MoveGrow(Origin(), Size() + delta, mode);
        else if (!grow && (mode & drag::Move))
            MoveGrow(origin + delta, Size(), mode);
    }
}

}  // namespace ui
