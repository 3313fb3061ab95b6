#include "ui/Group.h"

#include <algorithm>
#include <cstring>

#include "ui/Commands.h"
#include "ui/Program.h"

namespace ui {

Group::Group(const Rect& bounds) : View(bounds)
{
    OptionBits |= option::Selectable;
    AcceptedEvents = EventKind::MouseDown | EventKind::MouseUp | EventKind::MouseMove | EventKind::MouseAuto |
                     EventKind::MouseWheel | EventKind::KeyDown | EventKind::Command | EventKind::Broadcast;
}

Group::~Group()
{
    // The views are about to be destroyed one by one, so the pointer to one of them is dropped
    // first.
    Current = nullptr;
    // Destroy front to back, so that views in front go before those behind.
    while (!Children.empty())
        Children.pop_back();
}

void Group::InsertView(std::unique_ptr<View> view, View* target)
{
    View* raw = view.get();
    raw->OwnerGroup = this;
    raw->InsertSequence = NextSequence++;
    if (raw->OptionBits & option::CenterX)
        raw->Place.X = (Dimensions.X - raw->Dimensions.X) / 2;
    if (raw->OptionBits & option::CenterY)
        raw->Place.Y = (Dimensions.Y - raw->Dimensions.Y) / 2;
    auto at = Children.end();
    if (target != nullptr) {
        at = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c.get() == target; });
    }
    Children.insert(at, std::move(view));
    if (GetState(state::Active))
        raw->SetState(state::Active, true);
    if (raw->GetState(state::Visible) && (raw->OptionBits & option::Selectable))
        SetCurrent(raw);
    else
        raw->DrawView();
}

View& Group::InsertBefore(std::unique_ptr<View> view, View* target)
{
    View& ref = *view;
    InsertView(std::move(view), target);
    return ref;
}

std::unique_ptr<View> Group::Remove(View& view)
{
    auto it = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c.get() == &view; });
    if (it == Children.end())
        return nullptr;
    Program* program = GetProgram();
    if (Current == &view) {
        // Hand the focus to the next selectable view from the front.
        View* next = nullptr;
        for (auto r = Children.rbegin(); r != Children.rend(); ++r) {
            View* c = r->get();
            if (c != &view && c->GetState(state::Visible) && (c->OptionBits & option::Selectable)) {
                next = c;
                break;
            }
        }
        SetCurrent(next);
    }
    std::unique_ptr<View> owned = std::move(*it);
    Children.erase(it);
    owned->OwnerGroup = nullptr;
    owned->SetState(state::Active | state::Selected | state::Focused, false);
    if (program != nullptr)
        program->ForgetEventsFor(*owned);
    DrawView();
    return owned;
}

// PutBehind reorders Children, so the order is rebuilt from the sequence numbers: after inserting
// a, b, c and bringing a to the front, Children holds b, c, a but this still returns a, b, c.
std::vector<View*> Group::InInsertionOrder() const
{
    std::vector<View*> views;
    views.reserve(Children.size());
    for (const auto& c : Children)
        views.push_back(c.get());
    std::sort(views.begin(), views.end(), [](View* a, View* b) { return a->InsertSequence < b->InsertSequence; });
    return views;
}

View* Group::FirstThat(const std::function<bool(View&)>& pred) const
{
    for (auto r = Children.rbegin(); r != Children.rend(); ++r)
        if (pred(**r))
            return r->get();
    return nullptr;
}

bool Group::IsSubview(const View* view) const
{
    return std::any_of(Children.begin(), Children.end(), [&](const auto& c) { return c.get() == view; });
}

void Group::ForEach(const std::function<void(View&)>& action) const
{
    // Copy first: an action may insert or remove views.
    std::vector<View*> views;
    views.reserve(Children.size());
    for (const auto& c : Children)
        views.push_back(c.get());
    // IsSubview compares addresses without following the pointer, so an entry whose view an
    // earlier action destroyed is skipped before it is used.
    for (View* v : views)
        if (IsSubview(v))
            action(*v);
}

