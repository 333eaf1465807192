#pragma once
// The clocks of the host.
//
// The millisecond clock: milliseconds of the monotonic clock as an unsigned 32-bit number that
// wraps after about 49.7 days, as the game's timing code expects. It is standard C++ and lives in
// the portable core, so the message queue beside it needs no backend; tests install their own
// source.
//
// The local time: the wall clock's date and time in the user's time zone, from host/posix.

#include <cstdint>

namespace host {

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual uint32_t Milliseconds() = 0;
    // Waits about that long; a manual clock advances instead.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

uint32_t Milliseconds();
void SleepMilliseconds(uint32_t milliseconds);

// Replaces the clock; null restores the monotonic clock. The source must outlive its use.
void SetClockSource(ClockSource* source);

struct LocalTime {
    int year = 0;    // as written, e.g. 2004
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 60 (a leap second)
};

// The wall clock now, in the user's time zone.
LocalTime LocalTimeNow();

}  // namespace host
