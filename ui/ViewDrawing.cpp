#include "ui/View.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ui/Group.h"
#include "ui/Palette.h"
#include "ui/Program.h"

// Drawing a view: writes are clipped to the view, its owners and the views
// in front of them, and shadows darken what lies behind a window.
namespace ui {

namespace {

// Cuts clip down to the owners of view and gathers, in screen coordinates,
// the visible views that lie in front of it (or of its owners) in each
// group, with their shadows when asked for.
void CollectCovers(const View& view, Rect& clip, std::vector<Rect>& covers, std::vector<Rect>* shadows)
{
    const View* v = &view;
    for (const Group* g = view.Owner(); g != nullptr; v = g, g = g->Owner()) {
        const Point o = g->MakeGlobal({0, 0});
        clip.Intersect(Rect(o, o + g->Size()));
        bool inFront = false;
        for (const auto& child : g->Subviews()) {
            if (child.get() == v) {
                inFront = true;
                continue;
            }
            if (inFront && child->GetState(state::Visible)) {
                const Point c = child->MakeGlobal({0, 0});
                covers.emplace_back(c, c + child->Size());
                if (shadows != nullptr && child->GetState(state::Shadow))
                    child->ShadowRects(*shadows);
            }
        }
    }
}

std::uint64_t Walks = 0;

// A region worked out from scratch, with the rectangles it refers to.
struct OwnedRegion {
    std::vector<Rect> Covers;
    std::vector<Rect> Shadows;
    VisibleRegion Region;
};

// The region of a view that is not drawn as part of its group's draw: one
// walk up its owners and their subviews.
void WorkOutRegion(const View& view, Program& program, OwnedRegion& out)
{
    ++Walks;
    Rect clip(view.MakeGlobal({0, 0}), view.MakeGlobal(view.Size()));
    CollectCovers(view, clip, out.Covers, &out.Shadows);
    const Point screen = program.ScreenSize();
    clip.Intersect(Rect(0, 0, screen.X, screen.Y));
    out.Region = VisibleRegion{&program, clip, out.Covers, out.Shadows, nullptr};
}

// Puts a view's region of the draw in progress back when a draw ends.
struct RestoreRegion {
    const VisibleRegion*& Slot;
    const VisibleRegion* Saved;
    ~RestoreRegion() { Slot = Saved; }
};

}  // namespace

void View::Draw()
{
    std::vector<Cell> row(static_cast<std::size_t>(std::max(0, Dimensions.X)), Cell{' ', GetColor(1)});
    for (int y = 0; y < Dimensions.Y; ++y)
        WriteCells(0, y, row);
}

bool View::Exposed() const
{
    if (!GetState(state::Visible) || Dimensions.X <= 0 || Dimensions.Y <= 0)
        return false;
    const View* v = this;
    while (v->Owner() != nullptr) {
        if (!v->Owner()->GetState(state::Visible))
            return false;
        v = v->Owner();
    }
    return v->AsProgram() != nullptr;
}

bool VisibleRegion::Covered(Point p) const
{
    for (const VisibleRegion* r = this; r != nullptr; r = r->Outer)
        if (std::any_of(r->Covers.begin(), r->Covers.end(), [&](const Rect& c) { return c.Contains(p); }))
            return true;
    return false;
}

bool VisibleRegion::Shaded(Point p) const
{
    for (const VisibleRegion* r = this; r != nullptr; r = r->Outer)
        if (std::any_of(r->Shadows.begin(), r->Shadows.end(), [&](const Rect& c) { return c.Contains(p); }))
            return true;
    return false;
}

std::uint64_t View::RegionWalks()
{
    return Walks;
}

void View::DrawView()
{
    if (!Exposed())
        return;
    for (const Group* g = OwnerGroup; g != nullptr; g = g->Owner())
        if (g->LockCountForDrawing() > 0)
            return;
    Program* program = GetProgram();
    if (program == nullptr)
        return;
    {
        OwnedRegion region;
        WorkOutRegion(*this, *program, region);
        const RestoreRegion restore{Region, Region};
        Region = &region.Region;
        Draw();
    }
    if (GetState(state::Shadow))
        DrawShadow();
    CursorChanged();
}

void View::DrawPart(const std::function<void()>& part)
{
    if (Region != nullptr) {
        part();
        return;
    }
    Program* program = Exposed() ? GetProgram() : nullptr;
    if (program == nullptr)
        return;
    OwnedRegion region;
    WorkOutRegion(*this, *program, region);
    const RestoreRegion restore{Region, Region};
    Region = &region.Region;
    part();
}

void View::WriteCells(int x, int y, std::span<const Cell> cells)
{
    if (y < 0 || y >= Dimensions.Y)
        return;
    WriteRun(x, y, cells, false);
}

void View::WriteColumn(int x, int y, std::span<const Cell> cells)
{
    if (x < 0 || x >= Dimensions.X)
        return;
    WriteRun(x, y, cells, true);
}

void View::WriteRun(int x, int y, std::span<const Cell> cells, bool down)
{
    if (cells.empty())
        return;
    // Outside a draw (a view that writes a few cells on its own) the region
    // is worked out for this write alone.
    OwnedRegion own;
    const VisibleRegion* region = Region;
    if (region == nullptr) {
        Program* program = Exposed() ? GetProgram() : nullptr;
        if (program == nullptr)
            return;
        WorkOutRegion(*this, *program, own);
        region = &own.Region;
    }
    if (region->Clip.IsEmpty())
        return;
    Program& program = *region->Target;
    const Point origin = MakeGlobal({0, 0});
    if (!down && WriteUncoveredRow(*region, origin, x, y, cells))
        return;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int lx = down ? x : x + static_cast<int>(i);
        const int ly = down ? y + static_cast<int>(i) : y;
        if (lx < 0 || lx >= Dimensions.X || ly < 0 || ly >= Dimensions.Y)
            continue;
        const Point g{origin.X + lx, origin.Y + ly};
        if (!region->Clip.Contains(g) || region->Covered(g))
            continue;
        program.PutCell(g, region->Shaded(g) ? Cell{cells[i].Char, palette::ShadowAttr} : cells[i]);
    }
}

