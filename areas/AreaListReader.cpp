#include "areas/AreaListReader.h"

#include "platform/ByteFile.h"
#include "platform/ExtendedError.h"
#include "platform/HostPathResolver.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace areas {

namespace {

constexpr std::size_t FieldSize = 80;
constexpr std::string_view ListFileName = "FILES.BBS";
constexpr std::size_t NameOffset = 0;
constexpr std::size_t ListPathOffset = 80;
constexpr std::size_t FilePathOffset = 160;

std::string FieldAt(std::span<const std::uint8_t> record, std::size_t offset)
{
    // The caller must have checked the record's size: the last field ends at 160 + 80 = 240,
    // within the 266 bytes.
    const auto field = record.subspan(offset, FieldSize);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// The list of the current directory, named as the disk holds it
// (".\\FILES.BBS", or ".\\files.bbs" where that is its name there).
std::string CurrentDirectoryList()
{
    const platform::ResolvedPath found = platform::ResolveHostPath(std::string(ListFileName));
    return ".\\" + (found.Exists ? platform::HostNameOf(found.Path) : std::string(ListFileName));
}

AreaListResult Fallback(AreaList& areas, std::string message)
{
    areas.Add(FileArea("Unknown", ".", CurrentDirectoryList()));
    return {AreaListFallback, std::move(message)};
}

// The file's path as messages show it: in the form PB was given in, a DOS
// path with "\", a host path with "/".
std::string ShownPath(std::string_view pbValue)
{
    const bool dosForm = pbValue.find('\\') != std::string_view::npos ||
                         (pbValue.size() >= 2 && pbValue[1] == ':' && pbValue.find('/') == std::string_view::npos);
    const char separator = dosForm ? '\\' : '/';
    std::string directory(pbValue);
    while (directory.size() > 1 && (directory.back() == '\\' || directory.back() == '/'))
        directory.pop_back();
    return directory + separator + "FILECFG.PRO";
}

std::string Bytes(std::uint64_t count)
{
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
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
    // The record holds the list path before the file path; the constructor takes them the other
    // way round.
    return FileArea(std::move(name), std::move(filePath), std::move(listPath));
}

AreaListResult ReadAreaList(AreaList& areas, std::string_view pbValue)
{
    areas.Clear();
    if (pbValue.empty())
        return Fallback(areas,
                        "PB is not set, in the environment or in karvo.conf: it names the directory of FILECFG.PRO. "
                        "File|Open can't be used.");
    std::optional<platform::ByteFile> file =
        platform::ByteFile::Open(std::string(pbValue) + "\\FILECFG.PRO", platform::ByteFile::Mode::Read);
    if (!file)
        return Fallback(areas, ShownPath(pbValue) + " cannot be found or opened: " +
                                   std::string(platform::LastErrorText()) + ". File|Open can't be used.");
    std::vector<std::uint8_t> record(AreaRecordSize);
    std::uint64_t records = 0;
    std::size_t stray = 0;
    while (true) {
        const std::size_t got = file->Read(record.data(), record.size());
        if (got < record.size()) {
            stray = got;
            break;
        }
        ++records;
        // An area is known by its record's position, empty records counted,
        // as the BBS numbers its areas.
        if (auto area = ParseAreaRecord(record))
            areas.Add(std::move(*area), static_cast<std::size_t>(records));
    }
    // A read that failed half-way must not pass for a short list of areas.
    if (file->Failed()) {
        const std::string reason = platform::LastErrorText();
        areas.Clear();
        return Fallback(areas,
                        ShownPath(pbValue) + " could not be read whole: " + reason + ". File|Open can't be used.");
    }
    const std::string shown = ShownPath(pbValue);
    // A file too short for one record is no configuration at all, never
    // one without areas. The messages are short enough for a warning box.
    if (records == 0)
        return Fallback(areas, shown + " is only " + Bytes(stray) + " long; an area record is " +
                                   std::to_string(AreaRecordSize) + ". File|Open can't be used.");
    std::string message;
    if (stray > 0)
        message = shown + " ends in " + std::to_string(stray) + (stray == 1 ? " stray byte" : " stray bytes") +
                  " at offset " + std::to_string(records * AreaRecordSize) + " (no whole area record); " +
                  (stray == 1 ? "it is" : "they are") + " left out.";
    if (areas.IsEmpty())
        message += (message.empty() ? shown : std::string(" It")) + " holds no file area (" +
                   (records == 1 ? std::string("1 record, an empty slot).")
                                 : std::to_string(records) + " records, all empty slots).");
    return {AreaListRead, message};
}

}  // namespace areas
