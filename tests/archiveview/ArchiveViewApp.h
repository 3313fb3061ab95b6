#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/archiveview/RecordingRunner.h"
#include "ui/Application.h"
#include "ui/MemoryScreen.h"

namespace archivetest {

// Whether a screen showed the text, read over the rows of a box that wraps
// it: the rows' words joined by single blanks (frames and shadows count as
// blanks).
inline bool ShotShows(const std::vector<std::string>& shot, std::string_view text)
{
    std::string words;
    for (const std::string& row : shot) {
        for (const char c : row + " ") {
            const bool blank = c == ' ' || static_cast<unsigned char>(c) >= 0xB0;
            if (!blank)
                words += c;
            else if (!words.empty() && words.back() != ' ')
                words += ' ';
        }
    }
    return words.find(text) != std::string::npos;
}

// A headless application that takes the place of the editor's for the
// archive operations: as the archivers' runner it keeps the tail of every
// command (RecordingRunner), and it keeps a copy of the screen whenever a
// scripted key or click is about to be handled, so that boxes gone by the
// end can still be checked.
class ArchiveViewApp : public ui::Application, public RecordingRunner {
public:
    explicit ArchiveViewApp(ui::MemoryScreen& screen) : ui::Application(screen), Screen(screen)
    {
        BuildViews();
        // Clicks are never close enough in time to make a double click by
        // accident; a test asks for one explicitly.
        MilliClock = [this] { return Ticks += 10000; };
    }

    void PreviewEvent(ui::Event& event) override
    {
        ui::Application::PreviewEvent(event);
        Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < Screen.Size().Y; ++y)
            rows.push_back(Screen.RowText(y));
        Shots.push_back(std::move(rows));
    }

    // Whether some recorded screen showed the text on one row.
    bool Showed(std::string_view text) const
    {
        for (const auto& shot : Shots)
            for (const std::string& row : shot)
                if (row.find(text) != std::string::npos)
                    return true;
        return false;
    }

    // Whether some recorded screen showed the text, also wrapped in a box.
    bool ShowedWrapped(std::string_view text) const
    {
        for (const auto& shot : Shots)
            if (ShotShows(shot, text))
                return true;
        return false;
    }

    ui::MemoryScreen& Screen;
    std::vector<std::vector<std::string>> Shots;
    std::uint64_t Ticks = 0;
};

}  // namespace archivetest
