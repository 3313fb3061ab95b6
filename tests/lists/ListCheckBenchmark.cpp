// The nightly check of one list against its directory (CheckList, in one
// CheckScratch as the check of many areas keeps it), beside its floor: one
// read of the list file and one readdir of the directory, no stat. One
// area of 1,000, 10,000 and 100,000 files whose list names every file but
// ten, each entry with a second line, and five files that are gone; and 50
// such areas of 2,000 files checked one after the other. The program's
// start is left out (tests/perf/check-beside-floor.sh measures the whole
// run). Prints the ratios.
#include "lists/ListCheck.h"
#include "tests/lists/BenchmarkFloors.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

#include <map>
#include <memory>

namespace {

constexpr int NewFiles = 10;

std::string FileName(int i)
{
    return karvotest::Numbered("F%07d.ZIP", i);
}

// Areas of `files` files each, in one temporary directory.
struct Areas {
    karvo::test::TempDir Dir;
    std::vector<std::string> Directories;
    Areas(int count, int files)
    {
        for (int a = 0; a < count; ++a) {
            const std::string name = karvotest::Numbered("a%d", a);
            const std::string directory = Dir.MakeDirectory(name);
            karvotest::CreateEmptyFiles(directory, files, FileName);
            std::string list;
            for (int i = 0; i < files - NewFiles; ++i)
                list +=
                    FileName(i) + " [00] A description of file " + std::to_string(i) + "\r\n+ and its second line\r\n";
            for (int i = 0; i < 5; ++i)
                list += "GONE" + std::to_string(i) + ".ZIP [00] a file that is gone\r\n";
            Dir.Write(name + "/FILES.BBS", list);
            Directories.push_back(directory);
        }
    }
};

const Areas& AreasOf(int count, int files)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Areas>> made;
    auto& areas = made[{count, files}];
    if (!areas)
        areas = std::make_unique<Areas>(count, files);
    return *areas;
}

void Floor(benchmark::State& state)
{
    const Areas& areas = AreasOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (const std::string& directory : areas.Directories) {
            benchmark::DoNotOptimize(karvotest::PlainRead(directory + "/FILES.BBS"));
            benchmark::DoNotOptimize(karvotest::PlainReaddir(directory));
        }
    }
}

void Check(benchmark::State& state)
{
    const Areas& areas = AreasOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        lists::CheckScratch scratch;
        for (const std::string& directory : areas.Directories) {
            const lists::ListCheckResult result = lists::CheckList(directory + "/FILES.BBS", directory + "/", scratch);
            if (result.New.size() != NewFiles || result.Missing.size() != 5)
                state.SkipWithError("the check did not report the new and the gone files");
        }
    }
}

void Cases(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({1, 1000})->Args({1, 10000})->Args({1, 100000})->Args({50, 2000})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Floor)->Apply(Cases);
BENCHMARK(Check)->Apply(Cases);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Every area is made before anything is measured (see the scan benchmark).
    for (const auto& [count, files] : {std::pair{1, 1000}, {1, 10000}, {1, 100000}, {50, 2000}})
        AreasOf(count, files);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* args : {"1/1000", "1/10000", "1/100000", "50/2000"}) {
        const std::string arg = std::string("/") + args;
        reporter.PrintRatio(std::string("check / (read + readdir), areas/files ") + args, "Check" + arg, "Floor" + arg);
    }
    benchmark::Shutdown();
    return 0;
}
