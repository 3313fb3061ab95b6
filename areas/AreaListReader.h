#pragma once

#include "areas/AreaList.h"
#include "areas/FileArea.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace areas {

// FILECFG.PRO: records of 266 bytes, each holding the area name at 0, the
// list path at 80 and the file path at 160, every field 80 bytes and ended
// by a zero byte (a field without one ends at 80 bytes).
constexpr std::size_t AreaRecordSize = 266;

// The area of one record; nothing for an empty slot (no name) and for a
// record without a file path or list path, which would otherwise point the
// editor at the current or root directory.
std::optional<FileArea> ParseAreaRecord(std::span<const std::uint8_t> record);

constexpr int AreaListRead = 10;
constexpr int AreaListFallback = 11;

struct AreaListResult {
    int Code = AreaListFallback;  // AreaListRead: FILECFG.PRO was read; AreaListFallback: only the fallback area
    std::string Message;          // to show before anything else, when not empty
};

// Fills `areas` (emptied first) from FILECFG.PRO in the directory `pbValue`
// (the value of the environment variable PB, which the caller reads). A file
// without one whole record gets the fallback area and a message naming the
// file and its size; bytes after the last whole record are left out with a
// warning naming their count and offset, and a list without areas comes
// with a message too: no broken configuration passes for a good one.
AreaListResult ReadAreaList(AreaList& areas, std::string_view pbValue);

}  // namespace areas
