#include "ui/View.h"

#include <algorithm>
#include <vector>

#include "ui/Group.h"
#include "ui/Palette.h"
#include "ui/Program.h"

namespace ui {

View::View(const Rect& bounds)
{
    Origin = bounds.A;
    Size = bounds.Size();
}

View::~View() = default;

void View::ChangeBounds(const Rect& bounds)
{
    Origin = bounds.A;
    Size = bounds.Size();
    DrawView();
}

namespace {

int Range(int value, int min, int max)
{
    return std::max(min, std::min(value, max));
}

void GrowEdge(int& edge, int delta, int size, bool relative, int ownerOld)
{
    if (relative && ownerOld > 0)
        edge = (edge * (ownerOld + delta) + ownerOld / 2) / ownerOld;
    else
        edge += delta;
    (void)size;
}


// Cuts clip down to the owners of view and gathers, in screen coordinates,
// the visible views that lie in front of it (or of its owners) in each
// group, with their shadows when asked for.
void CollectCovers(const View& view, Rect& clip, std::vector<Rect>& covers, std::vector<Rect>* shadows)
{
    const View* v = &view;
    for (const Group* g = view.Owner; g != nullptr; v = g, g = g->Owner) {
        const Point o = g->MakeGlobal({0, 0});
        clip.Intersect(Rect(o, o + g->Size));
        bool inFront = false;
        for (const auto& child : g->Subviews()) {
            if (child.get() == v) {
                inFront = true;
                continue;
            }
            if (inFront && child->GetState(state::Visible)) {
                const Point c = child->MakeGlobal({0, 0});
                covers.emplace_back(c, c + child->Size);
                if (shadows != nullptr && child->GetState(state::Shadow))
                    child->ShadowRects(*shadows);
            }
        }
    }
}

}  // namespace

void View::CalcBounds(Rect& bounds, Point delta)
{
    bounds = GetBounds();
    const Point ownerSize = Owner != nullptr ? Owner->Size : Point{0, 0};
    const bool rel = (GrowMode & grow::Rel) != 0;
    const Point oldOwner{ownerSize.X - delta.X, ownerSize.Y - delta.Y};
    if (GrowMode & grow::LoX)
        GrowEdge(bounds.A.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowMode & grow::HiX)
        GrowEdge(bounds.B.X, delta.X, ownerSize.X, rel, oldOwner.X);
    if (GrowMode & grow::LoY)
        GrowEdge(bounds.A.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    if (GrowMode & grow::HiY)
        GrowEdge(bounds.B.Y, delta.Y, ownerSize.Y, rel, oldOwner.Y);
    Point min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.Width(), min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.Height(), min.Y, max.Y);
}

void View::SizeLimits(Point& min, Point& max)
{
    min = {0, 0};
    if (Owner != nullptr)
        max = Owner->Size;
    else
        max = {32767, 32767};
}

void View::Locate(Rect bounds)
{
    Point min, max;
    SizeLimits(min, max);
    bounds.B.X = bounds.A.X + Range(bounds.Width(), min.X, max.X);
    bounds.B.Y = bounds.A.Y + Range(bounds.Height(), min.Y, max.Y);
    if (bounds == GetBounds())
        return;
    const Rect old = GetBounds();
    ChangeBounds(bounds);
    if (Owner != nullptr && GetState(state::Visible)) {
        (void)old;
        Owner->DrawView();
    }
}

void View::MoveTo(int x, int y)
{
    Locate(Rect(x, y, x + Size.X, y + Size.Y));
}

void View::GrowTo(int x, int y)
{
    Locate(Rect(Origin.X, Origin.Y, Origin.X + x, Origin.Y + y));
}

Point View::MakeGlobal(Point local) const
{
    Point p = local + Origin;
    for (const Group* g = Owner; g != nullptr; g = g->Owner)
        p = p + g->Origin;
    return p;
}

Point View::MakeLocal(Point global) const
{
    Point p = global - Origin;
    for (const Group* g = Owner; g != nullptr; g = g->Owner)
        p = p - g->Origin;
    return p;
}

bool View::MouseInView(Point global) const
{
    return GetExtent().Contains(MakeLocal(global));
}

bool View::ContainsMouse(const Event& event) const
{
    return GetState(state::Visible) && MouseInView(event.Mouse.Where);
}

void View::Draw()
{
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Size.X)), Cell{' ', GetColor(1)});
    for (int y = 0; y < Size.Y; ++y)
        WriteCells(0, y, row);
}

