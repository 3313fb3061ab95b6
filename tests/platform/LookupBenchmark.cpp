// Looks up 1000 names of one directory, once as written on disk and once in
// another case (a list moved from DOS says FOO.ZIP, the disk has foo.zip),
// and prints how much dearer the case-mismatched lookups are.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/DosPath.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Sets both the number of files created and the number of items counted for each iteration, so the
// rates stay per name.
constexpr int NameCount = 1000;

// Creates the files and two lists of their paths. Entry i of both lists names the same file: for
// 7, file0007.zip on disk and FILE0007.ZIP in Upper. Only the file name is put in capitals, so the
// directory part matches exactly in both.
struct Fixture {
    karvo::test::TempDir Dir;
    std::vector<std::string> OnDisk;
    std::vector<std::string> Upper;
    Fixture()
    {
        for (int i = 0; i < NameCount; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "file%04d.zip", i);
            Dir.Write(name, "x");
            OnDisk.push_back(Dir.Path().string() + "\\" + name);
            Upper.push_back(Dir.Path().string() + "\\" + platform::UpperCaseAscii(name));
        }
    }
};

// Built on first use and then shared by the benchmarks. The call is an argument of Search or
// Exists, so the files are written before the timed loop starts.
Fixture& Names()
{
    static Fixture fixture;
    return fixture;
}

// One iteration looks up the whole list with a single reused search object.
void Search(benchmark::State& state, const std::vector<std::string>& paths)
{
    platform::FileSearch search;
    for (auto _ : state) {
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(search.First(path, platform::attr::Archive));
    }
    // Counts names rather than passes over the list.
    state.SetItemsProcessed(state.iterations() * NameCount);
}

void SearchMatchedCase(benchmark::State& state)
{
    Search(state, Names().OnDisk);
}
void SearchMismatchedCase(benchmark::State& state)
{
    Search(state, Names().Upper);
}

void Exists(benchmark::State& state, const std::vector<std::string>& paths)
{
    for (auto _ : state) {
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(platform::FileExistsPlain(path));
    }
    state.SetItemsProcessed(state.iterations() * NameCount);
}

void ExistsMatchedCase(benchmark::State& state)
{
    Exists(state, Names().OnDisk);
}
void ExistsMismatchedCase(benchmark::State& state)
{
    Exists(state, Names().Upper);
}

BENCHMARK(SearchMatchedCase);
BENCHMARK(SearchMismatchedCase);
BENCHMARK(ExistsMatchedCase);
BENCHMARK(ExistsMismatchedCase);

// Prints the usual console report and remembers the time of each run by name, so that ratios can
// be worked out after all benchmarks have finished.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // A later run with the same name replaces the earlier time.
        for (const Run& run : runs)
            PerIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio(const char* what, const std::string& matched, const std::string& mismatched) const
    {
        const auto m = PerIteration.find(matched);
        const auto x = PerIteration.find(mismatched);
        // Prints nothing if either benchmark did not run, for instance because of a filter, and
        // avoids dividing by zero. Times of 2.0 matched and 3.0 mismatched print 1.50.
        if (m != PerIteration.end() && x != PerIteration.end() && m->second > 0)
            std::printf("%s: mismatched / matched case = %.2f\n", what, x->second / m->second);
    }

private:
    std::map<std::string, double> PerIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("FileSearch::First", "SearchMatchedCase", "SearchMismatchedCase");
    reporter.PrintRatio("FileExistsPlain", "ExistsMatchedCase", "ExistsMismatchedCase");
    benchmark::Shutdown();
    return 0;
}
