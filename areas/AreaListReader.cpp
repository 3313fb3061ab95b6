#include "areas/AreaListReader.h"

#include "platform/ExtendedError.h"
#include "platform/RecordFile.h"

#include <algorithm>
#include <vector>

namespace areas {

namespace {

constexpr std::size_t FieldSize = 80;
constexpr std::size_t NameOffset = 0;
constexpr std::size_t ListPathOffset = 80;
constexpr std::size_t FilePathOffset = 160;

std::string FieldAt(std::span<const std::uint8_t> record, std::size_t offset)
{
    const auto field = record.subspan(offset, FieldSize);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

AreaListResult Fallback(AreaList& areas, std::string message)
{
    areas.Add(FileArea("Unknown", ".", ".\\files.bbs"));
    return {AreaListFallback, std::move(message)};
}

}  // namespace

std::optional<FileArea> ParseAreaRecord(std::span<const std::uint8_t> record)
{
    if (record.size() < AreaRecordSize)
        return std::nullopt;
    std::string name = FieldAt(record, NameOffset);
    std::string listPath = FieldAt(record, ListPathOffset);
    std::string filePath = FieldAt(record, FilePathOffset);
    if (name.empty() || listPath.empty() || filePath.empty())
        return std::nullopt;
    return FileArea(std::move(name), std::move(filePath), std::move(listPath));
}

AreaListResult ReadAreaList(AreaList& areas, std::string_view pbValue)
{
    areas.Clear();
    if (pbValue.empty())
        return Fallback(areas, "Environment-variable PB not found. File|Open can't be used.");
    platform::RecordFile file(AreaRecordSize);
    if (!file.Open(std::string(pbValue) + "\\FILECFG.PRO"))
        return Fallback(areas, "FILECFG.PRO cannot be found or opened (" + std::string(platform::LastErrorText()) +
                                   "). File|Open can't be used.");
    std::vector<std::uint8_t> record;
    for (std::size_t number = 1; file.ReadRecord(record); ++number) {
        if (auto area = ParseAreaRecord(record))
            areas.Add(std::move(*area), number);
    }
    // A read that failed half-way must not pass for a short list of areas.
    if (file.Failed()) {
        const std::string reason = platform::LastErrorText();
        areas.Clear();
        return Fallback(areas, "FILECFG.PRO could not be read whole (" + reason + "). File|Open can't be used.");
    }
    return {AreaListRead, {}};
}

}  // namespace areas
