#include <benchmark/benchmark.h>

#include <string>

#include "tests/widgets/EditorTestText.h"
#include "ui/Keys.h"
#include "widgets/EditorBuffer.h"

namespace {

// Typing a full 1000-byte description (a line break every 44 characters)
// into the dialog's editor, then walking back to the start line by line.
void TypeThenWalkBack(benchmark::State& state)
{
    std::int64_t keys = 0;
    for (auto _ : state) {
        keys = 0;
        widgets::EditorBuffer editor = widgets::test::MakeDescriptionEditor();
        int column = 0;
        while (editor.GetTextLength() < 1000) {
            if (column == 44) {
                editor.HandleKey(widgets::test::Key(ui::kbEnter));
                column = 0;
            } else {
                editor.HandleKey(widgets::test::CharKey(static_cast<char>('a' + column % 26)));
                ++column;
            }
            ++keys;
        }
        while (editor.GetCursor() > 0) {
            editor.HandleKey(widgets::test::Key(ui::kbUp));
            ++keys;
        }
        benchmark::DoNotOptimize(editor.GetCursor());
    }
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(keys),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(TypeThenWalkBack);

}  // namespace

BENCHMARK_MAIN();
