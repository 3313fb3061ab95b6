#include "ui/Label.h"

#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/HotText.h"
#include "ui/Palette.h"

namespace ui {

Label::Label(const Rect& bounds, std::string text, View* link) : View(bounds), Text(std::move(text)), Link(link)
{
    SetOptions(Options() | option::PreProcess | option::PostProcess);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view Label::GetPalette() const
{
    return palette::Label;
}

void Label::Draw()
{
    const std::uint8_t text = GetColor(Light ? 2 : 1);
    const std::uint8_t hot = GetColor(Light ? 4 : 3);
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size().X)), Cell{' ', text});
    PutHotText(row, 1, Text, text, hot);
    WriteCells(0, 0, row);
}

void Label::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown: FocusLink(event); break;
        case EventKind::KeyDown: {
            const bool plainToo = Owner() == nullptr || Owner()->Phase == DeliveryPhase::PostProcess;
            if (IsHotKeyPress(event.Key, HotKey(Text), plainToo))
                FocusLink(event);
            break;
        }
        case EventKind::Broadcast:
            if (event.Command == cmReceivedFocus || event.Command == cmReleasedFocus) {
                Light = Link != nullptr && Link->GetState(state::Focused);
                DrawView();
            }
            break;
        default: break;
    }
}

void Label::FocusLink(Event& event)
{
    if (Link != nullptr && (Link->Options() & option::Selectable) && !Link->GetState(state::Disabled))
        Link->Select();
    ClearEvent(event);
}

}  // namespace ui
