#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"
#include "ui/MemoryScreen.h"
#include "ui/Program.h"
#include "widgets/DescriptionEditor.h"
#include "widgets/EditorBuffer.h"

namespace {

// The BENCHMARK macro registers a function under its own name, so these strings must match the
// function names or the reporter finds no times.
constexpr const char* TypingName = "TypeThenWalkBack";
constexpr const char* RedrawName = "RedrawDescriptionView";

// Typing a full 1000-byte description (a line break every 44 characters)
// into the dialog's editor, then walking back to the start line by line.
void TypeThenWalkBack(benchmark::State& state)
{
    std::int64_t keys = 0;
    for (auto _ : state) {
        keys = 0;
        widgets::test::DescriptionEditorBuffer editor;
        int column = 0;
        while (editor.Store().Length() < 1000) {
            if (column == 44) {
                editor.HandleKey(widgets::test::Key(ui::kbEnter));
                column = 0;
            } else {
                editor.HandleKey(widgets::test::CharKey(static_cast<char>('a' + column % 26)));
                ++column;
            }
            ++keys;
        }
        while (editor.Motion.GetCursor() > 0) {
            editor.HandleKey(widgets::test::Key(ui::kbUp));
            ++keys;
        }
        benchmark::DoNotOptimize(editor.Motion.GetCursor());
    }
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["per_key"] = benchmark::Counter(
        static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TypeThenWalkBack);

// One full redraw of the dialog's 46 x 5 editor holding a full description.
void RedrawDescriptionView(benchmark::State& state)
{
    ui::MemoryScreen screen(80, 25);
    ui::Program program(screen);
    auto& editor = program.Insert(std::make_unique<widgets::DescriptionEditor>(ui::Rect(18, 4, 64, 9), 1000));
    std::string text;
    while (text.size() < 1000)
        text += std::string(44, 'd').substr(0, std::min<std::size_t>(44, 1000 - text.size())) + "\r\n";
    // The loop above ends at 1002 bytes, because the last short line also gets a line break, so
    // the text is cut to exactly 1000.
    editor.Model().SetText(text.substr(0, 1000));
    editor.Model().Motion.PlaceCursor(500, 0);
    editor.Model().Motion.KeepCursorVisible(true);
    for (auto _ : state)
        editor.Draw();
}
BENCHMARK(RedrawDescriptionView);

// Prints the figures as usual, then the cost of a keystroke in redraws.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            double perIteration = run.GetAdjustedRealTime();
            if (name == TypingName) {
                const auto keys = run.counters.find("keys");
                if (keys != run.counters.end() && keys->second.value > 0)
                    perIteration /= keys->second.value;
            }
            // With repetitions, a later run of the same name overwrites the earlier one.
            Times[name] = perIteration;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // The counts are tested first because operator[] would insert a zero. If a filter leaves
        // out either benchmark, no ratio is printed.
        if (Times.count(TypingName) != 0 && Times.count(RedrawName) != 0 && Times[RedrawName] > 0)
            std::printf("per keystroke %.1f ns, per redraw of the 46x5 view %.1f ns: %.2f redraws per key\n",
                        Times[TypingName], Times[RedrawName], Times[TypingName] / Times[RedrawName]);
    }

private:
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
