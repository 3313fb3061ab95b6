#pragma once

#include <cstdint>

#include "ui/Geometry.h"

namespace ui {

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

// One event. Command and broadcast events carry a command number and an
// optional pointer whose meaning the command defines (a query record, a text).
struct Event {
    EventKind What = EventKind::Nothing;
    KeyEvent Key;
    MouseEvent Mouse;
    std::uint16_t Command = 0;
    void* Info = nullptr;

    bool Is(EventKind kind) const { return Any(What & kind); }

    static Event KeyPress(std::uint16_t keyCode, std::uint8_t shiftState = 0)
    {
        Event e;
        e.What = EventKind::KeyDown;
        e.Key = {keyCode, shiftState};
        return e;
    }
    static Event CommandEvent(std::uint16_t command, void* info = nullptr)
    {
        Event e;
        e.What = EventKind::Command;
        e.Command = command;
        e.Info = info;
        return e;
    }
    static Event BroadcastEvent(std::uint16_t command, void* info = nullptr)
    {
        Event e;
        e.What = EventKind::Broadcast;
        e.Command = command;
        e.Info = info;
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
