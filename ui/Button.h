#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "ui/View.h"

namespace ui {

constexpr std::uint8_t bfNormal = 0x00;
constexpr std::uint8_t bfDefault = 0x01;    // pressed by Enter (cmDefault) unless another button is focused
constexpr std::uint8_t bfLeftJust = 0x02;   // title at the left instead of centred
constexpr std::uint8_t bfBroadcast = 0x04;  // the command goes out as a broadcast, not as a command event

// A push button with a shadow, owned by its dialog. Pressing it puts its
// command to the owner (or broadcasts it with bfBroadcast).
class Button : public View {
public:
    Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

    void Draw() override;
    std::string_view GetPalette() const override;
    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flag, bool enable) override;

    // Gives the command, as if the button had been clicked.
    virtual void Press();
    // The focused button takes the default role while it is focused.
    void MakeDefault(bool enable);
    bool IsDefault() const { return AmDefault; }

    std::string Title;
    std::uint16_t Command;
    std::uint8_t Flags;

private:
    void DrawState(bool down);
    // The face colour and the hot letter's colour for the button's state.
    std::pair<std::uint8_t, std::uint8_t> FaceColors() const;
    void TrackMouse(Event& event);
    void HandleKey(Event& event);
    void HandleBroadcast(Event& event);
    void SyncWithCommandSet();

    bool AmDefault;
};

}  // namespace ui
