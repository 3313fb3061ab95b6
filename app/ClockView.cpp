#include "app/ClockView.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
constexpr std::uint8_t ClockAttr = 0x70;
}

ClockView::ClockView(const ui::Rect& bounds, const platform::Clock& clock) : ui::View(bounds), Clock(clock) {}

std::string ClockView::FormatTime(int hour, int minute, int second) const
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
    return text;
}

void ClockView::Update()
{
    const platform::TimeOfDay now = Clock.Now();
    // The stored second starts with all bits set, so the first update draws.
    const auto passed = static_cast<std::uint16_t>(static_cast<std::uint16_t>(now.Second) - LastSecond);
    // The 16-bit difference wraps: from 0xFFFF to second 0 it is 1, and from 59 to 0 it is 65477,
    // so a new minute also passes the test.
    if (passed >= RefreshInterval) {
        LastHour = static_cast<std::uint16_t>(now.Hour);
        LastMinute = static_cast<std::uint16_t>(now.Minute);
        LastSecond = static_cast<std::uint16_t>(now.Second);
        TimeText = FormatTime(now.Hour, now.Minute, now.Second);
        DrawView();
    }
}

int ClockView::MsUntilNextSecond() const
{
    const int hundredths = std::clamp(Clock.Now().Hundredths, 0, 99);
    return (100 - hundredths) * 10;
}

void ClockView::Draw()
{
    std::string text = TimeText.substr(0, static_cast<std::size_t>(Size().X));
    text.resize(static_cast<std::size_t>(Size().X), ' ');
    WriteText(0, 0, text, ClockAttr);
}

}  // namespace app
