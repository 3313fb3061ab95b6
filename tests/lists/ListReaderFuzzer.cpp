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

// What every input shares, made once for the whole run: the temporary
// directory with the area's file directory in it (in memory where the host
// has a tmpfs, since every input is written and saved twice), current for
// the whole run so that the paths are short, and the two line stores (a
// load empties its store first).
struct Workspace {
    static std::filesystem::path Base()
    {
        std::error_code error;
        return std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)
                   ? std::filesystem::path("/dev/shm")
                   : std::filesystem::path();
    }
    karvo::test::TempDir Directory{"karvo-fuzz-", Base()};
    std::string Files = Directory.MakeDirectory("files");
    karvo::test::CurrentDirectoryScope InDirectory{Directory.Path()};
    std::string ListPath = "FILES.BBS";
    std::string FileDirectory = "files\\";
    filelist::LineStore Store;
    filelist::LineStore Again;
};

Workspace& Shared()
{
    static Workspace workspace;
    return workspace;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Workspace& work = Shared();
    const std::string& listPath = work.ListPath;
    const std::string& fileDirectory = work.FileDirectory;
    const std::string original(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(listPath, std::ios::binary | std::ios::trunc);
        out << original;
    }
    filelist::LineStore& store = work.Store;
    const filelist::LoadResult loaded = filelist::LoadList(store, listPath, fileDirectory);
    Check(loaded.Opened, "list not opened");
    if (!loaded.Usable()) {
        Check(store.Count() == 0, "refused list left lines in the store");
        return 0;
    }
    Check(filelist::SaveList(store, listPath).Written, "first save failed");
    const std::string first = ReadFile(listPath);
    Check(!karvotest::FirstLostLine(original, first), "save lost a line");
    filelist::LineStore& again = work.Again;
    Check(filelist::LoadList(again, listPath, fileDirectory).Usable(), "saved list does not load");
    Check(filelist::SaveList(again, listPath).Written, "second save failed");
    Check(ReadFile(listPath) == first, "second save differs from the first");
    return 0;
}
