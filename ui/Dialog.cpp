#include "ui/Dialog.h"

#include <algorithm>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/Palette.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), 0)
{
    SetGrowMode(0);
    OwnSize = bounds.Size();
    Flags = wfMove | wfClose;
    Palette = WindowPalette::Gray;
    SetHelpContext(hcDialog);
}

void Dialog::CalcBounds(Rect& bounds, Point delta)
{
    if ((Options() & option::Centered) == 0 || Owner() == nullptr) {
        Window::CalcBounds(bounds, delta);
        return;
    }
    bounds = GetBounds();
    const Point room = Owner()->Size();
    const Point size{std::min(OwnSize.X, room.X), std::min(OwnSize.Y, room.Y)};
    if (Options() & option::CenterX)
        bounds.A.X = (room.X - size.X) / 2;
    else
        bounds.A.X = std::clamp(bounds.A.X, 0, std::max(0, room.X - size.X));
    if (Options() & option::CenterY)
        bounds.A.Y = (room.Y - size.Y) / 2;
    else
        bounds.A.Y = std::clamp(bounds.A.Y, 0, std::max(0, room.Y - size.Y));
    bounds.B = Point{bounds.A.X + size.X, bounds.A.Y + size.Y};
}

void Dialog::ChangeBounds(const Rect& bounds)
{
    const bool own = bounds.Size() == OwnSize;
    if (!own && OwnLayout.empty() && Size() == OwnSize)
        ForEach([&](View& v) { OwnLayout.push_back(v.GetBounds()); });
    if (!own || OwnLayout.empty()) {
        Window::ChangeBounds(bounds);
        return;
    }
    // Growing back by the grow modes would not undo what shrinking clamped.
    SetBounds(bounds);
    Lock();
    std::size_t i = 0;
    ForEach([&](View& v) {
        if (i < OwnLayout.size())
            v.ChangeBounds(OwnLayout[i]);
        ++i;
    });
    OwnLayout.clear();
    Unlock();
    DrawView();
}

std::string_view Dialog::GetPalette() const
{
    return palette::GrayDialog;
}

void Dialog::HandleEvent(Event& event)
{
    // The window turns the close icon of a modal dialog into Cancel and
    // moves the focus with Tab and Shift-Tab.
    Window::HandleEvent(event);
    switch (event.What) {
        case EventKind::KeyDown: HandleKey(event); break;
        case EventKind::Command: HandleCommand(event); break;
        default: break;
    }
}

void Dialog::HandleKey(Event& event)
{
    switch (event.Key.KeyCode) {
        case kbEsc: PutEvent(Event::CommandEvent(cmCancel)); break;
        case kbEnter: PutEvent(Event::BroadcastEvent(cmDefault)); break;
        default: return;
    }
    ClearEvent(event);
}

void Dialog::HandleCommand(Event& event)
{
    switch (event.Command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (!GetState(state::Modal))
                return;
            EndModal(event.Command);
            break;
        default: return;
    }
    ClearEvent(event);
}

bool Dialog::Valid(std::uint16_t command)
{
    return command == cmCancel || Window::Valid(command);
}

}  // namespace ui