bool View::WriteUncoveredRow(const VisibleRegion& region, Point origin, int x, int y, std::span<const Cell> cells)
{
    const int gy = origin.Y + y;
    if (gy < region.Clip.A.Y || gy >= region.Clip.B.Y)
        return true;
    const int from = std::max({origin.X + std::max(x, 0), region.Clip.A.X});
    const int to = std::min({origin.X + x + static_cast<int>(cells.size()), origin.X + Dimensions.X, region.Clip.B.X});
    if (from >= to)
        return true;
    // The stretches of this row that views in front cover, and those that
    // their shadows darken.
    constexpr std::size_t MaxRects = 16;
    std::array<std::pair<int, int>, MaxRects> covered;
    std::array<std::pair<int, int>, MaxRects> shaded;
    std::size_t covers = 0;
    std::size_t shadows = 0;
    const auto meets = [&](const Rect& r) { return r.A.Y <= gy && gy < r.B.Y && r.A.X < to && from < r.B.X; };
    for (const VisibleRegion* r = &region; r != nullptr; r = r->Outer) {
        for (const Rect& cover : r->Covers) {
            if (!meets(cover))
                continue;
            if (covers == MaxRects)
                return false;
            covered[covers++] = {cover.A.X, cover.B.X};
        }
        for (const Rect& shadow : r->Shadows) {
            if (!meets(shadow))
                continue;
            if (shadows == MaxRects)
                return false;
            shaded[shadows++] = {shadow.A.X, shadow.B.X};
        }
    }
    Program& program = *region.Target;
    const auto put = [&](int a, int b) {
        const auto first = static_cast<std::size_t>(a - origin.X - x);
        const auto count = static_cast<std::size_t>(b - a);
        const bool dark = std::any_of(shaded.begin(), shaded.begin() + static_cast<std::ptrdiff_t>(shadows),
                                      [&](const auto& s) { return s.first < b && a < s.second; });
        if (!dark) {
            program.PutCells({a, gy}, cells.subspan(first, count));
            return;
        }
        // A shadow keeps the characters behind it and darkens their colour.
        for (int at = a; at < b; ++at) {
            const Cell& cell = cells[first + static_cast<std::size_t>(at - a)];
            const bool inShadow = std::any_of(shaded.begin(), shaded.begin() + static_cast<std::ptrdiff_t>(shadows),
                                              [&](const auto& s) { return s.first <= at && at < s.second; });
            program.PutCell({at, gy}, inShadow ? Cell{cell.Char, palette::ShadowAttr} : cell);
        }
    };
    std::sort(covered.begin(), covered.begin() + static_cast<std::ptrdiff_t>(covers));
    int at = from;
    for (std::size_t i = 0; i <= covers && at < to; ++i) {
        const int end = i < covers ? std::min(covered[i].first, to) : to;
        if (end > at)
            put(at, end);
        if (i < covers)
            at = std::max(at, covered[i].second);
    }
    return true;
}