bool View::Exposed() const
{
    if (!GetState(state::Visible) || Size.X <= 0 || Size.Y <= 0)
        return false;
    const View* v = this;
    while (v->Owner != nullptr) {
        if (!v->Owner->GetState(state::Visible))
            return false;
        v = v->Owner;
    }
    return dynamic_cast<const Program*>(v) != nullptr;
}

void View::DrawView()
{
    if (!Exposed())
        return;
    for (const Group* g = Owner; g != nullptr; g = g->Owner)
        if (g->LockCountForDrawing() > 0)
            return;
    Draw();
    if (GetState(state::Shadow))
        DrawShadow();
    CursorChanged();
}

void View::WriteCells(int x, int y, std::span<const Cell> cells)
{
    if (y < 0 || y >= Size.Y || cells.empty() || !Exposed())
        return;
    Program* program = GetProgram();
    if (program == nullptr)
        return;

    // The visible part of this view: its extent cut by every owner, minus
    // the subviews that lie in front of it (or of its owners) in each group.
    Rect clip(MakeGlobal({0, 0}), MakeGlobal(Size));
    std::vector<Rect> covers;
    std::vector<Rect> shadows;
    CollectCovers(*this, clip, covers, &shadows);
    const Point screen = program->ScreenSize();
    clip.Intersect(Rect(0, 0, screen.X, screen.Y));
    if (clip.IsEmpty())
        return;

    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int lx = x + static_cast<int>(i);
        if (lx < 0 || lx >= Size.X)
            continue;
        const Point g = MakeGlobal({lx, y});
        if (!clip.Contains(g))
            continue;
        const bool covered = std::any_of(covers.begin(), covers.end(), [&](const Rect& r) { return r.Contains(g); });
        if (covered)
            continue;
        const bool shaded = std::any_of(shadows.begin(), shadows.end(), [&](const Rect& r) { return r.Contains(g); });
        program->PutCell(g, shaded ? Cell{cells[i].Char, palette::ShadowAttr} : cells[i]);
    }
}

void View::ShadowRects(std::vector<Rect>& rects) const
{
    // Two columns to the right (from the second row) and one row below
    // (from the third column), in screen coordinates.
    const Point a = MakeGlobal({0, 0});
    const Point b = MakeGlobal(Size);
    rects.emplace_back(b.X, a.Y + 1, b.X + ShadowSize.X, b.Y + ShadowSize.Y);
    rects.emplace_back(a.X + ShadowSize.X, b.Y, b.X, b.Y + ShadowSize.Y);
}

void View::DrawShadow()
{
    Program* program = GetProgram();
    if (program == nullptr)
        return;
    // The shadow falls on what lies behind: it is cut by the owners and by
    // every view in front of this one (or of its owners).
    std::vector<Rect> parts;
    ShadowRects(parts);
    std::vector<Rect> covers;
    Rect clip(Point{0, 0}, program->ScreenSize());
    CollectCovers(*this, clip, covers, nullptr);
    for (Rect part : parts) {
        part.Intersect(clip);
        for (int y = part.A.Y; y < part.B.Y; ++y) {
            for (int x = part.A.X; x < part.B.X; ++x) {
                const Point g{x, y};
                if (std::any_of(covers.begin(), covers.end(), [&](const Rect& r) { return r.Contains(g); }))
                    continue;
                program->PutCell(g, Cell{program->CellAt(g).Char, palette::ShadowAttr});
            }
        }
    }
}

void View::WriteChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count)
{
    if (count <= 0)
        return;
    std::vector<Cell> row(static_cast<std::size_t>(count), Cell{ch, attr});
    WriteCells(x, y, row);
}

void View::WriteText(int x, int y, std::string_view text, std::uint8_t attr)
{
    std::vector<Cell> row;
    row.reserve(text.size());
    for (char c : text)
        row.push_back(Cell{static_cast<std::uint8_t>(c), attr});
    WriteCells(x, y, row);
}

std::string_view View::GetPalette() const
{
    return {};
}

