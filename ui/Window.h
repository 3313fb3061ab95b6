#pragma once

#include <cstdint>
#include <string>

#include "ui/Group.h"

namespace ui {

class Frame;
class ScrollBar;

// What the user may do to a window.
constexpr std::uint8_t wfMove = 0x01;
constexpr std::uint8_t wfGrow = 0x02;
constexpr std::uint8_t wfClose = 0x04;
constexpr std::uint8_t wfZoom = 0x08;

// Which colour set the window and its views use.
enum class WindowPalette { Blue, Cyan, Gray };

// A framed, movable group on the desktop with a title and an optional
// number (1 to 9 are shown and reachable with Alt-1 to Alt-9). It becomes
// the active window when selected. The desktop (or a dialog's runner) owns
// it; Close takes it out of the tree, and the program destroys it between
// two events of its loop.
class Window : public Group {
public:
    Window(const Rect& bounds, std::string title, int number);

    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flag, bool enable) override;
    void SizeLimits(Point& min, Point& max) override;
    std::string_view GetPalette() const override;

    // Asks Valid(cmClose), then removes the window from its owner, calls
    // Closed() and hands the window to the program, which destroys it at the
    // next safe point of its event loop (so the handler that closed it may
    // still return through it). A window that runs modally is not removed:
    // its run ends with cmCancel.
    virtual void Close();
    // Toggles between the owner's whole extent and the bounds before.
    virtual void Zoom();
    // The title as the frame shows it in at most maxSize columns.
    virtual std::string GetTitle(int maxSize);
    // What the frame shows at the right of its bottom edge (where the window
    // stands in what it shows, say) in at most maxSize columns; none here.
    virtual std::string GetPositionText(int maxSize);
    // A scroll bar on the right (vertical) or bottom edge of the frame,
    // answering the keys the focused view leaves alone.
    ScrollBar* StandardScrollBar(bool vertical);
    bool IsZoomed();
    // Whether the window holds changes that are not saved yet; the frame
    // shows a mark for them.
    virtual bool IsModified() const { return false; }

    // Moves or resizes the window with the mouse (from a press on the frame)
    // or, without an event, with the keyboard: arrows move, Shift+arrows
    // resize, Enter ends, Escape puts the window back.
    void DragWindow(const Event* mouse, std::uint8_t mode);

    std::string Title;
    int Number = 0;
    std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
    WindowPalette Palette = WindowPalette::Blue;
    Rect ZoomRect;
    Frame* WindowFrame = nullptr;

protected:
    // The window has just left its owner for good (it is destroyed later):
    // what it holds for others, such as its number, is given back here.
    virtual void Closed() {}

private:
    // cmResize, cmZoom and cmClose for this window (Subject none or the window).
    void HandleCommand(Event& event);
    void DragWithKeys(std::uint8_t mode);
    void DragWithMouse(const Event& mouse, std::uint8_t mode);
    Rect Limits() const;
    void MoveGrow(Point origin, Point size, std::uint8_t mode);
};

}  // namespace ui