// The old view loses the focus before the selection, and the new one gains them in the opposite
// order, so a focused view is a selected one throughout. The focus moves only if the group itself
// has it. A null view leaves the group without a current one.
void Group::SetCurrent(View* view)
{
    if (view == Current)
        return;
    Lock();
    View* old = Current;
    if (old != nullptr) {
        if (GetState(state::Focused))
            old->SetState(state::Focused, false);
        old->SetState(state::Selected, false);
    }
    Current = view;
    if (view != nullptr) {
        view->SetState(state::Selected, true);
        if (GetState(state::Focused))
            view->SetState(state::Focused, true);
    }
    Unlock();
    // Sent after the change is complete, so a handler that looks at Current already finds the new
    // view.
    if (old != nullptr)
        Message(this, EventKind::Broadcast, cmReleasedFocus, old);
    if (view != nullptr)
        Message(this, EventKind::Broadcast, cmReceivedFocus, view);
}

void Group::SelectNext(bool forwards)
{
    FocusNext(forwards);
}

bool Group::FocusNext(bool forwards)
{
    std::vector<View*> order = InInsertionOrder();
    if (order.empty())
        return false;
    auto pos = std::find(order.begin(), order.end(), Current);
    const std::size_t n = order.size();
    std::size_t start = pos == order.end() ? (forwards ? n - 1 : 0) : static_cast<std::size_t>(pos - order.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        const std::size_t i = forwards ? (start + step) % n : (start + n - step % n) % n;
        View* v = order[i];
        if (v->GetState(state::Visible) && !v->GetState(state::Disabled) && (v->OptionBits & option::Selectable)) {
            if (v == Current)
                return true;
            if (Current != nullptr && (Current->OptionBits & option::Validate) && !Current->Valid(cmReleasedFocus))
                return false;
            v->Select();
            return true;
        }
    }
    return false;
}

void Group::BringToFront(View& view)
{
    PutBehind(view, nullptr);
}

// Taking the list position of the target puts the view directly behind it. With no target, or one
// not in the list, the view goes to the end, which is the front.
void Group::PutBehind(View& view, View* target)
{
    auto it = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c.get() == &view; });
    if (it == Children.end())
        return;
    std::unique_ptr<View> owned = std::move(*it);
    Children.erase(it);
    auto at = Children.end();
    if (target != nullptr)
        at = std::find_if(Children.begin(), Children.end(), [&](const auto& c) { return c.get() == target; });
    Children.insert(at, std::move(owned));
    DrawView();
}

// Locks nest: only the call that brings the count to 0 draws, and a call without a matching Lock
// does nothing.
void Group::Unlock()
{
    if (LockCount > 0 && --LockCount == 0)
        DrawView();
}

void Group::DeliverFocused(Event& event)
{
    auto deliver = [&](std::uint16_t phaseOption) {
        Phase = phaseOption == option::PreProcess ? DeliveryPhase::PreProcess : DeliveryPhase::PostProcess;
        ForEach([&](View& v) {
            if (event.What == EventKind::Nothing || !(v.OptionBits & phaseOption) || &v == Current)
                return;
            if (v.GetState(state::Disabled) || !Any(v.AcceptedEvents & event.What))
                return;
            v.HandleEvent(event);
        });
    };
    deliver(option::PreProcess);
    Phase = DeliveryPhase::Focused;
    if (event.What != EventKind::Nothing && Current != nullptr && !Current->GetState(state::Disabled) &&
        Any(Current->AcceptedEvents & event.What))
        Current->HandleEvent(event);
    if (event.What != EventKind::Nothing)
        deliver(option::PostProcess);
    Phase = DeliveryPhase::Focused;
}

