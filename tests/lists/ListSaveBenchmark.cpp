// Saving a list of 2000 lines in a directory that holds only the list and
// in one that also holds 100,000 files: the save must cost the same. Run
// after run, and as the first save after the list was opened (the
// program's record of directory names emptied before the list is read), and
// as a save that no read of the directory came before (a new list); beside
// the floor of a save, the same steps done with plain calls in the same
// directories (the file system's own cost of a large directory), run after
// run and after a plain read of the directory and the list (the floor of
// the first save after opening). Prints the ratios.
#include "lists/ListFormat.h"
#include "lists/ListReader.h"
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
    lists::LineStore Store;
    explicit Area(int files)
    {
        karvotest::CreateEmptyFiles(Dir.Path().string(), files,
                                    [](int i) { return karvotest::Numbered("file%06d.zip", i); });
        std::vector<lists::LineStore::NewLine> lines;
        for (int i = 0; i < 1000; ++i) {
            lines.push_back(
                {karvotest::Numbered("file%06d.zip", i) + " 05/03/94   1k [00] listed", lists::LineKind::FileEntry});
            lines.push_back({std::string(32, ' ') + "second line", lists::LineKind::Continuation});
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

enum class Before { Save, Open, Nothing };

void Save(benchmark::State& state, Before before)
{
    const Area& area = AreaOf(static_cast<int>(state.range(0)));
    const std::string list = area.Dir / "FILES.BBS";
    if (!lists::SaveList(area.Store, list).Written)
        state.SkipWithError("the list was not saved");
    lists::LineStore opened;
    for (auto _ : state) {
        if (before != Before::Save) {
            state.PauseTiming();
            platform::SharedDirectoryCache().Clear();
            if (before == Before::Open && !lists::LoadList(opened, list, area.Dir.FileDirectory()).Usable())
                state.SkipWithError("the list did not open");
            state.ResumeTiming();
        }
        if (!lists::SaveList(area.Store, list).Written)
            state.SkipWithError("the list was not saved");
    }
}

void PlainSave(benchmark::State& state, bool afterRead)
{
    const Area& area = AreaOf(static_cast<int>(state.range(0)));
    const std::string list = area.Dir / "FILES.BBS";
    if (!lists::SaveList(area.Store, list).Written)
        state.SkipWithError("the list was not saved");
    std::string text;
    for (std::size_t i = 0; i < area.Store.Count(); ++i)
        text += lists::WrittenLine(area.Store.Text(i), area.Store.Kind(i)) + "\r\n";
    for (auto _ : state) {
        if (afterRead) {
            // What opening a list reads, done plainly: the directory's
            // names and the list.
            state.PauseTiming();
            karvotest::PlainReaddir(area.Dir.Path().string());
            karvotest::PlainRead(list);
            state.ResumeTiming();
        }
        if (!karvotest::PlainSave(area.Dir.Path().string(), text))
            state.SkipWithError("the plain save failed");
    }
}

void PlainSaveAgain(benchmark::State& state)
{
    PlainSave(state, false);
}
void PlainSaveAfterRead(benchmark::State& state)
{
    PlainSave(state, true);
}
void SaveAgain(benchmark::State& state)
{
    Save(state, Before::Save);
}
void SaveAfterOpen(benchmark::State& state)
{
    Save(state, Before::Open);
}
void SaveUnread(benchmark::State& state)
{
    Save(state, Before::Nothing);
}

BENCHMARK(PlainSaveAgain)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSaveAfterRead)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAgain)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAfterOpen)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveUnread)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    karvotest::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("save among 100,000 files / alone", "SaveAgain/100000", "SaveAgain/0");
    reporter.PrintRatio("floor: plain save among 100,000 / alone", "PlainSaveAgain/100000", "PlainSaveAgain/0");
    reporter.PrintRatio("save / plain save, alone", "SaveAgain/0", "PlainSaveAgain/0");
    reporter.PrintRatio("save / plain save, among 100,000 files", "SaveAgain/100000", "PlainSaveAgain/100000");
    reporter.PrintRatio("first save after opening, among 100,000 / alone", "SaveAfterOpen/100000", "SaveAfterOpen/0");
    reporter.PrintRatio("floor: plain save after a plain read, 100,000 / alone", "PlainSaveAfterRead/100000",
                        "PlainSaveAfterRead/0");
    reporter.PrintRatio("first save after opening / its floor, among 100,000", "SaveAfterOpen/100000",
                        "PlainSaveAfterRead/100000");
    reporter.PrintRatio("save with no read before, among 100,000 / alone", "SaveUnread/100000", "SaveUnread/0");
    benchmark::Shutdown();
    return 0;
}
