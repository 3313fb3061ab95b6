#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/ControlFileLocation.h"
#include "ui/Dialog.h"

namespace platform {
class Clock;
}
namespace ui {
class Program;
}

namespace app {

// The About box: a credit area of 14 rows that shows a fixed page until the
// trigger key is pressed, then a roll of 33 lines that moves up one line
// each time the clock's seconds change and loops. Created, run and
// destroyed by ShowAboutBox.
class AboutDialog : public ui::Dialog {
public:
    AboutDialog(const ui::Rect& bounds, std::string title, std::uint16_t triggerKey, const platform::Clock& clock);

    void Draw() override;
    void HandleEvent(ui::Event& event) override;

    virtual std::string_view RollLine(int index) const;
    virtual std::string_view PageLine(int index) const;
    virtual int RollLength() const;
    virtual int PageLength() const;
    virtual std::uint8_t RollColor(int index) const;
    virtual std::uint8_t PageColor(int index) const;

    // Starts the roll from its first line once the seconds have changed.
    void StartRoll();
    // Moves the roll up a line when the seconds differ from the last move.
    void AdvanceRoll();

    // Which KARVO.CTL the program read, shown on the page's fifth line.
    std::string ArchiversLine;
    // Which karvo.conf the program read, on the line below the logo.
    std::string SettingsLine;
    bool Rolling = false;
    std::uint16_t TriggerKey;
    std::uint16_t LastSecond = 0;
    std::uint8_t RollOffset = 0;

private:
    std::uint16_t ClockSecond() const;

    const platform::Clock& Clock;
};

// The About box's line for the KARVO.CTL read: its path, with `home` (the
// value of HOME) shown as "~" and the usual name known by its directory
// ("  KARVO.CTL: ~/.config/karvo/"), cut at the front to `width` characters
// ("  KARVO.CTL: ...bbs/bin/"); "  KARVO.CTL: none found" without one.
std::string AboutControlFileLine(const archive::ControlFileLocation& location, std::string_view home,
                                 std::size_t width = 31);

// Shows the About box centred on the screen until "O K", Escape or the
// close icon ends it; Ctrl-Space (key code 0) starts the roll.
void ShowAboutBox(ui::Program& program, const platform::Clock& clock, std::string archiversLine = {},
                  std::string settingsLine = {});

}  // namespace app
