#include "ui/MenuBar.h"

#include <memory>

#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/MenuBox.h"
#include "ui/Program.h"

namespace ui {

MenuBar::MenuBar(const Rect& bounds, Menu menu) : MenuView(bounds, nullptr, nullptr), Items(std::move(menu))
{
    MenuData = &Items;
    SetOptions(Options() | option::PreProcess);
    SetGrowMode(grow::HiX);
    AcceptEvents(EventKind::Broadcast);
}

// With the titles "~F~ile" and "~E~dit", item 0 covers columns 1 to 6 and item 1 columns 7 to 12.
// The right edge of the Rect is exclusive.
Rect MenuBar::GetItemRect(int index) const
{
    // Each title takes its width plus a blank on either side; the first
    // starts in the second column.
    int x = 1;
    for (int i = 0; i < index; ++i)
        x += MarkedTextWidth(Items.Items[static_cast<std::size_t>(i)].Name) + 2;
    const int width = MarkedTextWidth(Items.Items[static_cast<std::size_t>(index)].Name) + 2;
    return Rect(x, 0, x + width, 1);
}

void MenuBar::Draw()
{
    WriteChar(0, 0, ' ', GetColor(1), Size().X);
    for (int i = 0; i < static_cast<int>(Items.Items.size()); ++i) {
        const MenuItem& item = Items.Items[static_cast<std::size_t>(i)];
        if (item.IsSeparator())
            continue;
        const Rect r = GetItemRect(i);
        if (r.B.X > Size().X)
            break;
        const bool selected = i == CurrentItem;
        const std::uint8_t color = ItemColor(item, selected, false);
        WriteChar(r.A.X, 0, ' ', color, r.Width());
        WriteMarked(r.A.X + 1, 0, item.Name, color, ItemColor(item, selected, true));
    }
}

void MenuBar::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown: Choose(RunMenu(event, -1, false)); break;
        case EventKind::KeyDown:
            if (!AnswerKey(event.Key.KeyCode))
                return;
            break;
        case EventKind::Command:
            if (event.Command != cmMenu)
                return;
            Choose(RunMenu(std::nullopt, 0, false));
            break;
        case EventKind::Broadcast:
            if (event.Command == cmCommandSetChanged)
                DrawView();
            return;
        default: return;
    }
    ClearEvent(event);
}

// The order decides which meaning a key gets: F10, then a title's hot letter, then the key code of
// a title with a submenu, and last the key code of a command in the whole menu tree.
bool MenuBar::AnswerKey(std::uint16_t keyCode)
{
    if (keyCode == kbF10) {
        Choose(RunMenu(std::nullopt, 0, false));
        return true;
    }
    // FindHotItem also accepts plain letters. Without this test, typing an ordinary letter in a
    // window would open a menu, because the bar sees keys first.
    if (CharForAltKey(keyCode) != 0 || keyCode == kbAltSpace) {
        if (const int hot = FindHotItem(keyCode); hot >= 0) {
            Choose(RunMenu(std::nullopt, hot, true));
            return true;
        }
    }
    for (int i = 0; i < static_cast<int>(Items.Items.size()); ++i) {
        const MenuItem& item = Items.Items[static_cast<std::size_t>(i)];
        if (item.SubMenu && item.KeyCode != 0 && item.KeyCode == keyCode) {
            Choose(RunMenu(std::nullopt, i, true));
            return true;
        }
    }
    if (const std::uint16_t command = FindKeyCommand(keyCode)) {
        Choose(command);
        return true;
    }
    return false;
}

// A command of 0 stands for "nothing chosen" and queues nothing.
void MenuBar::Choose(std::uint16_t command)
{
    if (command != 0 && CommandEnabled(command))
        PutEvent(Event::CommandEvent(command));
}

void MenuBar::Highlight(int index)
{
    if (index == CurrentItem)
        return;
    CurrentItem = index;
    DrawView();
}

