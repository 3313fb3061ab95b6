#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/Event.h"
#include "ui/Geometry.h"
#include "ui/ScreenBackend.h"

namespace ui {

class Group;
class Program;

// Where a view may draw during one draw, in screen coordinates: its extent
// cut by its owners and the screen (Clip), less the views in front of it
// (Covers), with the shadows that fall on it. A group works out the region
// of each child once per draw from its own (the child's extent and the
// siblings in front of it, on top of the group's region, Outer), so a
// view's writes look nothing up.
struct VisibleRegion {
    Program* Target = nullptr;
    Rect Clip;
    std::span<const Rect> Covers;
    std::span<const Rect> Shadows;
    const VisibleRegion* Outer = nullptr;

    bool Covered(Point p) const;
    bool Shaded(Point p) const;
};

// View state bits.
namespace state {
constexpr std::uint16_t Visible = 0x0001;
constexpr std::uint16_t CursorVis = 0x0002;
constexpr std::uint16_t CursorIns = 0x0004;  // block cursor
constexpr std::uint16_t Shadow = 0x0008;
constexpr std::uint16_t Active = 0x0010;    // the view belongs to the active window
constexpr std::uint16_t Selected = 0x0020;  // the current view of its owner
constexpr std::uint16_t Focused = 0x0040;   // selected, and every owner up to the program is too
constexpr std::uint16_t Dragging = 0x0080;
constexpr std::uint16_t Disabled = 0x0100;
constexpr std::uint16_t Modal = 0x0200;
constexpr std::uint16_t Exposed = 0x0800;  // visible and inserted up to the program
}  // namespace state

// View option bits.
namespace option {
constexpr std::uint16_t Selectable = 0x0001;
constexpr std::uint16_t TopSelect = 0x0002;   // selecting the view brings it to the front
constexpr std::uint16_t FirstClick = 0x0004;  // the click that selects the view also acts
constexpr std::uint16_t Framed = 0x0008;
constexpr std::uint16_t PreProcess = 0x0010;   // sees focused events before the current view
constexpr std::uint16_t PostProcess = 0x0020;  // sees focused events after the current view
constexpr std::uint16_t CenterX = 0x0100;
constexpr std::uint16_t CenterY = 0x0200;
constexpr std::uint16_t Centered = CenterX | CenterY;
constexpr std::uint16_t Validate = 0x0400;
constexpr std::uint16_t Tileable = 0x0800;
}  // namespace option

// How a view follows a change of its owner's size.
namespace grow {
constexpr std::uint8_t LoX = 0x01;
constexpr std::uint8_t LoY = 0x02;
constexpr std::uint8_t HiX = 0x04;
constexpr std::uint8_t HiY = 0x08;
constexpr std::uint8_t All = 0x0F;
constexpr std::uint8_t Rel = 0x10;
}  // namespace grow

// How a window may be dragged.
namespace drag {
constexpr std::uint8_t Move = 0x01;
constexpr std::uint8_t Grow = 0x02;
constexpr std::uint8_t LimitLoX = 0x10;
constexpr std::uint8_t LimitLoY = 0x20;
constexpr std::uint8_t LimitHiX = 0x40;
constexpr std::uint8_t LimitHiY = 0x80;
constexpr std::uint8_t LimitAll = 0xF0;
}  // namespace drag

// The base of everything on the screen: a rectangle in its owner's
// coordinates that draws itself and handles events. A view is owned by the
// group it is inserted into (Owner is a back-link).
class View {
public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // The view as a group, or as the program at the root of the tree; none
    // when it is not one (cheaper than a cast on the paths of every key).
    virtual Group* AsGroup() { return nullptr; }
    virtual const Group* AsGroup() const { return nullptr; }
    virtual Program* AsProgram() { return nullptr; }
    virtual const Program* AsProgram() const { return nullptr; }

    // Geometry, in the owner's coordinates.
    Rect GetBounds() const { return Rect(Place, Place + Dimensions); }
    Rect GetExtent() const { return Rect(Point{0, 0}, Dimensions); }
    virtual void ChangeBounds(const Rect& bounds);
    virtual void CalcBounds(Rect& bounds, Point delta);
    virtual void SizeLimits(Point& min, Point& max);
    void Locate(Rect bounds);
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    Point MakeGlobal(Point local) const;
    Point MakeLocal(Point global) const;
    bool MouseInView(Point global) const;
    bool ContainsMouse(const Event& event) const;

    // Drawing. Draw writes the whole view; DrawView draws it when it is exposed.
    virtual void Draw();
    void DrawView();
    bool Exposed() const;
    // Writes cells at local position x, y, clipped to the view, its owners and
    // the views in front of them: during a draw through the region the draw
    // worked out, otherwise through one worked out for this write.
    void WriteCells(int x, int y, std::span<const Cell> cells);
    // The same downwards from x, y: one cell per row.
    void WriteColumn(int x, int y, std::span<const Cell> cells);
    // How often a view's region was worked out by walking its owners and
    // their subviews (once per DrawView, not per write).
    static std::uint64_t RegionWalks();
    void WriteChar(int x, int y, std::uint8_t ch, std::uint8_t attr, int count);
    void WriteText(int x, int y, std::string_view text, std::uint8_t attr);
    // A view with the Shadow state darkens the cells two columns to its
    // right and one row below it; views behind it draw there in ShadowAttr.
    void ShadowRects(std::vector<Rect>& rects) const;
    void DrawShadow();
    static constexpr Point ShadowSize{2, 1};

