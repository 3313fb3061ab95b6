// Loading a list of 2000 lines whose 1000 entries name files that exist:
// names in the list's case as on disk, and upper case in the list with lower
// case on disk (a BBS moved from DOS to Linux). Prints both and their ratio.
#include "lists/ListReader.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

#include <cctype>

namespace {

constexpr int Entries = 1000;

std::string FileName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "file%04d.zip", i);
    return name;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct Area {
    karvo::test::TempDir Dir;
    Area()
    {
        std::string sameCase, upperCase;
        for (int i = 0; i < Entries; ++i) {
            Dir.Write("files/" + FileName(i), std::string(static_cast<std::size_t>(i), 'x'));
            // 1000 entries, 999 continuations and the closing empty line.
            const std::string second = i + 1 < Entries ? "+ and its second line\r\n" : "\r\n";
            sameCase += FileName(i) + " [00] A description of the file\r\n" + second;
            upperCase += Upper(FileName(i)) + " [00] A description of the file\r\n" + second;
        }
        Dir.Write("SAME.BBS", sameCase);
        Dir.Write("UPPER.BBS", upperCase);
    }
};

const Area& TheArea()
{
    static const Area area;
    return area;
}

void LoadOneList(benchmark::State& state, const char* listName)
{
    const Area& area = TheArea();
    const std::string listPath = area.Dir / listName;
    const std::string fileDirectory = (area.Dir / "files") + "\\";
    for (auto _ : state) {
        filelist::LineStore store;
        const filelist::LoadResult result = filelist::LoadList(store, listPath, fileDirectory);
        benchmark::DoNotOptimize(result);
        if (store.Count() != filelist::LineStore::MaxLines || store.Text(0).find("<MISSING>") != std::string::npos)
            state.SkipWithError("the list did not load as expected");
    }
}

void LoadSameCase(benchmark::State& state) { LoadOneList(state, "SAME.BBS"); }
void LoadDifferentCase(benchmark::State& state) { LoadOneList(state, "UPPER.BBS"); }

BENCHMARK(LoadSameCase)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDifferentCase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("case differing / case matching", "LoadDifferentCase", "LoadSameCase");
    benchmark::Shutdown();
    return 0;
}
