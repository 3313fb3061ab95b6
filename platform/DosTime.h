#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// A date and time as DOS packs it: years 1980..2107, seconds in steps of two.
struct DosDateTime {
    int Year = 1980, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    bool operator==(const DosDateTime&) const = default;
};

// Date in the high 16 bits (year-1980:7, month:4, day:5), time in the low 16
// bits (hour:5, minute:6, second/2:5). Years outside 1980..2107 are clamped to
// that range; other fields are cut to their width so that one never spills
// into its neighbour.
std::uint32_t PackDosTime(const DosDateTime& dateTime);
DosDateTime UnpackDosTime(std::uint32_t packed);
// `t` in local time, packed; years before 1980 show as 1980.
std::uint32_t PackedTimeOf(std::time_t t);

}  // namespace platform