// The loop goes on while result is empty; a result of 0 ends it without a command. An event
// waiting in replay comes before reopening a box, and that comes before fetching a new event.
std::uint16_t MenuBar::RunMenu(std::optional<Event> first, int item, bool open)
{
    std::optional<Event> replay = first;
    // An item of -1, used for mouse starts, keeps the present highlight; the replayed click then
    // picks the title.
    Highlight(item >= 0 ? item : CurrentItem);
    std::optional<std::uint16_t> result;
    while (!result) {
        Event event;
        if (replay) {
            event = *replay;
            replay.reset();
        } else if (open && CurrentItem >= 0 && Items.Items[static_cast<std::size_t>(CurrentItem)].SubMenu) {
            const MenuOutcome outcome = OpenBox(CurrentItem);
            switch (outcome.What) {
                case MenuOutcome::Kind::Chosen: result = outcome.Command; break;
                case MenuOutcome::Kind::CloseAll: result = 0; break;
                case MenuOutcome::Kind::Back: open = false; break;
                // The open flag stays set here. If Right is passed up from the box of item 0,
                // OnBarKey moves the highlight to item 1 and the next round drops down that item's
                // box.
                case MenuOutcome::Kind::PassUp: replay = outcome.Pending; break;
            }
            continue;
        } else if (std::optional<Event> next = NextMenuEvent()) {
            event = *next;
        } else {
            result = 0;
            continue;
        }
        if (event.What == EventKind::KeyDown) {
            result = OnBarKey(event, open);
        } else if (event.Is(EventKind::Mouse)) {
            result = OnBarMouse(event, open);
        } else if (event.What == EventKind::Command) {
            // A command from elsewhere (the status line) ends the menu and
            // is carried out afterwards.
            PutEvent(event);
            result = 0;
        }
    }
    Highlight(-1);
    return *result;
}

MenuOutcome MenuBar::OpenBox(int index)
{
    Program* program = GetProgram();
    if (program == nullptr)
        return MenuOutcome::CloseAll();
    Menu* menu = Items.Items[static_cast<std::size_t>(index)].SubMenu.get();
    const Point at = MakeGlobal({GetItemRect(index).A.X, 1});
    MenuBox& box =
        program->Insert(std::make_unique<MenuBox>(MenuBox::BoundsFor(*menu, at, program->ScreenSize()), menu, this));
    const MenuOutcome outcome = box.Run();
    program->Remove(box);
    return outcome;
}

std::optional<std::uint16_t> MenuBar::OnBarKey(const Event& event, bool& open)
{
    const std::uint16_t key = event.Key.KeyCode;
    const MenuItem* current = CurrentItem >= 0 ? &Items.Items[static_cast<std::size_t>(CurrentItem)] : nullptr;
    switch (key) {
        case kbLeft: Highlight(StepItem(CurrentItem, -1)); return std::nullopt;
        case kbRight: Highlight(StepItem(CurrentItem, 1)); return std::nullopt;
        case kbHome: Highlight(StepItem(-1, 1)); return std::nullopt;
        case kbEnd: Highlight(StepItem(0, -1)); return std::nullopt;
        case kbEsc:
        case kbF10: return 0;
        case kbDown:
        case kbEnter:
            if (current != nullptr && current->SubMenu)
                open = true;
            else if (key == kbEnter && current != nullptr && IsEnabled(*current))
                return current->Command;
            return std::nullopt;
        default: break;
    }
    if (const int hot = FindHotItem(key); hot >= 0) {
        Highlight(hot);
        const MenuItem& item = Items.Items[static_cast<std::size_t>(hot)];
        if (!item.SubMenu)
            return IsEnabled(item) ? item.Command : std::optional<std::uint16_t>();
        open = true;
        return std::nullopt;
    }
    if (const std::uint16_t command = FindKeyCommand(key))
        return command;
    return std::nullopt;
}

// Pressing on a title sets open, and the release, passed up by the box, sets it again, so the menu
// stays down after a click. A second press on that title then closes the bar.
std::optional<std::uint16_t> MenuBar::OnBarMouse(const Event& event, bool& open)
{
    const Point where = event.Mouse.Where;
    const int index = ItemAt(where);
    if (!MouseInView(where)) {
        // A press or release away from every menu closes the bar.
        if (event.What == EventKind::MouseDown || event.What == EventKind::MouseUp)
            return 0;
        return std::nullopt;
    }
    if (index < 0)
        return std::nullopt;
    const MenuItem& item = Items.Items[static_cast<std::size_t>(index)];
    switch (event.What) {
        case EventKind::MouseDown:
            // A click on the title of the open menu closes it.
            if (open && index == CurrentItem)
                return 0;
            Highlight(index);
            open = item.SubMenu != nullptr;
            return std::nullopt;
        case EventKind::MouseUp:
            Highlight(index);
            // Releasing on a disabled title without a submenu gives 0 and closes the bar, unlike
            // its hot key, which leaves the bar running.
            if (!item.SubMenu)
                return IsEnabled(item) ? item.Command : 0;
            open = true;
            return std::nullopt;
        default:
            // Dragging with a button held makes the drop-down follow the pointer from title to
            // title; plain movement changes nothing.
            if (event.Mouse.Buttons != 0) {
                Highlight(index);
                open = item.SubMenu != nullptr;
            }
            return std::nullopt;
    }
}

}  // namespace ui
