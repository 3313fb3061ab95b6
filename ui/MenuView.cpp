#include "ui/MenuView.h"

#include "ui/Palette.h"
#include "ui/Program.h"

namespace ui {

namespace {

// Goes depth first in menu order. A disabled item is passed over, so a later enabled item with the
// same key can still answer. A submenu's own key code isn't compared here; MenuBar::AnswerKey does
// that for titles.
std::uint16_t SearchKey(const MenuView& view, const Menu& menu, std::uint16_t keyCode)
{
    for (const MenuItem& item : menu.Items) {
        if (item.SubMenu) {
            if (const std::uint16_t found = SearchKey(view, *item.SubMenu, keyCode))
                return found;
        } else if (!item.IsSeparator() && item.KeyCode == keyCode && keyCode != 0 && view.IsEnabled(item)) {
            return item.Command;
        }
    }
    return 0;
}

}  // namespace

MenuView::MenuView(const Rect& bounds, Menu* menu, MenuView* parent) : View(bounds), MenuData(menu), ParentMenu(parent)
{
    AcceptEvents(EventKind::Broadcast);
}

std::string_view MenuView::GetPalette() const
{
    return palette::MenuView;
}

int MenuView::ItemAt(Point global) const
{
    if (MenuData == nullptr || !MouseInView(global))
        return -1;
    const Point local = MakeLocal(global);
    for (int i = 0; i < static_cast<int>(MenuData->Items.size()); ++i)
        if (!MenuData->Items[static_cast<std::size_t>(i)].IsSeparator() && GetItemRect(i).Contains(local))
            return i;
    return -1;
}

// Separators have an empty name and so no hot character. Disabled items are found too, which
// leaves the caller to check IsEnabled.
int MenuView::FindHotItem(std::uint16_t keyCode) const
{
    if (MenuData == nullptr)
        return -1;
    for (int i = 0; i < static_cast<int>(MenuData->Items.size()); ++i)
        if (MatchesHotChar(HotCharOf(MenuData->Items[static_cast<std::size_t>(i)].Name), keyCode))
            return i;
    return -1;
}

std::uint16_t MenuView::FindKeyCommand(std::uint16_t keyCode) const
{
    const MenuView* top = this;
    while (top->ParentMenu != nullptr)
        top = top->ParentMenu;
    return top->MenuData != nullptr ? SearchKey(*this, *top->MenuData, keyCode) : 0;
}

// A submenu counts as enabled whatever its items are, so it can be opened even when they are
// disabled.
bool MenuView::IsEnabled(const MenuItem& item) const
{
    if (item.IsSeparator())
        return false;
    return item.SubMenu != nullptr || CommandEnabled(item.Command);
}

// A disabled item gets one color for its whole text, so its hot letter doesn't stand out.
std::uint8_t MenuView::ItemColor(const MenuItem& item, bool selected, bool hot) const
{
    // Palette: 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected
    // disabled, 6 selected shortcut.
    if (!IsEnabled(item))
        return GetColor(selected ? 5 : 2);
    if (selected)
        return GetColor(hot ? 6 : 4);
    return GetColor(hot ? 3 : 1);
}

// A tilde switches the color and takes no column: "E~x~it" at x = 2 puts the hot x in column 3 and
// ends in column 5, in step with MarkedTextWidth.
void MenuView::WriteMarked(int x, int y, std::string_view text, std::uint8_t normal, std::uint8_t hot)
{
    bool marked = false;
    for (char c : text) {
        if (c == '~') {
            marked = !marked;
            continue;
        }
        WriteChar(x++, y, static_cast<std::uint8_t>(c), marked ? hot : normal, 1);
    }
}

bool MenuView::InParentMenu(Point global) const
{
    for (const MenuView* p = ParentMenu; p != nullptr; p = p->ParentMenu)
        if (p->MouseInView(global))
            return true;
    return false;
}

// An empty result means no more events will come and the calling loop must end.
std::optional<Event> MenuView::NextMenuEvent()
{
    Event event;
    GetEvent(event);
    const Program* program = GetProgram();
    if (program == nullptr || event.What == EventKind::EndOfInput)
        return std::nullopt;
    return event;
}

int MenuView::StepItem(int from, int step) const
{
    const int count = MenuData != nullptr ? static_cast<int>(MenuData->Items.size()) : 0;
    if (count == 0)
        return -1;
    int i = from;
    for (int n = 0; n < count; ++n) {
        // In C++ the remainder of a negative number is negative, hence the added count: from 0
        // with step -1 and 3 items, (-1 + 3) % 3 gives 2. The loop makes at most count tries, so a
        // menu of separators ends with -1.
        i = ((i + step) % count + count) % count;
        if (!MenuData->Items[static_cast<std::size_t>(i)].IsSeparator())
            return i;
    }
    return -1;
}

}  // namespace ui
