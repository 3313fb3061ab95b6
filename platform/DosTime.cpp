#include "platform/DosTime.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int FirstYear = 1980;
constexpr int LastYear = FirstYear + 127;

std::uint32_t Field(int value, int bits)
{
    return static_cast<std::uint32_t>(value) & ((1u << bits) - 1u);
}

}  // namespace

std::uint32_t PackDosTime(const DosDateTime& dateTime)
{
    const int year = std::clamp(dateTime.Year, FirstYear, LastYear) - FirstYear;
    const std::uint32_t date = (Field(year, 7) << 9) | (Field(dateTime.Month, 4) << 5) | Field(dateTime.Day, 5);
    const std::uint32_t time =
        (Field(dateTime.Hour, 5) << 11) | (Field(dateTime.Minute, 6) << 5) | Field(dateTime.Second / 2, 5);
    return (date << 16) | time;
}

DosDateTime UnpackDosTime(std::uint32_t packed)
{
    const std::uint32_t date = packed >> 16;
    const std::uint32_t time = packed & 0xFFFFu;
    DosDateTime result;
    result.Year = FirstYear + static_cast<int>(date >> 9);
    result.Month = static_cast<int>((date >> 5) & 0x0Fu);
    result.Day = static_cast<int>(date & 0x1Fu);
    result.Hour = static_cast<int>(time >> 11);
    result.Minute = static_cast<int>((time >> 5) & 0x3Fu);
    result.Second = static_cast<int>(time & 0x1Fu) * 2;
    return result;
}

std::uint32_t PackedTimeOf(std::time_t t)
{
    std::tm local = {};
    if (::localtime_r(&t, &local) == nullptr)
        return PackDosTime({});
    return PackDosTime(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

}  // namespace platform