    // Colours by palette index (1-based), mapped up through the owners.
    virtual std::string_view GetPalette() const;
    std::uint8_t GetColor(std::uint8_t index) const;

    // Text cursor, in local coordinates.
    void SetCursor(int x, int y);
    void ShowCursor();
    void HideCursor();
    void NormalCursor();
    void BlockCursor();

    // Events.
    virtual void HandleEvent(Event& event);
    void ClearEvent(Event& event);
    virtual void GetEvent(Event& event);
    virtual void PutEvent(const Event& event);
    // Waits for the next mouse event of the kinds in mask (mouse tracking
    // while a button is held); false when it is the button's release.
    bool MouseEvent(Event& event, EventKind mask);

    // State and focus.
    virtual void SetState(std::uint16_t flag, bool enable);
    bool GetState(std::uint16_t flag) const { return (StateBits & flag) == flag; }
    void Select();
    void Show();
    void Hide();
    void MakeFirst();  // bring to the front of the owner
    bool Focused() const { return GetState(state::Focused); }

    // Modal execution and validity.
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);
    virtual bool Valid(std::uint16_t command);

    // The command set lives in the program; views without one see every
    // command enabled.
    bool CommandEnabled(std::uint16_t command) const;
    void EnableCommand(std::uint16_t command);
    void DisableCommand(std::uint16_t command);

    // The program at the root of this view's owners, or none when the view
    // is not inserted.
    Program* GetProgram() const;

    // Where the view stands: its owner (a back-link; none before it is
    // inserted), its top left corner in the owner's coordinates and its size.
    Group* Owner() const { return OwnerGroup; }
    Point Origin() const { return Place; }
    Point Size() const { return Dimensions; }
    // The text cursor's position, in local coordinates.
    Point Cursor() const { return CursorAt; }
    // The state bits (ui::state) all at once; SetState changes them.
    std::uint16_t StateFlags() const { return StateBits; }
    // The option bits (ui::option).
    std::uint16_t Options() const { return OptionBits; }
    void SetOptions(std::uint16_t options) { OptionBits = options; }
    bool HasOption(std::uint16_t option) const { return (OptionBits & option) != 0; }
    // How the view follows its owner's size (ui::grow) and how it may be
    // dragged (ui::drag).
    std::uint8_t GrowMode() const { return GrowBits; }
    void SetGrowMode(std::uint8_t mode) { GrowBits = mode; }
    std::uint8_t DragMode() const { return DragBits; }
    void SetDragMode(std::uint8_t mode) { DragBits = mode; }
    // The kinds of event the view takes from its owner.
    EventKind EventMask() const { return AcceptedEvents; }
    void SetEventMask(EventKind kinds) { AcceptedEvents = kinds; }
    void AcceptEvents(EventKind kinds) { AcceptedEvents = AcceptedEvents | kinds; }
    // The help context: the status line's items and F1's help follow the
    // deepest focused view that has one (0: none of its own).
    std::uint16_t HelpContext() const { return HelpCtx; }
    void SetHelpContext(std::uint16_t context) { HelpCtx = context; }
    // The order in which the owner took its views (set by the owner).
    std::uint32_t InsertionOrder() const { return InsertSequence; }

protected:
    // Asks the program to refresh the screen cursor after this event.
    void CursorChanged();
    // Writes part of the view outside a draw (a frame's bottom line that
    // follows the cursor) through one region worked out for all its writes.
    void DrawPart(const std::function<void()>& part);
    // Puts the view at `bounds` without drawing (the part of ChangeBounds
    // that a view's own ChangeBounds keeps).
    void SetBounds(const Rect& bounds);
    // Sets or clears state bits without telling anyone (a constructor's
    // starting state).
    void SetStateBits(std::uint16_t flags, bool enable);

private:
    void WriteRun(int x, int y, std::span<const Cell> cells, bool down);
    // A run on one row goes to the screen in the pieces that the views in
    // front leave uncovered, darkened where their shadows fall; false when
    // too many of them meet the row.
    bool WriteUncoveredRow(const VisibleRegion& region, Point origin, int x, int y, std::span<const Cell> cells);
    friend class Group;
    // The region of the draw in progress, or none.
    const VisibleRegion* Region = nullptr;

    Group* OwnerGroup = nullptr;
    Point Place;
    Point Dimensions;
    Point CursorAt;
    std::uint16_t StateBits = state::Visible;
    std::uint16_t OptionBits = 0;
    std::uint8_t GrowBits = 0;
    std::uint8_t DragBits = drag::LimitLoY;
    EventKind AcceptedEvents = EventKind::MouseDown | EventKind::KeyDown | EventKind::Command;
    std::uint16_t HelpCtx = 0;
    std::uint32_t InsertSequence = 0;
};

// Sends an event to a view and gives the view that cleared it, if any.
View* Message(View* receiver, Event event);
// The same for a command or broadcast about `subject` (or about nothing).
View* Message(View* receiver, EventKind what, std::uint16_t command, View* subject = nullptr);

}  // namespace ui
