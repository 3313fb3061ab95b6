// Saving a list of 2000 lines in a directory that holds only the list and
// in one that also holds 100,000 files: the save must cost the same. Run
// after run, and with the program's record of directory names emptied
// before each save (the first save after the program starts). Prints the
// ratios.
#include "lists/ListWriter.h"
#include "platform/DirectoryCache.h"
#include "tests/lists/BenchmarkFloors.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

#include <map>
#include <memory>

namespace {

struct Area {
    karvo::test::TempDir Dir;
    filelist::LineStore Store;
    explicit Area(int files)
    {
        karvotest::CreateEmptyFiles(Dir.Path().string(), files,
                                    [](int i) { return karvotest::Numbered("file%06d.zip", i); });
        std::vector<filelist::LineStore::NewLine> lines;
        for (int i = 0; i < 1000; ++i) {
            lines.push_back({karvotest::Numbered("file%06d.zip", i) + " 05/03/94   1k [00] listed",
                             filelist::LineKind::FileEntry});
            lines.push_back({std::string(32, ' ') + "second line", filelist::LineKind::Continuation});
        }
        Store.InsertLinesAt(0, std::move(lines));
    }
};

const Area& AreaOf(int files)
{
    static std::map<int, std::unique_ptr<Area>> areas;
    auto& area = areas[files];
    if (!area)
        area = std::make_unique<Area>(files);
    return *area;
}

void Save(benchmark::State& state, bool fresh)
{
    const Area& area = AreaOf(static_cast<int>(state.range(0)));
    const std::string list = area.Dir / "FILES.BBS";
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            platform::SharedDirectoryCache().Clear();
            state.ResumeTiming();
        }
        if (!filelist::SaveList(area.Store, list).Written)
            state.SkipWithError("the list was not saved");
    }
}

void SaveAgain(benchmark::State& state) { Save(state, false); }
void SaveFirst(benchmark::State& state) { Save(state, true); }

BENCHMARK(SaveAgain)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFirst)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("save among 100,000 files / alone", "SaveAgain/100000", "SaveAgain/0");
    reporter.PrintRatio("first save among 100,000 files / alone", "SaveFirst/100000", "SaveFirst/0");
    benchmark::Shutdown();
    return 0;
}
