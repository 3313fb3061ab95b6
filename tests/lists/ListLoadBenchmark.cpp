// Opening a list of 2000 lines whose 1000 entries name files in a directory
// of 100,000 files, beside the floor of that job: one read of the list
// file, one readdir of the directory and one stat per listed file. Names in
// the list's case as on disk, and upper case in the list with lower case on
// disk (a BBS moved from DOS to Linux). Prints the ratios.
#include "lists/ListReader.h"
#include "tests/lists/BenchmarkFloors.h"
#include "tests/lists/BenchmarkRatios.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

#include <cctype>

namespace {

constexpr int Entries = 1000;
constexpr int DirectoryFiles = 100000;
constexpr int Spacing = DirectoryFiles / Entries;

std::string FileName(int i)
{
    return karvotest::Numbered("file%06d.zip", i);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct Area {
    karvo::test::TempDir Dir;
    std::string Files;
    Area() : Files(Dir.MakeDirectory("files"))
    {
        karvotest::CreateEmptyFiles(Files, DirectoryFiles, FileName);
        std::string sameCase, upperCase;
        for (int e = 0; e < Entries; ++e) {
            const std::string name = FileName(e * Spacing);
            // 1000 entries, 999 continuations and the closing empty line.
            const std::string second = e + 1 < Entries ? "+ and its second line\r\n" : "\r\n";
            sameCase += name + " [00] A description of the file\r\n" + second;
            upperCase += Upper(name) + " [00] A description of the file\r\n" + second;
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

void Floor(benchmark::State& state)
{
    const Area& area = TheArea();
    for (auto _ : state) {
        benchmark::DoNotOptimize(karvotest::PlainRead(area.Dir / "SAME.BBS"));
        if (karvotest::PlainReaddir(area.Files) != DirectoryFiles)
            state.SkipWithError("the readdir did not see every file");
        struct stat info = {};
        for (int e = 0; e < Entries; ++e)
            if (::stat((area.Files + "/" + FileName(e * Spacing)).c_str(), &info) != 0)
                state.SkipWithError("a listed file is missing");
    }
}

void LoadOneList(benchmark::State& state, const char* listName)
{
    const Area& area = TheArea();
    const std::string listPath = area.Dir / listName;
    const std::string fileDirectory = area.Files + "\\";
    for (auto _ : state) {
        lists::LineStore store;
        const lists::LoadResult result = lists::LoadList(store, listPath, fileDirectory);
        benchmark::DoNotOptimize(result);
        if (store.Count() != 2 * Entries || store.Text(0).find("<MISSING>") != std::string::npos)
            state.SkipWithError("the list did not load as expected");
    }
}

void LoadSameCase(benchmark::State& state)
{
    LoadOneList(state, "SAME.BBS");
}
void LoadDifferentCase(benchmark::State& state)
{
    LoadOneList(state, "UPPER.BBS");
}

BENCHMARK(Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSameCase)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDifferentCase)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("load / (read + readdir + stat per entry)", "LoadSameCase", "Floor");
    reporter.PrintRatio("same, names in another case than on disk", "LoadDifferentCase", "Floor");
    benchmark::Shutdown();
    return 0;
}
