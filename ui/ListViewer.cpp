#include "ui/ListViewer.h"

#include <algorithm>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Keys.h"
#include "ui/Palette.h"
#include "ui/ScrollBar.h"

namespace ui {

namespace {

constexpr std::uint8_t Divider = 0xB3;  // the vertical line between columns
constexpr const char* EmptyText = "<empty>";
// While the pointer is held above or below a one-column list, only every
// fourth repeat moves the focus, so that the list does not race away.
constexpr int AutosToSkip = 4;

}  // namespace

ListViewer::ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), NumCols(std::max(1, numCols))
{
    SetOptions(Options() | option::Selectable | option::FirstClick);
    AcceptEvents(EventKind::Broadcast | EventKind::MouseWheel);
    SetBarSteps();
}

void ListViewer::SetBarSteps()
{
    if (VScrollBar != nullptr) {
        if (NumCols == 1)
            VScrollBar->SetStep(std::max(1, Size().Y - 1), 1);
        else
            VScrollBar->SetStep(Size().Y * NumCols, Size().Y);
    }
    if (HScrollBar != nullptr)
        HScrollBar->SetStep(Size().X / NumCols, 1);
}

void ListViewer::ChangeBounds(const Rect& bounds)
{
    View::ChangeBounds(bounds);
    // The steps are computed from Size, so the base class has to set it first.
    SetBarSteps();
}

std::string_view ListViewer::GetPalette() const
{
    return palette::ListViewer;
}

std::string ListViewer::GetText(int, int)
{
    return {};
}

bool ListViewer::IsSelected(int item)
{
    return item == Focused;
}

// An item's text starts in its column's first cell (the lists of the
// program indent their texts themselves); between columns the last cell of
// each column holds the divider.
void ListViewer::Draw()
{
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size().X)));
    for (int y = 0; y < Size().Y; ++y) {
        for (int col = 0; col < NumCols; ++col)
            DrawCell(row, y, col);
        WriteCells(0, y, row);
    }
}

void ListViewer::DrawCell(std::vector<Cell>& row, int y, int col)
{
    const bool active = GetState(state::Selected) && GetState(state::Active);
    const int colWidth = std::max(1, Size().X / NumCols);
    const int item = col * Size().Y + y + TopItem;
    const int x = col * colWidth;
    const int end = col == NumCols - 1 ? Size().X : x + colWidth;
    const bool divided = col < NumCols - 1;
    const int textEnd = end - (divided ? 1 : 0);
    std::uint8_t color = GetColor(active ? 1 : 2);
    if (active && item == Focused && Range > 0)
        color = GetColor(3);
    else if (item < Range && IsSelected(item))
        color = GetColor(4);
    for (int i = x; i < end; ++i)
        row[static_cast<std::size_t>(i)] = Cell{' ', color};
    std::string text;
    int textAt = x;
    if (item < Range) {
        const int indent = HScrollBar != nullptr ? HScrollBar->Value : 0;
        text = GetText(item, textEnd - x + indent);
        text = indent < static_cast<int>(text.size()) ? text.substr(static_cast<std::size_t>(indent)) : "";
    } else if (item == 0) {
        text = EmptyText;
        textAt = x + 1;
        color = GetColor(1);
    }
    for (std::size_t i = 0; i < text.size() && textAt + static_cast<int>(i) < textEnd; ++i)
        row[static_cast<std::size_t>(textAt) + i] = Cell{static_cast<std::uint8_t>(text[i]), color};
    if (divided)
        row[static_cast<std::size_t>(end - 1)] = Cell{Divider, GetColor(5)};
}

void ListViewer::SetRange(int range)
{
    Range = std::max(0, range);
    if (Focused >= Range)
        Focused = std::max(0, Range - 1);
    if (TopItem > Focused)
        TopItem = Focused;
    // Focused and TopItem are settled by now, so the bar gets a position within the new range.
    if (VScrollBar != nullptr)
        VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), VScrollBar->PgStep, VScrollBar->ArStep);
    DrawView();
}

