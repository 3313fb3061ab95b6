// Find new files and Mark non-existing on a directory of 2000 files against
// a list of 2000 lines that names half of them, beside one plain scan of the
// directory (the cost no list operation can avoid). Prints the ratios. The
// list fills the store, so Find new files matches every file and then finds
// no room for the 1000 unlisted ones.
#include "lists/ListScan.h"
#include "platform/FileSearch.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int Files = 2000;

std::string FileName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "FILE%04d.ZIP", i);
    return name;
}

struct Area {
    karvo::test::TempDir Dir;
    filelist::LineStore Store;
    std::string FileDirectory;
    Area() : FileDirectory(Dir.FileDirectory())
    {
        for (int i = 0; i < Files; ++i)
            Dir.Write(FileName(i), "x");
        // Every other file is listed, each entry followed by a continuation.
        for (int i = 0; i < Files; i += 2) {
            Store.AppendLine(FileName(i) + "  05/03/94   1k [00] listed", filelist::LineKind::FileEntry);
            Store.AppendLine(std::string(32, ' ') + "second line", filelist::LineKind::Continuation);
        }
    }
};

const Area& TheArea()
{
    static const Area area;
    return area;
}

void PlainScan(benchmark::State& state)
{
    const Area& area = TheArea();
    for (auto _ : state) {
        platform::FileSearch search;
        int found = 0;
        for (bool more = search.First(area.FileDirectory + "*.*", platform::attr::Archive); more; more = search.Next())
            ++found;
        if (found != Files)
            state.SkipWithError("the scan did not see every file");
    }
}

void FindNew(benchmark::State& state)
{
    const Area& area = TheArea();
    for (auto _ : state) {
        state.PauseTiming();
        filelist::LineStore store = area.Store;
        state.ResumeTiming();
        const filelist::FindNewResult result = filelist::FindNewFiles(store, area.FileDirectory);
        if (result.Added + result.NoRoom != Files / 2)
            state.SkipWithError("Find new files added the wrong number");
    }
}

void MarkMissing(benchmark::State& state)
{
    const Area& area = TheArea();
    for (auto _ : state) {
        state.PauseTiming();
        filelist::LineStore store = area.Store;
        state.ResumeTiming();
        if (filelist::MarkMissing(store, area.FileDirectory) != 0)
            state.SkipWithError("Mark non-existing marked a listed file");
    }
}

BENCHMARK(PlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(FindNew)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkMissing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("Find new files / plain scan", "FindNew", "PlainScan");
    reporter.PrintRatio("Mark non-existing / plain scan", "MarkMissing", "PlainScan");
    benchmark::Shutdown();
    return 0;
}
