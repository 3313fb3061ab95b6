#include "ui/View.h"

#include <algorithm>
#include <vector>

#include "ui/Group.h"
#include "ui/Palette.h"
#include "ui/Program.h"

namespace ui {

View::View(const Rect& bounds)
{
    Origin = bounds.A;
    Size = bounds.Size();
}

View::~View() = default;

void View::ChangeBounds(const Rect& bounds)
{
    Origin = bounds.A;
    Size = bounds.Size();
    DrawView();
}

namespace {

int Range(int value, int min, int max)
{
    return std::max(min, std::min(value, max));
}

void GrowEdge(int& edge, int delta, int size, bool relative, int ownerOld)
{
    if (relative && ownerOld > 0)
        edge = (edge * (ownerOld + delta) + ownerOld / 2) / ownerOld;
    else
        edge += delta;
    (void)size;
}

}  // namespace

void View::CalcBounds(Rect& bounds, Point delta)
{
    bounds = GetBounds();
    const Point ownerSize = Owner != nullptr ? Owner->Size : Point{0, 0};
    const bool rel = (GrowMode & grow::Rel) != 0;
    const Point oldOwner{ownerSize.X - delta.X, ownerSize.Y - delta.Y};
    if (GrowMode & grow::LoX)
        GrowEdge(bounds.A.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowMode & grow::HiX)
        GrowEdge(bounds.B.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowMode & grow::LoY)
        GrowEdge(bounds.A.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    if (GrowMode & grow::HiY)
        GrowEdge(bounds.B.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    Point min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.Width(), min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.Height(), min.Y, max.Y);
}

void View::SizeLimits(Point& min, Point& max)
{
    min = {0, 0};
    if (Owner != nullptr)
        max = Owner->Size;
    else
        max = {32767, 32767};
}

void View::Locate(Rect bounds)
{
    Point min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.Width(), min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.Height(), min.Y, max.Y);
    if (bounds == GetBounds())
        return;
    const Rect old = GetBounds();
    ChangeBounds(bounds);
    if (Owner != nullptr && GetState(state::Visible)) {
        (void)old;
        Owner->DrawView();
    }
}

void View::MoveTo(int x, int y)
{
    Locate(Rect(x, y, x + Size.X, y + Size.Y));
}

void View::GrowTo(int x, int y)
{
    Locate(Rect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y));
}

Point View::MakeGlobal(Point local) const
{
    Point p = local + Origin;
    for (const Group* g = Owner; g != nullptr; g = g->Owner)
        p = p + g->Origin;
    return p;
}

Point View::MakeLocal(Point global) const
{
    Point p = global - Origin;
    for (const Group* g = Owner; g != nullptr; g = g->Owner)
        p = p - g->Origin;
    return p;
}

bool View::MouseInView(Point global) const
{
    return GetExtent().Contains(MakeLocal(global));
}

bool View::ContainsMouse(const Event& event) const
{
    return GetState(state::Visible) && MouseInView(event.Mouse.Where);
}

void View::SetCursor(int x, int y)
{
    Cursor = {x, y};
    CursorChanged();
}

void View::ShowCursor()
{
    SetState(state::CursorVis, true);
}
void View::HideCursor()
{
    SetState(state::CursorVis, false);
}
void View::NormalCursor()
{
    SetState(state::CursorIns, false);
}
void View::BlockCursor()
{
    SetState(state::CursorIns, true);
}

void View::CursorChanged()
{
    if (Program* p = GetProgram())
        p->CursorNeedsUpdate();
}

void View::HandleEvent(Event& event)
{
    if (event.What == EventKind::MouseDown) {
        if (!GetState(state::Selected) && !GetState(state::Disabled) && (Options & option::Selectable)) {
            Select();
            if (!(Options & option::FirstClick))
                ClearEvent(event);
        }
    }
}

void View::ClearEvent(Event& event)
{
    event.What = EventKind::Nothing;
    event.Info = this;
}

void View::GetEvent(Event& event)
{
    if (Owner != nullptr)
        Owner->GetEvent(event);
    else
        event = Event{};
}

void View::PutEvent(const Event& event)
{
    if (Owner != nullptr)
        Owner->PutEvent(event);
}

bool View::MouseEvent(Event& event, EventKind mask)
{
    do {
        GetEvent(event);
        if (event.What == EventKind::EndOfInput)
            return false;
    } while (!Any(event.What & (mask | EventKind::MouseUp)));
    return event.What != EventKind::MouseUp;
}

void View::SetState(std::uint16_t flag, bool enable)
{
    const std::uint16_t before = State;
    if (enable)
        State |= flag;
    else
        State &= static_cast<std::uint16_t>(~flag);
    if (before == State)
        return;
    if (flag & state::Visible) {
        if (Owner != nullptr) {
            if (!enable && Owner->Current == this)
                Owner->SetCurrent(nullptr);
            Owner->DrawView();
        }
    }
    if (flag & (state::CursorVis | state::CursorIns | state::Focused))
        CursorChanged();
    if (flag & (state::Focused | state::Selected | state::Active))
        DrawView();
}

void View::Select()
{
    if (!(Options & option::Selectable) || Owner == nullptr)
        return;
    if (Options & option::TopSelect)
        MakeFirst();
    Owner->SetCurrent(this);
}

void View::Show()
{
    SetState(state::Visible, true);
}
void View::Hide()
{
    SetState(state::Visible, false);
}

void View::MakeFirst()
{
    if (Owner != nullptr)
        Owner->BringToFront(*this);
}

std::uint16_t View::Execute()
{
    return 11;  // cmCancel: a plain view has nothing to run
}

void View::EndModal(std::uint16_t command)
{
    if (Owner != nullptr)
        Owner->EndModal(command);
}

bool View::Valid(std::uint16_t)
{
    return true;
}

bool View::CommandEnabled(std::uint16_t command) const
{
    const Program* p = GetProgram();
    return p == nullptr || p->IsCommandEnabled(command);
}

void View::EnableCommand(std::uint16_t command)
{
    if (Program* p = GetProgram())
        p->SetCommandEnabled(command, true);
}

void View::DisableCommand(std::uint16_t command)
{
    if (Program* p = GetProgram())
        p->SetCommandEnabled(command, false);
}

Program* View::GetProgram() const
{
    const View* v = this;
    while (v->Owner != nullptr)
        v = v->Owner;
    return const_cast<View*>(v)->AsProgram();
}

View* Message(View* receiver, EventKind what, std::uint16_t command, void* info)
{
    if (receiver == nullptr)
        return nullptr;
    Event event;
    event.What = what;
    event.Command = command;
    event.Info = info;
    receiver->HandleEvent(event);
    if (event.What == EventKind::Nothing)
        return static_cast<View*>(event.Info);
    return nullptr;
}

}  // namespace ui