void ListViewer::FocusItem(int item)
{
    Focused = item;
    const int page = Size().Y * NumCols;
    if (item < TopItem)
        TopItem = NumCols == 1 ? item : item - item % std::max(1, Size().Y);
    else if (item >= TopItem + page)
        TopItem = NumCols == 1 ? item - Size().Y + 1 : item - item % std::max(1, Size().Y) - Size().Y * (NumCols - 1);
    TopItem = std::max(0, TopItem);
    if (VScrollBar != nullptr && VScrollBar->Value != item)
        VScrollBar->SetValue(item);
    DrawView();
}

void ListViewer::FocusItemNum(int item)
{
    if (Range <= 0)
        return;
    FocusItem(std::clamp(item, 0, Range - 1));
}

void ListViewer::SelectItem(int)
{
    Message(Owner(), EventKind::Broadcast, cmListItemSelected, this);
}

int ListViewer::ItemAt(Point local) const
{
    const int colWidth = std::max(1, Size().X / NumCols);
    return local.Y + Size().Y * std::min(NumCols - 1, local.X / colWidth) + TopItem;
}

void ListViewer::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case EventKind::KeyDown:
            if (HandleKey(event.Key))
                ClearEvent(event);
            break;
        case EventKind::MouseWheel:
            FocusItemNum(Focused + (event.Mouse.Buttons == button::WheelUp ? -3 : 3));
            ClearEvent(event);
            break;
        case EventKind::Broadcast:
            if (Options() & option::Selectable)
                FollowScrollBar(event);
            break;
        default: break;
    }
}

void ListViewer::TrackMouse(Event& event)
{
    const bool isDouble = event.Mouse.Double;
    int autos = 0;
    do {
        const Point local = MakeLocal(event.Mouse.Where);
        int item = Focused;
        if (MouseInView(event.Mouse.Where)) {
            item = ItemAt(local);
        } else if (NumCols == 1) {
            if (event.What == EventKind::MouseAuto && ++autos % AutosToSkip == 0)
                item = local.Y < 0 ? Focused - 1 : (local.Y >= Size().Y ? Focused + 1 : Focused);
        } else if (event.What == EventKind::MouseAuto) {
            if (local.X < 0)
                item = Focused - Size().Y;
            else if (local.X >= Size().X)
                item = Focused + Size().Y;
            else if (local.Y < 0)
                item = Focused - Focused % Size().Y;
            else if (local.Y >= Size().Y)
                item = Focused - Focused % Size().Y + Size().Y - 1;
        }
        if (item != Focused)
            FocusItemNum(item);
    } while (MouseEvent(event, EventKind::MouseMove | EventKind::MouseAuto));
    if (isDouble && Focused < Range)
        SelectItem(Focused);
}

bool ListViewer::HandleKey(const KeyEvent& key)
{
    if (key.CharCode() == ' ' && Focused < Range) {
        SelectItem(Focused);
        return true;
    }
    int item = Focused;
    switch (key.KeyCode) {
        case kbUp: item = Focused - 1; break;
        case kbDown: item = Focused + 1; break;
        case kbRight:
            if (NumCols == 1)
                return false;
            item = Focused + Size().Y;
            break;
        case kbLeft:
            if (NumCols == 1)
                return false;
            item = Focused - Size().Y;
            break;
        case kbPgDn: item = Focused + Size().Y * NumCols; break;
        case kbPgUp: item = Focused - Size().Y * NumCols; break;
        case kbHome: item = 0; break;
        case kbEnd: item = Range - 1; break;
        case kbCtrlPgDn: item = Range - 1; break;
        case kbCtrlPgUp: item = 0; break;
        default: return false;
    }
    FocusItemNum(item);
    return true;
}

void ListViewer::FollowScrollBar(const Event& event)
{
    if (event.Command == cmScrollBarClicked && event.Subject != nullptr &&
        (event.Subject == HScrollBar || event.Subject == VScrollBar)) {
        Select();
    } else if (event.Command == cmScrollBarChanged) {
        if (event.Subject != nullptr && event.Subject == VScrollBar) {
            if (VScrollBar->Value != Focused)
                FocusItemNum(VScrollBar->Value);
        } else if (event.Subject != nullptr && event.Subject == HScrollBar) {
            DrawView();
        }
    }
}

}  // namespace ui
