#include "ui/MenuBox.h"

#include <algorithm>
#include <memory>

#include "ui/Keys.h"
#include "ui/Program.h"

namespace ui {

namespace {

constexpr std::uint8_t SubMenuMark = 0x10;

// Frame pieces: corners, lines and the tees of a separator.
constexpr std::uint8_t TopLeft = 0xDA, TopRight = 0xBF, BottomLeft = 0xC0, BottomRight = 0xD9;
constexpr std::uint8_t Horizontal = 0xC4, Vertical = 0xB3, TeeLeft = 0xC3, TeeRight = 0xB4;

// An item "~O~pen" with the key text "F3" needs 4 + 2 + 2 = 8 columns, which makes the inner width
// 10. The 2 added for a submenu holds a blank and the arrow mark.
int InnerWidth(const Menu& menu)
{
    int width = 0;
    for (const MenuItem& item : menu.Items) {
        int w = MarkedTextWidth(item.Name);
        if (item.SubMenu)
            w += 2;
        else if (!item.KeyText.empty())
            w += static_cast<int>(item.KeyText.size()) + 2;
        width = std::max(width, w);
    }
    // A blank on either side of the text.
    return width + 2;
}

}  // namespace

MenuBox::MenuBox(const Rect& bounds, Menu* menu, MenuView* parent) : MenuView(bounds, menu, parent)
{
    SetStateBits(state::Shadow, true);
}

// On an 80-column screen, a box 20 wide wanted at column 70 moves to column 60. A box larger than
// the screen starts at 0 and sticks out on the far side.
Rect MenuBox::BoundsFor(const Menu& menu, Point at, Point screen)
{
    const int width = InnerWidth(menu) + 2;
    const int height = static_cast<int>(menu.Items.size()) + 2;
    Rect r(at.X, at.Y, at.X + width, at.Y + height);
    if (r.B.X > screen.X)
        r.Move(std::max(0, screen.X - width) - r.A.X, 0);
    if (r.B.Y > screen.Y)
        r.Move(0, std::max(0, screen.Y - height) - r.A.Y);
    return r;
}

Rect MenuBox::GetItemRect(int index) const
{
    return Rect(1, index + 1, Size().X - 1, index + 2);
}

void MenuBox::Draw()
{
    const std::uint8_t frame = GetColor(1);
    const int inner = Size().X - 2;
    WriteChar(0, 0, TopLeft, frame, 1);
    WriteChar(1, 0, Horizontal, frame, inner);
    WriteChar(Size().X - 1, 0, TopRight, frame, 1);
    for (int i = 0; i < static_cast<int>(MenuData->Items.size()); ++i) {
        const MenuItem& item = MenuData->Items[static_cast<std::size_t>(i)];
        const int y = i + 1;
        if (item.IsSeparator()) {
            WriteChar(0, y, TeeLeft, frame, 1);
            WriteChar(1, y, Horizontal, frame, inner);
            WriteChar(Size().X - 1, y, TeeRight, frame, 1);
            continue;
        }
        const bool selected = i == CurrentItem;
        const std::uint8_t color = ItemColor(item, selected, false);
        WriteChar(0, y, Vertical, frame, 1);
        WriteChar(1, y, ' ', color, inner);
        WriteMarked(2, y, item.Name, color, ItemColor(item, selected, true));
        if (item.SubMenu)
            WriteChar(Size().X - 3, y, SubMenuMark, color, 1);
        else if (!item.KeyText.empty())
            WriteText(Size().X - 2 - static_cast<int>(item.KeyText.size()), y, item.KeyText, color);
        WriteChar(Size().X - 1, y, Vertical, frame, 1);
    }
    const int bottom = Size().Y - 1;
    WriteChar(0, bottom, BottomLeft, frame, 1);
    WriteChar(1, bottom, Horizontal, frame, inner);
    WriteChar(Size().X - 1, bottom, BottomRight, frame, 1);
}

void MenuBox::Highlight(int index)
{
    if (index == CurrentItem)
        return;
    CurrentItem = index;
    DrawView();
}

MenuOutcome MenuBox::Run()
{
    // StepItem from -1 finds the first item that isn't a separator. In a menu without one the
    // index stays -1, which Activate ignores.
    if (CurrentItem < 0)
        CurrentItem = StepItem(-1, 1);
    DrawView();
    for (;;) {
        Event event;
        // An event returned by a child box is handled before a new one is fetched, so input keeps
        // its order.
        if (Replay) {
            event = *Replay;
            Replay.reset();
        } else if (std::optional<Event> next = NextMenuEvent()) {
            event = *next;
        } else {
            // When input has ended, CloseAll passes through every open box and makes the bar
            // return 0.
            return MenuOutcome::CloseAll();
        }
        std::optional<MenuOutcome> outcome;
        if (event.What == EventKind::KeyDown)
            outcome = OnKey(event);
        else if (event.Is(EventKind::Mouse))
            outcome = OnMouse(event);
        else if (event.What == EventKind::Command)
            outcome = MenuOutcome::PassUp(event);
        if (outcome)
            return *outcome;
    }
}

// The dynamic_cast tells a submenu, whose parent is a box, from a menu pulled down from the bar.
std::optional<MenuOutcome> MenuBox::OnKey(const Event& event)
{
    const std::uint16_t key = event.Key.KeyCode;
    switch (key) {
        case kbUp: Highlight(StepItem(CurrentItem, -1)); return std::nullopt;
        case kbDown: Highlight(StepItem(CurrentItem, 1)); return std::nullopt;
        case kbHome: Highlight(StepItem(-1, 1)); return std::nullopt;
        case kbEnd: Highlight(StepItem(0, -1)); return std::nullopt;
        case kbEnter: return Activate(CurrentItem);
        case kbEsc:
            // Escape in a submenu goes back to the box it came from; in a
            // menu pulled down from the bar it leaves the menus altogether,
            // so the next key reaches the desktop again.
            if (dynamic_cast<MenuBox*>(ParentMenu) != nullptr)
                return MenuOutcome::Back();
            return MenuOutcome::CloseAll();
        // In a submenu, Left closes just that box. In the first box it is passed up, so the bar
        // moves to the title on the left.
        case kbLeft:
            if (dynamic_cast<MenuBox*>(ParentMenu) != nullptr)
                return MenuOutcome::Back();
            return ParentMenu != nullptr ? std::optional(MenuOutcome::PassUp(event)) : std::nullopt;
        // On an item without a submenu, Right goes up through all the boxes, since Activate
        // absorbs just mouse events, and the bar then opens the next menu.
        case kbRight:
            if (CurrentItem >= 0 && MenuData->Items[static_cast<std::size_t>(CurrentItem)].SubMenu)
                return Activate(CurrentItem);
            return ParentMenu != nullptr ? std::optional(MenuOutcome::PassUp(event)) : std::nullopt;
        default: break;
    }
    if (const int hot = FindHotItem(key); hot >= 0) {
        Highlight(hot);
        return Activate(hot);
    }
    // An Alt letter that no item here answers opens another menu of the bar.
    if ((CharForAltKey(key) != 0 || key == kbAltSpace) && ParentMenu != nullptr)
        return MenuOutcome::PassUp(event);
    // The search covers the whole menu tree, so the key of an item in another menu works here too.
    if (const std::uint16_t command = FindKeyCommand(key))
        return MenuOutcome::Chosen(command);
    return std::nullopt;
}

std::optional<MenuOutcome> MenuBox::OnMouse(const Event& event)
{
    const Point where = event.Mouse.Where;
    if (MouseInView(where)) {
        const int index = ItemAt(where);
        // An item is activated on release; pressing or moving just highlights it. Releasing on a
        // separator keeps the box open.
        if (event.What == EventKind::MouseUp)
            return index >= 0 ? Activate(index) : std::nullopt;
        if (index >= 0)
            Highlight(index);
        return std::nullopt;
    }
    // Even plain movement over a menu further up ends this box, so that the menu under the pointer
    // can take over.
    if (InParentMenu(where))
        return MenuOutcome::PassUp(event);
    if (event.What == EventKind::MouseDown || event.What == EventKind::MouseUp)
        return MenuOutcome::CloseAll();
    return std::nullopt;
}

std::optional<MenuOutcome> MenuBox::Activate(int index)
{
    if (index < 0)
        return std::nullopt;
    MenuItem& item = MenuData->Items[static_cast<std::size_t>(index)];
    if (!item.SubMenu) {
        if (!IsEnabled(item))
            return std::nullopt;
        return MenuOutcome::Chosen(item.Command);
    }
    Program* program = GetProgram();
    if (program == nullptr)
        return std::nullopt;
    const Rect itemRect = GetItemRect(index);
    const Point at = MakeGlobal({itemRect.B.X - 1, itemRect.A.Y});
    auto box = std::make_unique<MenuBox>(BoundsFor(*item.SubMenu, at, program->ScreenSize()), item.SubMenu.get(), this);
    MenuBox& child = program->Insert(std::move(box));
    const MenuOutcome outcome = child.Run();
    program->Remove(child);
    switch (outcome.What) {
        case MenuOutcome::Kind::Back: return std::nullopt;
        case MenuOutcome::Kind::PassUp:
            if (outcome.Pending.Is(EventKind::Mouse) && MouseInView(outcome.Pending.Mouse.Where)) {
                Replay = outcome.Pending;
                return std::nullopt;
            }
            return outcome;
        default: return outcome;
    }
}

}  // namespace ui
