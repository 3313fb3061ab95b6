#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Application.h"
#include "ui/MemoryScreen.h"

namespace karvotest {

// A headless application that keeps what the screen showed whenever a
// scripted key or click was about to be handled, so a test can check the
// texts of dialogs and message boxes that are gone by the time it looks.
class RecordingProgram : public ui::Application {
public:
    explicit RecordingProgram(ui::MemoryScreen& screen) : ui::Application(screen), Screen(screen) { BuildViews(); }

    void PreviewEvent(ui::Event& event) override
    {
        ui::Application::PreviewEvent(event);
        Shown.push_back(Flattened());
    }

    // Whether some recorded screen held the text, also when a box wrapped it
    // over several rows.
    bool Showed(std::string_view text) const
    {
        for (const std::string& shown : Shown)
            if (shown.find(text) != std::string::npos)
                return true;
        return false;
    }

    ui::MemoryScreen& Screen;
    std::vector<std::string> Shown;

private:
    // The screen's rows as one line of words: frames, shadows and the desktop
    // pattern (bytes above 127) count as blanks, and blank runs as one.
    std::string Flattened() const
    {
        std::string words;
        for (int y = 0; y < Screen.Size().Y; ++y) {
            for (char c : Screen.RowText(y) + " ") {
                const bool blank = c == ' ' || static_cast<unsigned char>(c) > 127;
                if (!blank)
                    words += c;
                else if (!words.empty() && words.back() != ' ')
                    words += ' ';
            }
        }
        return words;
    }
};

}  // namespace karvotest
