// The clocks of a run: the monotonic clock that its durations are measured on (the tests' times
// in the report, how long the status lines say a test and the run have taken), and the console's
// own, which the tests' costs are counted in.
#pragma once

#include <cstdint>
#include <ctime>

inline int64_t monotonic_nanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The GBA's CPU clock: 2^24 cycles a second.
constexpr double cycles_per_millisecond = 16777.216;
