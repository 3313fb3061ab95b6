#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ui/MemoryScreen.h"
#include "ui/Program.h"

namespace karvo::test {

// A headless program that keeps the rows of the screen as the latest idle
// tick showed them: a scripted idle tick before an answer lets a test see
// the box or dialog that was up.
class SnapshotProgram : public ui::Program {
public:
    explicit SnapshotProgram(ui::MemoryScreen& screen) : ui::Program(screen), Screen(screen) {}
    void Idle() override
    {
        Flush();
        Rows.clear();
        for (int y = 0; y < Screen.Size().Y; ++y)
            Rows.push_back(Screen.RowText(y));
    }
    // Whether some row of the kept screen holds the text.
    bool Shows(std::string_view text) const
    {
        return std::any_of(Rows.begin(), Rows.end(),
                           [&](const std::string& row) { return row.find(text) != std::string::npos; });
    }

    ui::MemoryScreen& Screen;
    std::vector<std::string> Rows;
};

// A headless program that keeps the rows of the screen as the first idle
// tick showed them, while the box under test is up; later ticks leave them.
class FirstSnapshotProgram : public ui::Program {
public:
    explicit FirstSnapshotProgram(ui::MemoryScreen& screen) : ui::Program(screen), Screen(screen) {}
    void Idle() override
    {
        if (!Rows.empty())
            return;
        Flush();
        for (int y = 0; y < ScreenSize().Y; ++y)
            Rows.push_back(Screen.RowText(y));
    }

    ui::MemoryScreen& Screen;
    std::vector<std::string> Rows;
};

}  // namespace karvo::test
