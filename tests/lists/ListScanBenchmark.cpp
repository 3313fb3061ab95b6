// Find new files and Mark non-existing over directories of 2,000, 20,000
// and 100,000 files, beside one plain readdir of the same directory (no
// stat: the cost no list operation can avoid). The list names every file
// but ten, which Find new really appends on every run, and five files that
// are gone, which Mark non-existing marks. Prints the ratios.
#include "lists/ListScan.h"
#include "tests/lists/BenchmarkFloors.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

#include <map>
#include <memory>

namespace {

constexpr int NewFiles = 10;
constexpr int GoneFiles = 5;

std::string FileName(int i)
{
    return karvotest::Numbered("FILE%06d.ZIP", i);
}

struct Area {
    karvo::test::TempDir Dir;
    lists::LineStore Store;
    explicit Area(int files)
    {
        karvotest::CreateEmptyFiles(Dir.Path().string(), files, FileName);
        std::vector<lists::LineStore::NewLine> lines;
        // Every file listed but the last ten, each entry with a continuation.
        for (int i = 0; i < files - NewFiles; ++i) {
            lines.push_back({FileName(i) + "  05/03/94   1k [00] listed", lists::LineKind::FileEntry});
            lines.push_back({std::string(32, ' ') + "second line", lists::LineKind::Continuation});
        }
        for (int i = 0; i < GoneFiles; ++i)
            lines.push_back({"GONE" + std::to_string(i) + ".ZIP     <MISSING>  [00] gone", lists::LineKind::FileEntry});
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

void PlainReaddir(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    const Area& area = AreaOf(files);
    for (auto _ : state)
        if (karvotest::PlainReaddir(area.Dir.Path().string()) != files)
            state.SkipWithError("the readdir did not see every file");
}

void FindNew(benchmark::State& state)
{
    const Area& area = AreaOf(static_cast<int>(state.range(0)));
    // The copy is made and dropped outside the timing: only the scan counts.
    lists::LineStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store = area.Store;
        state.ResumeTiming();
        const lists::FindNewResult result = lists::FindNewFiles(store, area.Dir.FileDirectory());
        if (result.Added != NewFiles || store.Count() != area.Store.Count() + NewFiles)
            state.SkipWithError("Find new files did not append the new files");
    }
}

void MarkMissing(benchmark::State& state)
{
    const Area& area = AreaOf(static_cast<int>(state.range(0)));
    lists::LineStore store;
    for (auto _ : state) {
        state.PauseTiming();
        store = area.Store;
        state.ResumeTiming();
        if (lists::MarkMissing(store, area.Dir.FileDirectory()) != GoneFiles)
            state.SkipWithError("Mark non-existing did not mark the gone files alone");
    }
}

BENCHMARK(PlainReaddir)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindNew)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkMissing)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Every directory is made before anything is measured, so that a floor
    // and the operations it is compared with run in the same state of the
    // file system (not the floor alone just after its files were made).
    for (const int files : {2000, 20000, 100000})
        AreaOf(files);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* files : {"2000", "20000", "100000"}) {
        const std::string arg = std::string("/") + files;
        reporter.PrintRatio(std::string("Find new / readdir, ") + files + " files", "FindNew" + arg,
                            "PlainReaddir" + arg);
        reporter.PrintRatio(std::string("Mark non-existing / readdir, ") + files + " files", "MarkMissing" + arg,
                            "PlainReaddir" + arg);
    }
    benchmark::Shutdown();
    return 0;
}