std::uint8_t View::GetColor(std::uint8_t index) const
{
    std::uint8_t color = index;
    for (const View* v = this; v != nullptr; v = v->Owner) {
        const std::string_view p = v->GetPalette();
        if (p.empty())
            continue;
        if (color == 0 || color > p.size())
            return palette::ErrorAttr;
        color = static_cast<std::uint8_t>(p[color - 1]);
        if (color == 0)
            return palette::ErrorAttr;
    }
    return color;
}

void View::SetCursor(int x, int y)
{
    Cursor = {x, y};
    CursorChanged();
}

void View::ShowCursor() { SetState(state::CursorVis, true); }
void View::HideCursor() { SetState(state::CursorVis, false); }
void View::NormalCursor() { SetState(state::CursorIns, false); }
void View::BlockCursor() { SetState(state::CursorIns, true); }

void View::CursorChanged()
{
    if (Program* p = GetProgram())
        p->CursorNeedsUpdate();
}

void View::HandleEvent(Event& event)
{
    if (event.What == EventKind::MouseDown) {
        if (!GetState(state::Selected) && !GetState(state::Disabled) && (Options & option::Selectable)) {
            Select();
            if (!(Options & option::FirstClick))
                ClearEvent(event);
        }
    }
}

void View::ClearEvent(Event& event)
{
    event.What = EventKind::Nothing;
    event.Info = this;
}

void View::GetEvent(Event& event)
{
    if (Owner != nullptr)
        Owner->GetEvent(event);
    else
        event = Event{};
}

void View::PutEvent(const Event& event)
{
    if (Owner != nullptr)
        Owner->PutEvent(event);
}

bool View::MouseEvent(Event& event, EventKind mask)
{
    do {
        GetEvent(event);
        if (Program* p = GetProgram(); p != nullptr && p->ScriptExhausted())
            return false;
    } while (!Any(event.What & (mask | EventKind::MouseUp)));
    return event.What != EventKind::MouseUp;
}

void View::SetState(std::uint16_t flag, bool enable)
{
    const std::uint16_t before = State;
    if (enable)
        State |= flag;
    else
        State &= static_cast<std::uint16_t>(~flag);
    if (before == State)
        return;
    if (flag & state::Visible) {
        if (Owner != nullptr) {
            if (!enable && Owner->Current == this)
                Owner->SetCurrent(nullptr);
            Owner->DrawView();
        }
    }
    if (flag & (state::CursorVis | state::CursorIns | state::Focused))
        CursorChanged();
    if (flag & (state::Focused | state::Selected | state::Active))
        DrawView();
}

void View::Select()
{
    if (!(Options & option::Selectable) || Owner == nullptr)
        return;
    if (Options & option::TopSelect)
        MakeFirst();
    Owner->SetCurrent(this);
}

void View::Show() { SetState(state::Visible, true); }
void View::Hide() { SetState(state::Visible, false); }

void View::MakeFirst()
{
    if (Owner != nullptr)
        Owner->BringToFront(*this);
}

std::uint16_t View::Execute()
{
    return 11;  // cmCancel: a plain view has nothing to run
}

void View::EndModal(std::uint16_t command)
{
    if (Owner != nullptr)
        Owner->EndModal(command);
}

bool View::Valid(std::uint16_t)
{
    return true;
}

std::size_t View::DataSize()
{
    return 0;
}

void View::GetData(void*) {}
void View::SetData(const void*) {}

bool View::CommandEnabled(std::uint16_t command) const
{
    const Program* p = GetProgram();
    return p == nullptr || p->IsCommandEnabled(command);
}

void View::EnableCommand(std::uint16_t command)
{
    if (Program* p = GetProgram())
        p->SetCommandEnabled(command, true);
}

void View::DisableCommand(std::uint16_t command)
{
    if (Program* p = GetProgram())
        p->SetCommandEnabled(command, false);
}

Program* View::GetProgram() const
{
    const View* v = this;
    while (v->Owner != nullptr)
        v = v->Owner;
    return dynamic_cast<Program*>(const_cast<View*>(v));
}

View* Message(View* receiver, EventKind what, std::uint16_t command, void* info)
{
    if (receiver == nullptr)
        return nullptr;
    Event event;
    event.What = what;
    event.Command = command;
    event.Info = info;
    receiver->HandleEvent(event);
    if (event.What == EventKind::Nothing)
        return static_cast<View*>(event.Info);
    return nullptr;
}

}  // namespace ui
