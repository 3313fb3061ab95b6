#include "ui/View.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/Group.h"
#include "ui/Palette.h"
#include "ui/Program.h"

namespace ui {

View::View(const Rect& bounds)
{
    Place = bounds.A;
    Dimensions = bounds.Size();
}

View::~View() = default;

void View::ChangeBounds(const Rect& bounds)
{
    SetBounds(bounds);
    DrawView();
}

void View::SetBounds(const Rect& bounds)
{
    Place = bounds.A;
    Dimensions = bounds.Size();
}

void View::SetStateBits(std::uint16_t flags, bool enable)
{
    if (enable)
        StateBits |= flags;
    else
        StateBits &= static_cast<std::uint16_t>(~flags);
}

namespace {

int Range(int value, int min, int max)
{
    // If the limits contradict each other, the minimum wins.
    return std::max(min, std::min(value, max));
}

void GrowEdge(int& edge, int delta, int size, bool relative, int ownerOld)
{
    // Scales the edge with the owner, rounded to the nearest cell: edge 40 in an owner grown from
    // 80 to 100 gives (40 * 100 + 40) / 80 = 50. An old size of 0 cannot be divided by, so the
    // edge then moves by the plain difference.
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
    const Point ownerSize = OwnerGroup != nullptr ? OwnerGroup->Dimensions : Point{0, 0};
    const bool rel = (GrowBits & grow::Rel) != 0;
    const Point oldOwner{ownerSize.X - delta.X, ownerSize.Y - delta.Y};
    if (GrowBits & grow::LoX)
        GrowEdge(bounds.A.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowBits & grow::HiX)
        GrowEdge(bounds.B.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowBits & grow::LoY)
        GrowEdge(bounds.A.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    if (GrowBits & grow::HiY)
        GrowEdge(bounds.B.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    Point min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.Width(), min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.Height(), min.Y, max.Y);
}

void View::SizeLimits(Point& min, Point& max)
{
    min = {0, 0};
    if (OwnerGroup != nullptr)
        max = OwnerGroup->Dimensions;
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
    if (OwnerGroup != nullptr && GetState(state::Visible)) {
        (void)old;
        OwnerGroup->DrawView();
    }
}

void View::MoveTo(int x, int y)
{
    Locate(Rect(x, y, x + Dimensions.X, y + Dimensions.Y));
}

void View::GrowTo(int x, int y)
{
    Locate(Rect(Place.X, Place.Y, Place.X + x, Place.Y + y));
}

Point View::MakeGlobal(Point local) const
{
    Point p = local + Place;
    for (const Group* g = OwnerGroup; g != nullptr; g = g->OwnerGroup)
        p = p + g->Place;
    return p;
}

Point View::MakeLocal(Point global) const
{
    Point p = global - Place;
    for (const Group* g = OwnerGroup; g != nullptr; g = g->OwnerGroup)
        p = p - g->Place;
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
    CursorAt = {x, y};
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
        if (!GetState(state::Selected) && !GetState(state::Disabled) && (OptionBits & option::Selectable)) {
            Select();
            if (!(OptionBits & option::FirstClick))
                ClearEvent(event);
        }
    }
}

void View::ClearEvent(Event& event)
{
    event.What = EventKind::Nothing;
    event.TakenBy = this;
}

void View::GetEvent(Event& event)
{
    if (OwnerGroup != nullptr)
        OwnerGroup->GetEvent(event);
    else
        event = Event{};
}

void View::PutEvent(const Event& event)
{
    if (OwnerGroup != nullptr)
        OwnerGroup->PutEvent(event);
}

bool View::MouseEvent(Event& event, EventKind mask)
{
    do {
        GetEvent(event);
        // Events outside the mask are dropped while the button is held, so without this test a
        // source at its end would keep the loop going forever. The caller can tell the two endings
        // apart by event.What.
        if (event.What == EventKind::EndOfInput)
            return false;
    } while (!Any(event.What & (mask | EventKind::MouseUp)));
    return event.What != EventKind::MouseUp;
}

void View::SetState(std::uint16_t flag, bool enable)
{
    const std::uint16_t before = StateBits;
    if (enable)
        StateBits |= flag;
    else
        StateBits &= static_cast<std::uint16_t>(~flag);
    if (before == StateBits)
        return;
    if (flag & state::Visible) {
        if (OwnerGroup != nullptr) {
            if (!enable && OwnerGroup->Current == this)
                OwnerGroup->SetCurrent(nullptr);
            OwnerGroup->DrawView();
        }
    }
    if (flag & (state::CursorVis | state::CursorIns | state::Focused))
        CursorChanged();
    if (flag & (state::Focused | state::Selected | state::Active))
        DrawView();
}

void View::Select()
{
    if (!(OptionBits & option::Selectable) || OwnerGroup == nullptr)
        return;
    if (OptionBits & option::TopSelect)
        MakeFirst();
    OwnerGroup->SetCurrent(this);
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
    if (OwnerGroup != nullptr)
        OwnerGroup->BringToFront(*this);
}

std::uint16_t View::Execute()
{
    return 11;  // cmCancel: a plain view has nothing to run
}

void View::EndModal(std::uint16_t command)
{
    if (OwnerGroup != nullptr)
        OwnerGroup->EndModal(command);
}

bool View::Valid(std::uint16_t)
{
    return true;
}

bool View::CommandEnabled(std::uint16_t command) const
{
    const Program* p = GetProgram();
    // Outside a program there is no command set to ask, so commands count as enabled.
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
    while (v->OwnerGroup != nullptr)
        v = v->OwnerGroup;
    return const_cast<View*>(v)->AsProgram();
}

View* Message(View* receiver, Event event)
{
    if (receiver == nullptr)
        return nullptr;
    receiver->HandleEvent(event);
    return event.What == EventKind::Nothing ? event.TakenBy : nullptr;
}

View* Message(View* receiver, EventKind what, std::uint16_t command, View* subject)
{
    Event event;
    event.What = what;
    event.Command = command;
    event.Subject = subject;
    return Message(receiver, std::move(event));
}

}  // namespace ui