// A group draws its visible children back to front, each through a region
// made once for this draw: the child's extent within the group's region,
// less the visible siblings in front of it and with their shadows.
void Group::Draw()
{
    OwnedRegion own;
    const VisibleRegion* mine = Region;
    if (mine == nullptr) {
        Program* program = Exposed() ? GetProgram() : nullptr;
        if (program == nullptr)
            return;
        WorkOutRegion(*this, *program, own);
        mine = &own.Region;
    }
    const std::size_t count = Children.size();
    std::vector<Rect> extents(count);
    std::vector<Rect> shadows;
    std::vector<std::size_t> shadowsFrom(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        const View& child = *Children[i];
        shadowsFrom[i] = shadows.size();
        if (!child.GetState(state::Visible))
            continue;  // an empty rectangle covers nothing
        const Point c = child.MakeGlobal({0, 0});
        extents[i] = Rect(c, c + child.Size());
        if (child.GetState(state::Shadow))
            child.ShadowRects(shadows);
    }
    shadowsFrom[count] = shadows.size();
    for (std::size_t i = 0; i < count; ++i) {
        View& child = *Children[i];
        if (!child.GetState(state::Visible))
            continue;
        Rect clip = extents[i];
        clip.Intersect(mine->Clip);
        const VisibleRegion region{mine->Target, clip, std::span<const Rect>(extents).subspan(i + 1),
                                   std::span<const Rect>(shadows).subspan(shadowsFrom[i + 1]), mine};
        const RestoreRegion restore{child.Region, child.Region};
        child.Region = &region;
        child.Draw();
    }
}

void View::ShadowRects(std::vector<Rect>& rects) const
{
    // Two columns to the right (from the second row) and one row below
    // (from the third column), in screen coordinates.
    const Point a = MakeGlobal({0, 0});
    const Point b = MakeGlobal(Dimensions);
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

namespace {

// Runs of up to a screen's width are made on the stack.
constexpr std::size_t ShortRun = 256;

}  // namespace

void View::WriteChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count)
{
    if (count <= 0)
        return;
    const auto length = static_cast<std::size_t>(count);
    if (length <= ShortRun) {
        std::array<Cell, ShortRun> row;
        std::fill_n(row.begin(), length, Cell{ch, attr});
        WriteCells(x, y, std::span<const Cell>(row.data(), length));
        return;
    }
    std::vector<Cell> row(length, Cell{ch, attr});
    WriteCells(x, y, row);
}

void View::WriteText(int x, int y, std::string_view text, std::uint8_t attr)
{
    std::array<Cell, ShortRun> shortRow;
    std::vector<Cell> longRow;
    std::span<Cell> row(shortRow.data(), text.size());
    if (text.size() > ShortRun) {
        longRow.resize(text.size());
        row = longRow;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        row[i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
    WriteCells(x, y, row);
}

std::string_view View::GetPalette() const
{
    return {};
}

std::uint8_t View::GetColor(std::uint8_t index) const
{
    std::uint8_t color = index;
    for (const View* v = this; v != nullptr; v = v->Owner()) {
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

}  // namespace ui
