#pragma once

namespace platform {

struct TimeOfDay {
    int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
    bool operator==(const TimeOfDay&) const = default;
};

// The source of the time of day; views receive one so that tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay Now() const = 0;
};

// The local time of day of the system.
class SystemClock final : public Clock {
public:
    TimeOfDay Now() const override;
};

}  // namespace platform
