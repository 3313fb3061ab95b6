#include "ui/Dialog.h"

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/Palette.h"

namespace ui {

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), 0)
{
    GrowMode = 0;
    Flags = wfMove | wfClose;
    Palette = WindowPalette::Gray;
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
        case kbEsc:
            PutEvent(Event::CommandEvent(cmCancel));
            break;
        case kbEnter:
            PutEvent(Event::BroadcastEvent(cmDefault));
            break;
        default:
            return;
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
        default:
            return;
    }
    ClearEvent(event);
}

bool Dialog::Valid(std::uint16_t command)
{
    return command == cmCancel || Window::Valid(command);
}

}  // namespace ui
