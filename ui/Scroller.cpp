#include "ui/Scroller.h"

#include "ui/Commands.h"
#include "ui/Palette.h"
#include "ui/ScrollBar.h"

namespace ui {

Scroller::Scroller(const Rect& bounds, ScrollBar* h, ScrollBar* v) : View(bounds), HScrollBar(h), VScrollBar(v)
{
    SetOptions(Options() | option::Selectable);
    SetGrowMode(grow::HiX | grow::HiY);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view Scroller::GetPalette() const
{
    return palette::Scroller;
}

void Scroller::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    if (event.What == EventKind::Broadcast && event.Command == cmScrollBarChanged &&
        (event.Subject == HScrollBar || event.Subject == VScrollBar) && event.Subject != nullptr)
        ScrollDraw();
}

void Scroller::ScrollDraw()
{
    const Point d{HScrollBar != nullptr ? HScrollBar->Value : 0, VScrollBar != nullptr ? VScrollBar->Value : 0};
    if (d == Delta)
        return;
    SetCursor(Cursor().X + Delta.X - d.X, Cursor().Y + Delta.Y - d.Y);
    Delta = d;
    if (DrawLock != 0)
        DrawFlag = true;
    else
        DrawView();
}

void Scroller::CheckDraw()
{
    if (DrawLock == 0 && DrawFlag) {
        DrawFlag = false;
        DrawView();
    }
}

void Scroller::ScrollTo(int x, int y)
{
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetValue(x);
    if (VScrollBar != nullptr)
        VScrollBar->SetValue(y);
    --DrawLock;
    CheckDraw();
}

void Scroller::SetLimit(int x, int y)
{
    Limit = {x, y};
    ++DrawLock;
    if (HScrollBar != nullptr)
        HScrollBar->SetParams(HScrollBar->Value, 0, x - Size().X, Size().X - 1, HScrollBar->ArStep);
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(VScrollBar->Value, 0, y - Size().Y, Size().Y - 1, VScrollBar->ArStep);
    --DrawLock;
    CheckDraw();
}

void Scroller::ChangeBounds(const Rect& bounds)
{
    SetBounds(bounds);
    ++DrawLock;
    SetLimit(Limit.X, Limit.Y);
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

void Scroller::ShowScrollBar(ScrollBar* bar)
{
    if (bar == nullptr)
        return;
    // The bars of a window show only while its scroller is the active view.
    if (GetState(state::Active) && GetState(state::Selected))
        bar->Show();
    else
        bar->Hide();
}

void Scroller::SetState(std::uint16_t flag, bool enable)
{
    // The base class goes first, since ShowScrollBar reads the new flags.
    View::SetState(flag, enable);
    if (flag & (state::Active | state::Selected)) {
        ShowScrollBar(HScrollBar);
        ShowScrollBar(VScrollBar);
    }
}

}  // namespace ui
