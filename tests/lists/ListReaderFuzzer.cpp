// Random bytes as a FILES.BBS: the reader must not crash, a save must keep
// every line it read, and a second load and save must write the same file.
#include "lists/ListReader.h"
#include "lists/ListWriter.h"
#include "tests/lists/ListCheck.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "list reader fuzzer: %s\n", what);
        std::abort();
    }
}

// Plain stdio: the fuzzer reads and writes a file several times per input.
void ReadFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    Check(file != nullptr, "cannot read the list back");
    char buffer[8192];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
          "cannot write the input");
}

// What every input shares, made once for the whole run: the temporary
// directory with the area's file directory in it (in memory where the host
// has a tmpfs, since every input is written and saved twice), current for
// the whole run so that the paths are short, the two line stores (a load
// empties its store first) and the buffers of the saved files.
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
    std::string FirstSave;
    std::string SecondSave;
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
    WriteFile(listPath, data, size);
    filelist::LineStore& store = work.Store;
    const filelist::LoadResult loaded = filelist::LoadList(store, listPath, fileDirectory);
    Check(loaded.Opened, "list not opened");
    if (!loaded.Usable()) {
        Check(store.Count() == 0, "refused list left lines in the store");
        return 0;
    }
    Check(filelist::SaveList(store, listPath).Written, "first save failed");
    std::string& first = work.FirstSave;
    ReadFile(listPath, first);
    const std::string original(reinterpret_cast<const char*>(data), size);
    Check(!karvotest::FirstLostLine(original, first), "save lost a line");
    filelist::LineStore& again = work.Again;
    Check(filelist::LoadList(again, listPath, fileDirectory).Usable(), "saved list does not load");
    Check(filelist::SaveList(again, listPath).Written, "second save failed");
    ReadFile(listPath, work.SecondSave);
    Check(work.SecondSave == first, "second save differs from the first");
    return 0;
}
