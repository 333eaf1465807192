#pragma once
// The millisecond clock: milliseconds of the monotonic clock as an unsigned 32-bit number that
// wraps after about 49.7 days, as the game's timing code expects. Tests install their own source.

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

}  // namespace host
