#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/Geometry.h"

namespace ui {

class View;
struct FileEntry;

// What an event is; the values are bits so that views can keep a mask of the
// kinds they accept.
enum class EventKind : std::uint16_t {
    Nothing = 0x0000,
    MouseDown = 0x0001,
    MouseUp = 0x0002,
    MouseMove = 0x0004,
    MouseAuto = 0x0008,  // a held button repeating
    KeyDown = 0x0010,
    MouseWheel = 0x0020,  // a turn of the wheel, to the view under the pointer (not in Mouse)
    Command = 0x0100,
    Broadcast = 0x0200,   // a notification or question to every subview
    Resize = 0x1000,      // the terminal changed size (back-end to program only)
    EndOfInput = 0x2000,  // the event source is done for good: loops end with Cancel
    Mouse = 0x000F,
    Message = 0xFF00,
};

constexpr EventKind operator|(EventKind a, EventKind b)
{
    return static_cast<EventKind>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr EventKind operator&(EventKind a, EventKind b)
{
    return static_cast<EventKind>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
constexpr bool Any(EventKind k)
{
    return k != EventKind::Nothing;
}

// Shift state bits carried by key and mouse events.
namespace shift {
constexpr std::uint8_t RightShift = 0x01;
constexpr std::uint8_t LeftShift = 0x02;
constexpr std::uint8_t Ctrl = 0x04;
constexpr std::uint8_t Alt = 0x08;
constexpr std::uint8_t AnyShift = RightShift | LeftShift;
}  // namespace shift

// Mouse button bits.
namespace button {
constexpr std::uint8_t Left = 0x01;
constexpr std::uint8_t Right = 0x02;
constexpr std::uint8_t WheelUp = 0x10;  // MouseWheel: towards the top
constexpr std::uint8_t WheelDown = 0x20;
}  // namespace button

struct KeyEvent {
    std::uint16_t KeyCode = 0;  // scan code * 256 + character code (ui/Keys.h)
    std::uint8_t Shift = 0;     // shift state bits
    std::uint8_t CharCode() const { return static_cast<std::uint8_t>(KeyCode & 0xFF); }
    std::uint8_t ScanCode() const { return static_cast<std::uint8_t>(KeyCode >> 8); }
    bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
    Point Where;               // screen position (views make it local)
    std::uint8_t Buttons = 0;  // button bits held
    std::uint8_t Shift = 0;
    bool Double = false;  // second press of a double click
    bool operator==(const MouseEvent&) const = default;
};

// One event. Beside its number a command or broadcast carries what its
// command defines (ui/Commands.h says which), each in a field of its type:
// the view it is about (the scroll bar that moved, the list whose item was
// chosen, the button pressed, the window to zoom, the view that got the
// focus), a number (the window to select), a text (a paste), or the file
// dialog's entry concerned.
struct Event {
    EventKind What = EventKind::Nothing;
    KeyEvent Key;
    MouseEvent Mouse;
    std::uint16_t Command = 0;
    View* Subject = nullptr;
    int Number = 0;
    std::string Text;
    const FileEntry* File = nullptr;
    // The view that took the event (ClearEvent sets it), for the sender.
    View* TakenBy = nullptr;

    bool Is(EventKind kind) const { return Any(What & kind); }

    static Event KeyPress(std::uint16_t keyCode, std::uint8_t shiftState = 0)
    {
        Event e;
        e.What = EventKind::KeyDown;
        e.Key = {keyCode, shiftState};
        return e;
    }
    static Event CommandEvent(std::uint16_t command, View* subject = nullptr)
    {
        Event e;
        e.What = EventKind::Command;
        e.Command = command;
        e.Subject = subject;
        return e;
    }
    static Event BroadcastEvent(std::uint16_t command, View* subject = nullptr)
    {
        Event e;
        e.What = EventKind::Broadcast;
        e.Command = command;
        e.Subject = subject;
        return e;
    }
    // A command that carries a text (a paste, say).
    static Event TextCommand(std::uint16_t command, std::string text)
    {
        Event e = CommandEvent(command);
        e.Text = std::move(text);
        return e;
    }
    static Event MouseAt(EventKind kind, Point where, std::uint8_t buttons = button::Left, bool isDouble = false)
    {
        Event e;
        e.What = kind;
        e.Mouse = {where, buttons, 0, isDouble};
        return e;
    }
};

}  // namespace ui
