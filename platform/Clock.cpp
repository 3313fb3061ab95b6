/*
 * Reads the system's real-time clock and breaks it down into local time, to the hundredth of a
 * second.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

TimeOfDay SystemClock::Now() const
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local = {};
    if (::localtime_r(&now.tv_sec, &local) == nullptr)
        return {};
    // A leap second, 60, is given as 59.
    return {local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
            static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace platform
