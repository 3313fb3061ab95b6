#pragma once

#include <cstdint>
#include <string>

#include "platform/Clock.h"
#include "ui/View.h"

namespace app {

// The time of day on the menu bar row, owned by the application. Update is
// called from the idle hook; the view redraws when the second changes.
class ClockView : public ui::View {
public:
    ClockView(const ui::Rect& bounds, const platform::Clock& clock);

    void Draw() override;
    virtual std::string FormatTime(int hour, int minute, int second) const;
    virtual void Update();
    // Milliseconds until the clock's second changes, rounded up to the
    // clock's hundredths, so that a wait of this long never ends too early.
    int MsUntilNextSecond() const;

    std::uint8_t RefreshInterval = 1;
    std::uint16_t LastHour = 0xFFFF;
    std::uint16_t LastMinute = 0xFFFF;
    std::uint16_t LastSecond = 0xFFFF;
    std::string TimeText;

private:
    const platform::Clock& Clock;
};

}  // namespace app
