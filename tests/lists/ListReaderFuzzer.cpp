// Random bytes as a FILES.BBS: the reader must not crash, a save must keep
// every line it read, and a second load and save must write the same file.
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "tests/lists/ListCheck.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "list reader fuzzer: %s\n", what);
        std::abort();
    }
}

// A temporary directory for the whole run, removed when the program ends,
// with the area's file directory in it.
const std::filesystem::path& WorkDirectory()
{
    static const karvo::test::TempDir directory("karvo-fuzz-");
    static const std::string files = directory.MakeDirectory("files");
    return directory.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& work = WorkDirectory();
    const std::string listPath = (work / "FILES.BBS").string();
    const std::string fileDirectory = (work / "files").string() + "\\";
    const std::string original(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(listPath, std::ios::binary | std::ios::trunc);
        out << original;
    }
    filelist::LineStore store;
    const filelist::LoadResult loaded = filelist::LoadList(store, listPath, fileDirectory);
    Check(loaded.Opened, "list not opened");
    if (!loaded.Usable()) {
        Check(store.Count() == 0, "refused list left lines in the store");
        return 0;
    }
    Check(filelist::SaveList(store, listPath).Written, "first save failed");
    const std::string first = ReadFile(listPath);
    Check(!karvotest::FirstLostLine(original, first), "save lost a line");
    filelist::LineStore again;
    Check(filelist::LoadList(again, listPath, fileDirectory).Usable(), "saved list does not load");
    Check(filelist::SaveList(again, listPath).Written, "second save failed");
    Check(ReadFile(listPath) == first, "second save differs from the first");
    return 0;
}
