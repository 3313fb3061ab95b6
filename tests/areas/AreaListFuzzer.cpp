// Random bytes as a FILECFG.PRO: the reader must not crash and must give
// only areas with a name, a list path and a file path ending in a backslash.
#include "areas/AreaListReader.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "area list fuzzer: %s\n", what);
        std::abort();
    }
}

// A temporary directory for the whole run, removed when the program ends.
const std::filesystem::path& PbDirectory()
{
    static const karvo::test::TempDir directory("karvo-fuzz-");
    return directory.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(PbDirectory() / "FILECFG.PRO", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    areas::AreaList list;
    const areas::AreaListResult result = areas::ReadAreaList(list, PbDirectory().string());
    // Less than one whole record is a broken file, with only the fallback area.
    if (size < areas::AreaRecordSize) {
        Check(result.Code == areas::AreaListFallback && list.Count() == 1 && !result.Message.empty(),
              "a file without a whole record taken for a configuration");
        return 0;
    }
    Check(result.Code == areas::AreaListRead, "existing FILECFG.PRO not read");
    Check(list.Count() <= size / areas::AreaRecordSize, "more areas than records");
    Check(result.Message.empty() == (size % areas::AreaRecordSize == 0 && !list.IsEmpty()),
          "stray bytes or an empty area list not reported");
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const areas::FileArea& area = list.At(i);
        Check(!area.Name.empty() && area.Name.size() <= 80, "bad name");
        Check(!area.ListPath.empty() && area.ListPath.size() <= 80, "bad list path");
        Check(!area.FilePath.empty() && area.FilePath.size() <= 81 &&
                  (area.FilePath.back() == '\\' || area.FilePath.back() == '/'),
              "bad file path");
    }
    return 0;
}
