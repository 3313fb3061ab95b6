#include "app/AboutDialog.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "ui/Button.h"
#include "ui/Commands.h"
#include "ui/Keys.h"
#include "ui/Program.h"

namespace app {

namespace {

// The three rows of the logo; they are drawn on the red, grey and blue
// bands, so the blocks show as black letters on the flag.
constexpr std::string_view Logo1 = "  \xDB  \xDB \xDC\xDB\xDB\xDC \xDB\xDB\xDB\xDC \xDB  \xDB \xDC\xDB\xDB\xDC";
// A hex escape takes in every hex digit that follows it, so a block may be followed by a blank or
// another escape, but not directly by a digit or a letter A to F.
constexpr std::string_view Logo2 = "  \xDB\xDB\xDB\xDF \xDB\xDC\xDC\xDB \xDB\xDC\xDC\xDF \xDB  \xDB \xDB  \xDB";
constexpr std::string_view Logo3 = "  \xDB  \xDB \xDB  \xDB \xDB  \xDB \xDF\xDC\xDC\xDF \xDF\xDB\xDB\xDF";

constexpr int PageLines = 14;
constexpr int RollLines = 33;
constexpr int ArchiversRow = 4;
constexpr int SettingsRow = 11;

// Each line has at most 32 characters, of which 31 are shown.
constexpr std::array<std::string_view, PageLines> Page{
    "",
    "             karvo",
    "     FILES.BBS list editor",
    "         version 0.1.0",
    "",
    "  Keeps the download lists of",
    "  a BBS in step with its disks.",
    "",
    Logo1,
    Logo2,
    Logo3,
    "",
    "  (c) 2026 the karvo developers",
    "    Free software, MIT licence",
};

constexpr std::array<std::string_view, RollLines> Roll{
    "             karvo",
    "         version 0.1.0",
    "",
    "",
    Logo1,
    Logo2,
    Logo3,
    "",
    "  Written in C++ for the sysops",
    "  who keep their FILES.BBS",
    "  lists by hand and by disk.",
    "",
    "  Design and code",
    "      the karvo developers",
    "",
    "  Text-mode framework",
    "      our own",
    "",
    "  Terminal handling",
    "      ncursesw",
    "",
    "  Archives read",
    "      ARJ  ZIP  ZOO  LZH  ARC",
    "",
    "  Thanks to every sysop who",
    "  still runs a file area.",
    "",
    "  Licence",
    "      MIT: use it, copy it,",
    "      change it, share it.",
    "",
    "",
    "",
};

// Attributes fixed by the box's design: black on red, on light grey, on blue.
constexpr std::array<std::uint8_t, 3> BandColors{0x40, 0x70, 0x10};
// The index of Logo1 in Page; FirstRollBand is its index in Roll. A line added or removed above
// the logo has to change the matching constant, or the bands colour the wrong rows.
constexpr int FirstPageBand = 8;
constexpr int FirstRollBand = 4;

// Polling the clock for the next second: often enough to start on time,
// rarely enough not to keep a processor busy.
constexpr auto PollInterval = std::chrono::milliseconds(5);

std::uint8_t BandOr(int index, int firstBand, std::uint8_t plain)
{
    const int band = index - firstBand;
    return band >= 0 && band < static_cast<int>(BandColors.size()) ? BandColors[static_cast<std::size_t>(band)] : plain;
}

}  // namespace

AboutDialog::AboutDialog(const ui::Rect& bounds, std::string title, std::uint16_t triggerKey,
                         const platform::Clock& clock)
    : ui::Dialog(bounds, std::move(title)), TriggerKey(triggerKey), Clock(clock)
{
}

std::string_view AboutDialog::RollLine(int index) const
{
    return index >= 0 && index < RollLength() ? Roll[static_cast<std::size_t>(index)] : std::string_view();
}

std::string_view AboutDialog::PageLine(int index) const
{
    // The empty line below the version says where the archivers came from.
    if (index == ArchiversRow && !ArchiversLine.empty())
        return ArchiversLine;
    // The empty line below the logo says which karvo.conf was read.
    if (index == SettingsRow && !SettingsLine.empty())
        return SettingsLine;
    return index >= 0 && index < PageLength() ? Page[static_cast<std::size_t>(index)] : std::string_view();
}

int AboutDialog::RollLength() const
{
    return RollLines;
}

int AboutDialog::PageLength() const
{
    return PageLines;
}

std::uint8_t AboutDialog::RollColor(int index) const
{
    return BandOr(index % RollLength(), FirstRollBand, GetColor(1));
}

std::uint8_t AboutDialog::PageColor(int index) const
{
    return BandOr(index, FirstPageBand, GetColor(1));
}

void AboutDialog::Draw()
{
    ui::Dialog::Draw();
    const int bufferWidth = Size().X - 1;
    const int shown = Size().X - 2;
    if (shown <= 0)
        return;
    std::vector<ui::Cell> line(static_cast<std::size_t>(bufferWidth));
    for (int row = 0; row < PageLength(); ++row) {
        const int index = row + RollOffset;
        const std::string_view text = Rolling ? RollLine(index % RollLength()) : PageLine(index % RollLength());
        const std::uint8_t color = Rolling ? RollColor(index) : PageColor(index);
        std::fill(line.begin(), line.end(), ui::Cell{' ', GetColor(1)});
        for (std::size_t i = 0; i < text.size() && i < line.size(); ++i)
            line[i] = ui::Cell{static_cast<std::uint8_t>(text[i]), color};
        WriteCells(1, row + 1, std::span<const ui::Cell>(line.data(), static_cast<std::size_t>(shown)));
    }
}

void AboutDialog::HandleEvent(ui::Event& event)
{
    // The key event still goes on to the base class after starting the roll. Pressing the key
    // during a roll starts it again from the first line.
    if (event.What == ui::EventKind::KeyDown && event.Key.KeyCode == TriggerKey)
        StartRoll();
    else if (event.What == ui::EventKind::Nothing && Rolling)
        AdvanceRoll();
    ui::Dialog::HandleEvent(event);
}

void AboutDialog::StartRoll()
{
    Rolling = true;
    LastSecond = ClockSecond();
    // The roll starts on a change of the seconds, so its first line stays a
    // whole second like every later one.
    std::uint16_t second = ClockSecond();
    // Blocks event handling until the second changes, normally for less than a second. The loop
    // ends only if the clock advances by itself, so a clock that stands still must not be used
    // here.
    while (second == LastSecond) {
        std::this_thread::sleep_for(PollInterval);
        second = ClockSecond();
    }
    LastSecond = second;
    RollOffset = 0;
    DrawView();
}

void AboutDialog::AdvanceRoll()
{
    const std::uint16_t second = ClockSecond();
    if (second == LastSecond)
        return;
    LastSecond = second;
    RollOffset = static_cast<std::uint8_t>((RollOffset + 1) % RollLength());
    DrawView();
}

std::uint16_t AboutDialog::ClockSecond() const
{
    return static_cast<std::uint16_t>(Clock.Now().Second);
}

void ShowAboutBox(ui::Program& program, const platform::Clock& clock, std::string archiversLine,
                  std::string settingsLine)
{
    auto dialog = std::make_unique<AboutDialog>(ui::Rect(0, 0, 33, 19), "About", ui::kbNoKey, clock);
    dialog->ArchiversLine = std::move(archiversLine);
    dialog->SettingsLine = std::move(settingsLine);
    dialog->SetOptions(dialog->Options() | ui::option::CenterX | ui::option::CenterY);
    dialog->Insert(std::make_unique<ui::Button>(ui::Rect(2, 16, 30, 18), "O K", ui::cmCancel, ui::bfDefault));
    program.ExecuteDialog(std::move(dialog));
}

std::string AboutControlFileLine(const archive::ControlFileLocation& location, std::string_view home, std::size_t width)
{
    const std::string lead = "  KARVO.CTL: ";
    if (location.Place == archive::ControlFilePlace::NotFound)
        return lead + "none found";
    std::string shown = std::filesystem::path(location.Directory).lexically_normal().string();
    if (location.FileName != archive::ControlFileName)
        shown += location.FileName;
    while (home.size() > 1 && home.back() == '/')
        home.remove_suffix(1);
    if (!home.empty() && home != "/" && shown.size() > home.size() && shown.compare(0, home.size(), home) == 0 &&
        shown[home.size()] == '/')
        shown = "~" + shown.substr(home.size());
    if (lead.size() + shown.size() > width && width > lead.size() + 3)
        shown = "..." + shown.substr(shown.size() - (width - lead.size() - 3));
    return lead + shown;
}

}  // namespace app
