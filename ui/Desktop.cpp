#include "ui/Desktop.h"

#include <algorithm>
#include <memory>

#include "ui/Background.h"
#include "ui/Commands.h"
#include "ui/Tiling.h"

namespace ui {

namespace {

constexpr std::uint8_t PatternChar = 0xB0;

Point MinSizeOf(View& view)
{
    Point min, max;
    view.SizeLimits(min, max);
    return min;
}

}  // namespace

Desktop::Desktop(const Rect& bounds) : Group(bounds)
{
    SetGrowMode(grow::HiX | grow::HiY);
    Pattern = &Insert(std::make_unique<Background>(GetExtent(), PatternChar));
}

std::vector<View*> Desktop::Windows() const
{
    std::vector<View*> windows;
    for (auto r = Subviews().rbegin(); r != Subviews().rend(); ++r) {
        View* v = r->get();
        if (v != Pattern && v->GetState(state::Visible) && (v->Options() & option::Selectable))
            windows.push_back(v);
    }
    return windows;
}

std::vector<View*> Desktop::TileableWindows() const
{
    std::vector<View*> windows = Windows();
    std::erase_if(windows, [](View* v) { return !(v->Options() & option::Tileable); });
    return windows;
}

void Desktop::Tile(const Rect& area)
{
    Arrange(area, TileRects);
}

void Desktop::Cascade(const Rect& area)
{
    Arrange(area, CascadeRects);
}

void Desktop::Arrange(const Rect& area, std::vector<Rect> (*layout)(int, const Rect&, Point))
{
    const std::vector<View*> windows = TileableWindows();
    if (windows.empty())
        return;
    // The front window's minimum size stands for them all. A layout must give either nothing or a
    // rectangle for each window, since rects[i] is read for each one below.
    const std::vector<Rect> rects = layout(static_cast<int>(windows.size()), area, MinSizeOf(*windows.front()));
    if (rects.empty())
        return;
    Lock();
    for (std::size_t i = 0; i < windows.size(); ++i)
        windows[i]->Locate(rects[i]);
    Unlock();
}

void Desktop::SelectNextWindow()
{
    const std::vector<View*> windows = Windows();
    if (windows.size() < 2 || (Current != nullptr && !Current->Valid(cmReleasedFocus)))
        return;
    windows.back()->Select();
}

void Desktop::SelectPrevWindow()
{
    const std::vector<View*> windows = Windows();
    if (windows.size() < 2 || (Current != nullptr && !Current->Valid(cmReleasedFocus)))
        return;
    // With A, B, C from the front, A goes behind C, giving B, C, A. The current view was asked
    // before this, so its refusal leaves the order untouched.
    PutBehind(*windows.front(), windows.back());
    // The front window went behind the others but is still current: hand
    // the focus to the one now in front.
    Windows().front()->Select();
}

void Desktop::HandleEvent(Event& event)
{
    Group::HandleEvent(event);
    if (event.What != EventKind::Command)
        return;
    switch (event.Command) {
        case cmNext: SelectNextWindow(); break;
        case cmPrev: SelectPrevWindow(); break;
        // Other commands return before ClearEvent and so stay available to other handlers.
        default: return;
    }
    ClearEvent(event);
}

void Desktop::ChangeBounds(const Rect& bounds)
{
    // A window that covered the whole desktop covers it again. Growing it
    // by its share would do the same, except from a desktop too small for
    // any window (a terminal of a row or two at start), whose shares are
    // nothing to go by.
    std::vector<View*> covering;
    for (View* v : Windows()) {
        const Rect r = v->GetBounds();
        if ((v->GrowMode() & grow::Rel) != 0 && r.A.X <= 0 && r.A.Y <= 0 && r.B.X >= Size().X && r.B.Y >= Size().Y)
            covering.push_back(v);
    }
    Group::ChangeBounds(bounds);
    Lock();
    for (View* v : covering)
        v->Locate(GetExtent());
    // Windows that now stick out are moved back in as far as they fit.
    for (View* v : Windows()) {
        Rect r = v->GetBounds();
        const int dx = r.B.X > Size().X ? std::max(Size().X - r.B.X, -r.A.X) : 0;
        const int dy = r.B.Y > Size().Y ? std::max(Size().Y - r.B.Y, -r.A.Y) : 0;
        if (dx != 0 || dy != 0)
            v->Locate(r.Move(dx, dy));
    }
    Unlock();
}

}  // namespace ui
