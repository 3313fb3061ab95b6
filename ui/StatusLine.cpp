#include "ui/StatusLine.h"

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Menu.h"
#include "ui/Palette.h"
#include "ui/Program.h"

namespace ui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), Defs(std::move(defs))
{
    SetGrowMode(grow::LoY | grow::HiX | grow::HiY);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view StatusLine::GetPalette() const
{
    return palette::StatusLine;
}

std::uint16_t StatusLine::FocusedHelpCtx() const
{
    // The deepest focused view with a help context of its own decides.
    const Program* program = GetProgram();
    return program != nullptr ? FocusedHelpContext(*program) : 0;
}

const std::vector<StatusItem>* StatusLine::CurrentItems() const
{
    const std::uint16_t ctx = FocusedHelpCtx();
    // The first range that holds the context wins, both ends included, so a narrow range must
    // stand before a wide one that overlaps it.
    for (const StatusDef& def : Defs)
        if (ctx >= def.Min && ctx <= def.Max)
            return &def.Items;
    return nullptr;
}

const StatusItem* StatusLine::ItemAt(Point global) const
{
    const std::vector<StatusItem>* items = CurrentItems();
    if (items == nullptr || !MouseInView(global))
        return nullptr;
    const int x = MakeLocal(global).X;
    int at = 0;
    for (const StatusItem& item : *items) {
        // Items without text take no cells, so a click cannot reach them; their keys still work.
        if (item.Text.empty())
            continue;
        // One blank on each side of the text, the same width as in Draw. A text 10 cells wide
        // takes 12: as the first item it owns columns 0 to 11.
        const int width = MarkedTextWidth(item.Text) + 2;
        if (x >= at && x < at + width)
            return &item;
        at += width;
    }
    return nullptr;
}

void StatusLine::Draw()
{
    // Palette: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected
    // disabled, 6 selected shortcut.
    WriteChar(0, 0, ' ', GetColor(1), Size().X);
    const std::vector<StatusItem>* items = CurrentItems();
    if (items == nullptr)
        return;
    int at = 0;
    for (const StatusItem& item : *items) {
        if (item.Text.empty())
            continue;
        const int width = MarkedTextWidth(item.Text) + 2;
        if (at + width > Size().X)
            break;
        const bool enabled = CommandEnabled(item.Command);
        const bool pressed = &item == Pressed;
        const std::uint8_t normal = GetColor(enabled ? (pressed ? 4 : 1) : (pressed ? 5 : 2));
        const std::uint8_t hot = GetColor(enabled ? (pressed ? 6 : 3) : (pressed ? 5 : 2));
        WriteChar(at, 0, ' ', normal, width);
        int x = at + 1;
        bool marked = false;
        for (char c : item.Text) {
            if (c == '~') {
                marked = !marked;
                continue;
            }
            WriteChar(x++, 0, static_cast<std::uint8_t>(c), marked ? hot : normal, 1);
        }
        at += width;
    }
}

void StatusLine::Update()
{
    const std::vector<StatusItem>* items = CurrentItems();
    const StatusDef* def = nullptr;
    // Finds the definition whose Items were returned, by address. When no range fits, def stays
    // null, and a change to that state also redraws, leaving a blank line.
    for (const StatusDef& d : Defs)
        if (&d.Items == items)
            def = &d;
    if (def != Shown) {
        Shown = def;
        DrawView();
    }
}

void StatusLine::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown:
            if (ContainsMouse(event))
                TrackClick(event);
            break;
        case EventKind::KeyDown:
            if (const std::vector<StatusItem>* items = CurrentItems()) {
                for (const StatusItem& item : *items) {
                    if (item.KeyCode == event.Key.KeyCode && item.KeyCode != 0 && CommandEnabled(item.Command)) {
                        event = Event::CommandEvent(item.Command);
                        return;
                    }
                }
            }
            break;
        case EventKind::Broadcast:
            if (event.Command == cmCommandSetChanged)
                DrawView();
            break;
        default: break;
    }
}

void StatusLine::TrackClick(Event& event)
{
    // The item under the pointer shows pressed while the button is held; it
    // gives its command when the button is released over it.
    Event tracked = event;
    // The first pass uses the press itself, so the item lights up before the pointer has moved.
    // Redrawing only on a change saves work while the pointer stays on one item.
    do {
        const StatusItem* under = ItemAt(tracked.Mouse.Where);
        if (under != Pressed) {
            Pressed = under;
            DrawView();
        }
    } while (MouseEvent(tracked, EventKind::MouseMove));
    // The loop also ends when the input does; that is no release, so nothing is chosen.
    const StatusItem* chosen = tracked.What == EventKind::MouseUp ? ItemAt(tracked.Mouse.Where) : nullptr;
    // Cleared before the redraw, so that the item does not stay lit.
    Pressed = nullptr;
    DrawView();
    if (chosen != nullptr && chosen->Command != 0 && CommandEnabled(chosen->Command))
        event = Event::CommandEvent(chosen->Command);
    else
        ClearEvent(event);
}

}  // namespace ui
