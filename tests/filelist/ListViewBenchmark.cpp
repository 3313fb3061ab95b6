// The cost of a key in a list window of 2,000 and of 100,000 lines, drawn
// to an in-memory screen of 80 x 25 and flushed as the program does after
// every key; and, counted, how often the keys draw the rows and the bar.
// Prints the ratio of the two lengths and the counts per key.
#include "filelist/FileListView.h"
#include "tests/lists/BenchmarkRatios.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

struct CountingBar : ui::ScrollBar {
    using ui::ScrollBar::ScrollBar;
    void Draw() override
    {
        ++Draws;
        ui::ScrollBar::Draw();
    }
    long Draws = 0;
};

struct ListScreen {
    explicit ListScreen(int lines) : Screen(80, 25), Program(Screen)
    {
        auto& window = Program.Insert(std::make_unique<ui::Window>(ui::Rect(0, 0, 80, 25), "List", 1));
        ui::Rect inside = window.GetExtent();
        inside.Grow(-1, -1);
        ui::ScrollBar* h = window.StandardScrollBar(false);
        auto bar = std::make_unique<CountingBar>(ui::Rect(79, 1, 80, 24));
        Bar = bar.get();
        window.Insert(std::move(bar));
        View = &window.Insert(std::make_unique<filelist::FileListView>(inside, h, Bar, DrawSuspension));
        View->OnDrawn = [this] { ++ViewDraws; };
        std::vector<lists::LineStore::NewLine> rows;
        for (int i = 0; i < lines; ++i)
            rows.push_back({RowText(i), i % 2 ? lists::LineKind::Continuation : lists::LineKind::FileEntry});
        View->Store().InsertLinesAt(0, std::move(rows));
        window.Select();
        Program.RedrawAll();
        Program.Flush();
    }
    static std::string RowText(int i)
    {
        char text[96];
        if (i % 2)
            std::snprintf(text, sizeof text, "%32sthe second line of entry %d", "", i / 2);
        else
            std::snprintf(text, sizeof text, "FILE%06d.ZIP 05/03/94   12k [00] A description of the file", i / 2);
        return text;
    }
    // One key, and Home when the end is reached, so that a long run keeps moving.
    void Press(std::uint16_t key)
    {
        if (View->CurrentLine() + 1 >= static_cast<int>(View->Store().Count()))
            key = ui::kbHome;
        ui::Event event = ui::Event::KeyPress(key);
        View->HandleEvent(event);
        Program.Flush();
    }

    ui::MemoryScreen Screen;
    ui::Program Program;
    int DrawSuspension = 0;
    filelist::FileListView* View = nullptr;
    CountingBar* Bar = nullptr;
    long ViewDraws = 0;
};

ListScreen& ScreenOf(int lines)
{
    static std::map<int, std::unique_ptr<ListScreen>> screens;
    auto& screen = screens[lines];
    if (!screen)
        screen = std::make_unique<ListScreen>(lines);
    return *screen;
}

void Key(benchmark::State& state, std::uint16_t key)
{
    ListScreen& screen = ScreenOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        screen.Press(key);
}

void PgDn(benchmark::State& state)
{
    Key(state, ui::kbPgDn);
}
void Down(benchmark::State& state)
{
    Key(state, ui::kbDown);
}

BENCHMARK(PgDn)->Arg(2000)->Arg(100000);
BENCHMARK(Down)->Arg(2000)->Arg(100000);

// Draws per key, counted over a run of keys in the long list.
void PrintDrawsPerKey(const char* name, std::uint16_t key)
{
    ListScreen screen(100000);
    constexpr int Keys = 1000;
    screen.ViewDraws = screen.Bar->Draws = 0;
    for (int i = 0; i < Keys; ++i)
        screen.Press(key);
    std::printf("%-44s %8.2f  (view drawings / keys)\n", (std::string(name) + ": list view drawn per key").c_str(),
                static_cast<double>(screen.ViewDraws) / Keys);
    std::printf("%-44s %8.2f  (bar drawings / keys)\n", (std::string(name) + ": scroll bar drawn per key").c_str(),
                static_cast<double>(screen.Bar->Draws) / Keys);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("PgDn: 100,000 lines / 2,000 lines", "PgDn/100000", "PgDn/2000");
    reporter.PrintRatio("Down: 100,000 lines / 2,000 lines", "Down/100000", "Down/2000");
    PrintDrawsPerKey("PgDn", ui::kbPgDn);
    PrintDrawsPerKey("Down (at the bottom row)", ui::kbDown);
    PrintDrawsPerKey("End", ui::kbEnd);
    benchmark::Shutdown();
    return 0;
}
