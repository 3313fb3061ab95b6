#include "ui/Frame.h"

#include <algorithm>
#include <string>

#include "ui/Commands.h"
#include "ui/Palette.h"
#include "ui/Window.h"

namespace ui {

namespace {

struct FrameChars {
    std::uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};
constexpr FrameChars Single{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars Double{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

constexpr std::uint8_t CloseMark = 0xFE, ZoomMark = 0x18, UnzoomMark = 0x12;
// The unsaved-changes mark sits just inside the bottom left corner, where
// the horizontal scroll bar leaves a column free.
constexpr std::uint8_t ModifiedMark = '*';
constexpr int ModifiedMarkX = 1;

// Where the icons sit on the top line: "[■]" from column 2, "[↑]" ending
// three columns before the right edge.
constexpr int CloseIconX = 2;
int ZoomIconX(int width)
{
    return width - 5;
}

}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds)
{
    SetGrowMode(grow::HiX | grow::HiY);
    AcceptEvents(EventKind::Broadcast);
}

std::string_view Frame::GetPalette() const
{
    return palette::Frame;
}

Window* Frame::OwnerWindow() const
{
    return dynamic_cast<Window*>(Owner());
}

void Frame::SetState(std::uint16_t flag, bool enable)
{
    const std::uint16_t before = StateFlags();
    View::SetState(flag, enable);
    if ((flag & state::Dragging) && before != StateFlags())
        DrawView();
}

void Frame::Draw()
{
    // Palette: 1 passive frame, 2 passive title, 3 active frame, 4 active
    // title, 5 icons (and the whole frame while the window is dragged).
    Window* window = OwnerWindow();
    const bool dragging = GetState(state::Dragging);
    const bool active = GetState(state::Active);
    std::uint8_t frameAttr = GetColor(1);
    std::uint8_t titleAttr = GetColor(2);
    if (dragging) {
        frameAttr = titleAttr = GetColor(5);
    } else if (active) {
        frameAttr = GetColor(3);
        titleAttr = GetColor(4);
    }
    const FrameChars& c = active && !dragging ? Double : Single;
    // The frame also blanks the window's inside, behind its other views.
    for (int y = 1; y < Size().Y - 1; ++y) {
        WriteChar(0, y, c.Vertical, frameAttr, 1);
        WriteChar(1, y, ' ', frameAttr, Size().X - 2);
        WriteChar(Size().X - 1, y, c.Vertical, frameAttr, 1);
    }
    DrawTop(window, frameAttr, titleAttr, active);
    DrawBottom(window, frameAttr, active);
}

void Frame::DrawTop(Window* window, std::uint8_t frameAttr, std::uint8_t titleAttr, bool active)
{
    const bool dragging = GetState(state::Dragging);
    const FrameChars& c = active && !dragging ? Double : Single;
    const std::uint8_t iconAttr = GetColor(5);
    const int width = Size().X;
    WriteChar(0, 0, c.TopLeft, frameAttr, 1);
    WriteChar(1, 0, c.Horizontal, frameAttr, std::max(0, width - 2));
    WriteChar(width - 1, 0, c.TopRight, frameAttr, 1);
    if (window == nullptr)
        return;
    // The title, with a blank either side, is centred in the room between
    // the close icon and the number (or zoom icon), so that it never covers
    // them and does not move when the window becomes active.
    const bool numbered = window->Number > 0 && window->Number < 10;
    const int left = (window->Flags & wfClose) ? CloseIconX + 3 : 1;
    const bool zoom = (window->Flags & wfZoom) != 0;
    int right = zoom ? ZoomIconX(width) - 1 : width - 1;
    if (numbered)
        right = width - (zoom ? 8 : 4);
    const std::string title = window->GetTitle(right - left - 2);
    if (!title.empty()) {
        const int length = static_cast<int>(title.size());
        const int at = left + 1 + (right - left - 2 - length) / 2;
        WriteChar(at - 1, 0, ' ', frameAttr, 1);
        WriteText(at, 0, title, titleAttr);
        WriteChar(at + length, 0, ' ', frameAttr, 1);
    }
    if (numbered) {
        const int at = width - ((window->Flags & wfZoom) ? 7 : 3);
        WriteChar(at, 0, static_cast<std::uint8_t>('0' + window->Number), frameAttr, 1);
    }
    if (!active)
        return;
    if (window->Flags & wfClose) {
        WriteChar(CloseIconX, 0, '[', frameAttr, 1);
        WriteChar(CloseIconX + 1, 0, CloseMark, iconAttr, 1);
        WriteChar(CloseIconX + 2, 0, ']', frameAttr, 1);
    }
    if (window->Flags & wfZoom) {
        const int at = ZoomIconX(width);
        WriteChar(at, 0, '[', frameAttr, 1);
        WriteChar(at + 1, 0, window->IsZoomed() ? UnzoomMark : ZoomMark, iconAttr, 1);
        WriteChar(at + 2, 0, ']', frameAttr, 1);
    }
}

void Frame::DrawBottomEdge()
{
    if (!Exposed())
        return;
    for (const Group* g = Owner(); g != nullptr; g = g->Owner())
        if (g->LockCountForDrawing() > 0)
            return;
    const bool active = GetState(state::Active);
    const std::uint8_t frameAttr = GetState(state::Dragging) ? GetColor(5) : active ? GetColor(3) : GetColor(1);
    DrawPart([&] { DrawBottom(OwnerWindow(), frameAttr, active); });
}

void Frame::DrawBottom(Window* window, std::uint8_t frameAttr, bool active)
{
    const bool dragging = GetState(state::Dragging);
    const FrameChars& c = active && !dragging ? Double : Single;
    const int y = Size().Y - 1;
    if (y <= 0)
        return;
    WriteChar(0, y, c.BottomLeft, frameAttr, 1);
    WriteChar(1, y, c.Horizontal, frameAttr, std::max(0, Size().X - 2));
    WriteChar(Size().X - 1, y, c.BottomRight, frameAttr, 1);
    if (window != nullptr && window->IsModified() && Size().X > 2)
        WriteChar(ModifiedMarkX, y, ModifiedMark, frameAttr, 1);
    if (active && window != nullptr && (window->Flags & wfGrow)) {
        // The resize grip: drag it to change the window's size.
        const std::uint8_t iconAttr = GetColor(5);
        WriteChar(Size().X - 2, y, Single.Horizontal, iconAttr, 1);
        WriteChar(Size().X - 1, y, Single.BottomRight, iconAttr, 1);
    }
    if (window == nullptr)
        return;
    // Right-aligned before the resize grip, clear of the corner.
    const std::string text = window->GetPositionText(Size().X - 6);
    const int columns = PositionTextColumns(text);
    if (columns == 0 || columns > Size().X - 4)
        return;
    const int at = Size().X - 2 - columns;
    WriteChar(at, y, ' ', frameAttr, 1);
    WriteText(at + 1, y, text, frameAttr);
    WriteChar(at + columns - 1, y, ' ', frameAttr, 1);
}

bool Frame::TrackIcon(const Event& press, int x)
{
    // An icon acts when the button is let go over it, so a press can still
    // be taken back by moving away.
    Event event = press;
    while (MouseEvent(event, EventKind::MouseMove | EventKind::MouseAuto))
        continue;
    const Point local = MakeLocal(event.Mouse.Where);
    return event.What == EventKind::MouseUp && local.Y == 0 && local.X >= x && local.X < x + 3;
}

void Frame::HandleEvent(Event& event)
{
    View::HandleEvent(event);
    if (event.What != EventKind::MouseDown)
        return;
    Window* window = OwnerWindow();
    if (window == nullptr)
        return;
    const Point local = MakeLocal(event.Mouse.Where);
    const bool active = GetState(state::Active);
    const auto onIcon = [&](int x) { return local.Y == 0 && local.X >= x && local.X < x + 3; };
    if (active && (window->Flags & wfClose) && onIcon(CloseIconX)) {
        ClearEvent(event);
        if (TrackIcon(event, CloseIconX))
            PutEvent(Event::CommandEvent(cmClose, window));
    } else if (active && (window->Flags & wfZoom) && onIcon(ZoomIconX(Size().X))) {
        ClearEvent(event);
        if (TrackIcon(event, ZoomIconX(Size().X)))
            PutEvent(Event::CommandEvent(cmZoom, window));
    } else if (active && (window->Flags & wfZoom) && local.Y == 0 && event.Mouse.Double) {
        ClearEvent(event);
        PutEvent(Event::CommandEvent(cmZoom, window));
    } else if (local.Y == 0 || (local.Y == Size().Y - 1 && local.X >= Size().X - 2)) {
        const Event press = event;
        ClearEvent(event);
        window->DragWindow(&press, local.Y == 0 ? drag::Move : drag::Grow);
    }
}

}  // namespace ui