void Group::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    if (event.What == EventKind::Nothing)
        return;
    if (event.Is(EventKind::KeyDown | EventKind::Command)) {
        DeliverFocused(event);
    } else if (event.Is(EventKind::Mouse | EventKind::MouseWheel)) {
        for (auto r = Children.rbegin(); r != Children.rend(); ++r) {
            View* v = r->get();
            if (v->ContainsMouse(event)) {
                if (!v->GetState(state::Disabled) && Any(v->AcceptedEvents & event.What))
                    v->HandleEvent(event);
                break;
            }
        }
    } else if (event.Is(EventKind::Broadcast)) {
        ForEach([&](View& v) {
            if (event.What != EventKind::Nothing && Any(v.AcceptedEvents & EventKind::Broadcast))
                v.HandleEvent(event);
        });
    }
}

void Group::ChangeBounds(const Rect& bounds)
{
    const Point delta{bounds.Width() - Dimensions.X, bounds.Height() - Dimensions.Y};
    if (delta.X == 0 && delta.Y == 0) {
        Place = bounds.A;
        DrawView();
        return;
    }
    Place = bounds.A;
    Dimensions = bounds.Size();
    Lock();
    ForEach([&](View& v) {
        Rect r;
        v.CalcBounds(r, delta);
        v.ChangeBounds(r);
    });
    Unlock();
}

void Group::SetState(std::uint16_t flag, bool enable)
{
    View::SetState(flag, enable);
    // Active and Dragging concern every subview, while the focus belongs to the current one alone.
    // Masking the flag keeps its other bits from spreading to the subviews.
    if (flag & (state::Active | state::Dragging)) {
        Lock();
        ForEach([&](View& v) { v.SetState(flag & (state::Active | state::Dragging), enable); });
        Unlock();
    }
    if ((flag & state::Focused) && Current != nullptr)
        Current->SetState(state::Focused, enable);
}

bool Group::Valid(std::uint16_t command)
{
    if (command == cmReleasedFocus)
        return Current == nullptr || !(Current->OptionBits & option::Validate) || Current->Valid(command);
    for (const auto& c : Children)
        if (!c->Valid(command))
            return false;
    return true;
}

std::uint16_t Group::Execute()
{
    bool inputEnded = false;
    do {
        // Cleared on each round: if Valid refused the last command, its value would otherwise end
        // the inner loop after one event.
        EndState = 0;
        do {
            BetweenEvents();
            Event event;
            GetEvent(event);
            if (event.What == EventKind::EndOfInput) {
                // Nothing more will come: no question can be answered either.
                inputEnded = true;
                EndState = cmCancel;
                break;
            }
            HandleEvent(event);
        } while (EndState == 0);
    } while (!inputEnded && !Valid(EndState));
    return EndState;
}

// Only records the result when this group is the modal one; Execute notices it once the event in
// hand has been dealt with.
void Group::EndModal(std::uint16_t command)
{
    if (GetState(state::Modal))
        EndState = command;
    else
        View::EndModal(command);
}

std::uint16_t Group::ExecView(View& view)
{
    const std::uint16_t saveOptions = view.OptionBits;
    View* saveCurrent = Current;
    if (view.OwnerGroup == nullptr)
        return cmCancel;
    view.SetState(state::Modal, true);
    view.Select();
    Program* program = GetProgram();
    View* saveTop = program != nullptr ? program->SetModalView(&view) : nullptr;
    const std::uint16_t result = view.Execute();
    view.SetState(state::Modal, false);
    if (program != nullptr)
        program->SetModalView(saveTop);
    view.OptionBits = saveOptions;
    if (saveCurrent != nullptr && saveCurrent->OwnerGroup == this && saveCurrent != &view)
        SetCurrent(saveCurrent);
    return result;
}

std::uint16_t FocusedHelpContext(const View& root)
{
    std::uint16_t context = 0;
    for (const View* v = &root; v != nullptr;) {
        if (v->HelpContext() != 0)
            context = v->HelpContext();
        const Group* group = v->AsGroup();
        v = group != nullptr ? group->Current : nullptr;
    }
    return context;
}

}  // namespace ui
