#include "ui/ScrollBar.h"

#include <algorithm>
#include <vector>

#include "ui/Commands.h"
#include "ui/Group.h"
#include "ui/Keys.h"
#include "ui/Palette.h"

namespace ui {

namespace {

constexpr std::uint8_t UpArrow = 0x1E, DownArrow = 0x1F, LeftArrow = 0x11, RightArrow = 0x10;
constexpr std::uint8_t PageArea = 0xB1, Indicator = 0xFE;

}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds)
{
    SetGrowMode(IsVertical() ? grow::LoX | grow::HiX | grow::HiY : grow::LoY | grow::HiX | grow::HiY);
}

std::string_view ScrollBar::GetPalette() const
{
    return palette::ScrollBar;
}

int ScrollBar::Length() const
{
    return std::max(3, IsVertical() ? Size().Y : Size().X);
}

int ScrollBar::IndicatorPos() const
{
    const int range = MaxVal - MinVal;
    if (range <= 0)
        return 1;
    // The indicator has length - 2 cells to stand on, so it can move length - 3 steps. With length
    // 13 and a range of 0 to 100, value 50 gives (50 * 10 + 50) / 100 = 5, plus 1 for the arrow:
    // cell 6. Value 100 gives cell 11, the last one before the far arrow. Half the range is added
    // to round to the nearest cell, and long long keeps the product from overflowing.
    const long long track = Length() - 3;
    return static_cast<int>((static_cast<long long>(Value - MinVal) * track + range / 2) / range) + 1;
}

void ScrollBar::Draw()
{
    // Palette: 1 page area, 2 arrows, 3 indicator.
    const int length = IsVertical() ? Size().Y : Size().X;
    if (length <= 0)
        return;
    const int pos = IndicatorPos();
    // Built whole and written in one pass.
    std::vector<Cell> cells(static_cast<std::size_t>(length), Cell{PageArea, GetColor(1)});
    if (pos > 0 && pos < length - 1)
        cells[static_cast<std::size_t>(pos)] = {Indicator, GetColor(3)};
    cells.back() = {IsVertical() ? DownArrow : RightArrow, GetColor(2)};
    cells.front() = {IsVertical() ? UpArrow : LeftArrow, GetColor(2)};
    if (IsVertical())
        WriteColumn(0, 0, cells);
    else
        WriteCells(0, 0, cells);
}

void ScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep)
{
    max = std::max(max, min);
    value = std::clamp(value, min, max);
    const int oldValue = Value;
    const bool changed = value != Value || min != MinVal || max != MaxVal;
    Value = value;
    MinVal = min;
    MaxVal = max;
    PgStep = pgStep;
    ArStep = arStep;
    if (changed)
        DrawView();
    if (oldValue != Value && Owner() != nullptr)
        Message(Owner(), EventKind::Broadcast, cmScrollBarChanged, this);
}

void ScrollBar::SetValue(int value)
{
    SetParams(value, MinVal, MaxVal, PgStep, ArStep);
}

void ScrollBar::SetRange(int min, int max)
{
    SetParams(Value, min, max, PgStep, ArStep);
}

void ScrollBar::SetStep(int pg, int ar)
{
    SetParams(Value, MinVal, MaxVal, pg, ar);
}

ScrollBar::Part ScrollBar::PartAt(Point local) const
{
    if (!GetExtent().Contains(local))
        return Part::None;
    const int at = IsVertical() ? local.Y : local.X;
    const int length = IsVertical() ? Size().Y : Size().X;
    if (at == 0)
        return Part::ArrowBack;
    if (at == length - 1)
        return Part::ArrowForward;
    const int pos = IndicatorPos();
    if (at == pos)
        return Part::Indicator;
    return at < pos ? Part::PageBack : Part::PageForward;
}

int ScrollBar::ScrollStep(Part part) const
{
    switch (part) {
        case Part::ArrowBack: return -ArStep;
        case Part::ArrowForward: return ArStep;
        case Part::PageBack: return -PgStep;
        case Part::PageForward: return PgStep;
        default: return 0;
    }
}

void ScrollBar::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    switch (event.What) {
        case EventKind::MouseDown: {
            if (Owner() != nullptr)
                Message(Owner(), EventKind::Broadcast, cmScrollBarClicked, this);
            const Part part = PartAt(MakeLocal(event.Mouse.Where));
            if (part == Part::Indicator)
                DragIndicator(event);
            else if (part != Part::None)
                RepeatClicks(event, part);
            ClearEvent(event);
            break;
        }
        case EventKind::KeyDown:
            if (GetState(state::Visible) && HandleKey(event.Key.KeyCode))
                ClearEvent(event);
            break;
        default: break;
    }
}

void ScrollBar::RepeatClicks(Event& event, Part part)
{
    // Held down, an arrow or the page area goes on scrolling while the
    // pointer stays on the part that was first pressed.
    Event tracked = event;
    // The first pass handles the press itself, the later ones the MouseAuto events. Paging stops
    // once the indicator arrives under the pointer, because PartAt then gives another part.
    do {
        if (PartAt(MakeLocal(tracked.Mouse.Where)) == part)
            SetValue(Value + ScrollStep(part));
    } while (MouseEvent(tracked, EventKind::MouseAuto));
}

void ScrollBar::DragIndicator(Event& event)
{
    const int length = IsVertical() ? Size().Y : Size().X;
    const int track = length - 3;
    Event tracked = event;
    while (MouseEvent(tracked, EventKind::MouseMove | EventKind::MouseAuto)) {
        if (track <= 0)
            continue;
        const Point local = MakeLocal(tracked.Mouse.Where);
        const int at = std::clamp(IsVertical() ? local.Y : local.X, 1, length - 2) - 1;
        const int range = MaxVal - MinVal;
        SetValue(MinVal + (at * range + track / 2) / track);
    }
}

bool ScrollBar::HandleKey(std::uint16_t keyCode)
{
    // The keys count as handled even when the value is already at its end, since SetValue clamps
    // and the result stays true.
    if (IsVertical()) {
        switch (keyCode) {
            case kbUp: SetValue(Value - ArStep); return true;
            case kbDown: SetValue(Value + ArStep); return true;
            case kbPgUp: SetValue(Value - PgStep); return true;
            case kbPgDn: SetValue(Value + PgStep); return true;
            case kbCtrlPgUp: SetValue(MinVal); return true;
            case kbCtrlPgDn: SetValue(MaxVal); return true;
            default: return false;
        }
    }
    switch (keyCode) {
        case kbLeft: SetValue(Value - ArStep); return true;
        case kbRight: SetValue(Value + ArStep); return true;
        case kbCtrlLeft: SetValue(Value - PgStep); return true;
        case kbCtrlRight: SetValue(Value + PgStep); return true;
        case kbHome: SetValue(MinVal); return true;
        case kbEnd: SetValue(MaxVal); return true;
        default: return false;
    }
}

}  // namespace ui
