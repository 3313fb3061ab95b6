/*
 * Checks the packed 32-bit DOS date and time in both directions, including its two-second steps,
 * its limits of 1980 and 2107, and its conversion from local file times.
 */
#include "platform/DosTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace platform {
namespace {

TEST(DosTime, PacksAndUnpacksTheDosLayout)
{
    struct Case {
        DosDateTime Time;
        std::uint32_t Packed;
    };
    // The date fills the upper 16 bits, with years counted from 1980 and seconds halved: 1994 is
    // stored as 14 and 30 seconds as 15. 2107 gives 127, the most that seven bits hold.
    const Case cases[] = {
        {{1980, 1, 1, 0, 0, 0}, 0x00210000u},
        {{1994, 6, 15, 13, 45, 30}, (((14u << 9) | (6u << 5) | 15u) << 16) | (13u << 11) | (45u << 5) | 15u},
        {{2107, 12, 31, 23, 59, 58}, (((127u << 9) | (12u << 5) | 31u) << 16) | (23u << 11) | (59u << 5) | 29u},
        {{2024, 2, 29, 0, 0, 2}, (((44u << 9) | (2u << 5) | 29u) << 16) | 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Packed);
        EXPECT_EQ(PackDosTime(c.Time), c.Packed);
        EXPECT_EQ(UnpackDosTime(c.Packed), c.Time);
    }
}

TEST(DosTime, OddSecondsRoundDownAndYearsAreClamped)
{
    // 7 seconds are stored as 3 and come back as 6.
    EXPECT_EQ(UnpackDosTime(PackDosTime({1999, 3, 4, 5, 6, 7})), (DosDateTime{1999, 3, 4, 5, 6, 6}));
    EXPECT_EQ(UnpackDosTime(PackDosTime({1975, 3, 4, 5, 6, 8})).Year, 1980);
    EXPECT_EQ(UnpackDosTime(PackDosTime({2300, 3, 4, 5, 6, 8})).Year, 2107);
}

TEST(DosTime, FileTimesAreLocalAndNeverBefore1980)
{
    std::tm local = {};
    local.tm_year = 2001 - 1900;
    local.tm_mon = 8;
    local.tm_mday = 9;
    local.tm_hour = 10;
    local.tm_min = 11;
    local.tm_sec = 12;
    // Lets mktime work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    EXPECT_EQ(UnpackDosTime(PackedTimeOf(t)), (DosDateTime{2001, 9, 9, 10, 11, 12}));
    // 400 days after the start of 1970 falls in 1971, which the DOS layout cannot hold.
    EXPECT_EQ(UnpackDosTime(PackedTimeOf(86400 * 400)).Year, 1980);
}

}  // namespace
}  // namespace platform
