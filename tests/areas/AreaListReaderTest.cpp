#include "areas/AreaListReader.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace areas {
namespace {

std::string Record(const std::string& name, const std::string& listPath, const std::string& filePath)
{
    std::string record(AreaRecordSize, '\0');
    std::memcpy(record.data(), name.data(), std::min<std::size_t>(name.size(), 80));
    std::memcpy(record.data() + 80, listPath.data(), std::min<std::size_t>(listPath.size(), 80));
    std::memcpy(record.data() + 160, filePath.data(), std::min<std::size_t>(filePath.size(), 80));
    record[250] = 'X';  // a field the editor does not read
    return record;
}

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    // The span borrows the string's bytes, so the string must outlive it; those in the case table
    // do.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(AreaRecord, FieldsEndAtTheirZeroOrAfterEightyBytes)
{
    // Eighty bytes leave no room for a zero, so parsing must stop at the field's width. The added
    // backslash makes this file path 81 long.
    const std::string full(80, 'N');
    const struct {
        std::string Record;
        std::optional<FileArea> Area;
    } cases[] = {
        {Record("Games", "C:\\LISTS\\GAMES.BBS", "C:\\FILES\\GAMES"),
         FileArea("Games", "C:\\FILES\\GAMES\\", "C:\\LISTS\\GAMES.BBS")},
        {Record("Games", "L", "C:\\FILES\\GAMES\\"), FileArea("Games", "C:\\FILES\\GAMES\\", "L")},
        {Record(full, full, full), FileArea(full, full + "\\", full)},
        {Record("", "L", "F"), std::nullopt},
        {Record("Name", "", "F"), std::nullopt},
        {Record("Name", "L", ""), std::nullopt},
        {Record("Name", "L", "F").substr(0, AreaRecordSize - 1), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Record.substr(0, 20));
        EXPECT_EQ(ParseAreaRecord(Bytes(c.Record)), c.Area);
    }
}

TEST(AreaListReader, ReadsUsedRecordsInFileOrder)
{
    karvo::test::TempDir pb;
    pb.Write("FILECFG.PRO", Record("One", "L1", "F1") + Record("", "", "") + Record("Two", "L2", "F2\\") +
                                Record("No files", "L", "") + Record("Three", "L3", "F3"));
    AreaList areas;
    areas.Add(FileArea("stale", "S", "S"));
    const AreaListResult result = ReadAreaList(areas, pb.Path().string());
    EXPECT_EQ(result.Code, AreaListRead);
    EXPECT_EQ(result.Message, "");
    ASSERT_EQ(areas.Count(), 3u);
    EXPECT_EQ(areas.At(0), FileArea("One", "F1\\", "L1"));
    EXPECT_EQ(areas.At(1), FileArea("Two", "F2\\", "L2"));
    EXPECT_EQ(areas.At(2), FileArea("Three", "F3\\", "L3"));
    EXPECT_EQ(areas.LastArea(), 0);
}

// The files of an area are named in the form its directory is written in.
TEST(FileArea, TheFileDirectoryEndsWithTheSeparatorOfItsForm)
{
    EXPECT_EQ(FileArea("A", "C:\\FILES\\UTILS", "L").FilePath, "C:\\FILES\\UTILS\\");
    EXPECT_EQ(FileArea("A", "F1", "L").FilePath, "F1\\");
    EXPECT_EQ(FileArea("A", "/srv/bbs/area/", "/srv/bbs/area/FILES.BBS").FilePath, "/srv/bbs/area/");
    EXPECT_EQ(FileArea("A", "/srv/bbs/area", "/srv/bbs/area/FILES.BBS").FilePath, "/srv/bbs/area/");
}

// A file too short for one record is reported by its path and size and is
// no area list at all; bytes after whole records are left out with a
// warning naming them; whole records without an area say so.
TEST(AreaListReader, ABrokenConfigurationIsNeverTakenForAGoodOne)
{
    const std::string one = Record("One", "L1", "F1");
    const FileArea area("One", "F1\\", "L1");
    const FileArea fallback("Unknown", ".\\", ".\\FILES.BBS");
    karvo::test::TempDir pb;
    const std::string path = pb.Path().string() + "/FILECFG.PRO";
    const struct {
        std::string Content;
        int Code;
        std::vector<FileArea> Areas;
        std::string Message;
    } cases[] = {
        {"",
         AreaListFallback,
         {fallback},
         path + " is only 0 bytes long; an area record is 266. File|Open can't be used."},
        {"x",
         AreaListFallback,
         {fallback},
         path + " is only 1 byte long; an area record is 266. File|Open can't be used."},
        {one.substr(0, 265),
         AreaListFallback,
         {fallback},
         path + " is only 265 bytes long; an area record is 266. File|Open can't be used."},
        {one, AreaListRead, {area}, ""},
        {one + "x",
         AreaListRead,
         {area},
         path + " ends in 1 stray byte at offset 266 (no whole area record); it is left out."},
        {one + one + one.substr(0, 200),
         AreaListRead,
         {area, area},
         path + " ends in 200 stray bytes at offset 532 (no whole area record); they are left out."},
        {std::string(266, '\0'), AreaListRead, {}, path + " holds no file area (1 record, an empty slot)."},
        {Record("", "L", "F") + Record("No list", "", "F") + "xy",
         AreaListRead,
         {},
         path + " ends in 2 stray bytes at offset 532 (no whole area record); they are left out. It holds no file "
                "area (2 records, all empty slots)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content.size());
        pb.Write("FILECFG.PRO", c.Content);
        AreaList areas;
        const AreaListResult result = ReadAreaList(areas, pb.Path().string() + "/");
        EXPECT_EQ(result.Code, c.Code);
        EXPECT_EQ(result.Message, c.Message);
        ASSERT_EQ(areas.Count(), c.Areas.size());
        for (std::size_t i = 0; i < c.Areas.size(); ++i)
            EXPECT_EQ(areas.At(i), c.Areas[i]);
    }
    // The name is found in any case, and PB may end with a separator.
    std::filesystem::remove(pb.Path() / "FILECFG.PRO");
    pb.Write("filecfg.pro", one);
    AreaList found;
    EXPECT_EQ(ReadAreaList(found, pb.Path().string() + "\\").Code, AreaListRead);
    EXPECT_EQ(found.Count(), 1u);
    std::filesystem::remove(pb.Path() / "filecfg.pro");

    // PB given as a DOS path: the message names the file in that form.
    const karvo::test::ScopedEnv drive("KARVO_DRIVE_P", pb.Path().string());
    pb.Write("FILECFG.PRO", "");
    AreaList areas;
    EXPECT_EQ(ReadAreaList(areas, "P:\\").Message,
              "P:\\FILECFG.PRO is only 0 bytes long; an area record is 266. File|Open can't be used.");
}

TEST(AreaListReader, FallsBackToTheCurrentDirectory)
{
    karvo::test::TempDir pb;
    const FileArea fallback("Unknown", ".\\", ".\\FILES.BBS");
    const struct {
        std::string Pb;
        std::string Message;
    } cases[] = {
        {"",
         "PB is not set, in the environment or in karvo.conf: it names the directory of FILECFG.PRO. File|Open can't "
         "be used."},
        {pb.Path().string(),
         pb.Path().string() +
             "/FILECFG.PRO cannot be found or opened: No such file or directory. File|Open can't be used."},
        {"Q:\\BBS",
         "Q:\\BBS\\FILECFG.PRO cannot be found or opened: Invalid drive Q: (KARVO_DRIVE_Q is not set). File|Open "
         "can't be used."},
        // A read that fails half-way: the areas read before it are not shown.
        {(pb.Path() / "broken").string(),
         (pb.Path() / "broken").string() + "/FILECFG.PRO could not be read whole: Input/output error. File|Open can't "
                                           "be used."},
    };
    pb.MakeDirectory("broken");
    std::filesystem::create_symlink("/proc/self/mem", pb.Path() / "broken" / "FILECFG.PRO");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pb);
        AreaList areas;
        const AreaListResult result = ReadAreaList(areas, c.Pb);
        EXPECT_EQ(result.Code, AreaListFallback);
        EXPECT_EQ(result.Message, c.Message);
        ASSERT_EQ(areas.Count(), 1u);
        EXPECT_EQ(areas.At(0), fallback);
    }

    // The list is named as the current directory holds it.
    karvo::test::TempDir here;
    here.Write("files.bbs", "");
    const karvo::test::CurrentDirectoryScope inside(here.Path());
    AreaList areas;
    ReadAreaList(areas, "");
    ASSERT_EQ(areas.Count(), 1u);
    EXPECT_EQ(areas.At(0).ListPath, ".\\files.bbs");
}

}  // namespace
}  // namespace areas
