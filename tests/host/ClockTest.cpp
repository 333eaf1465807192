#include <gtest/gtest.h>

#include "host/Clock.h"
#include "host/null/ManualClock.h"

// The clock is a 32-bit count that wraps, so times are compared by their difference as an
// unsigned number, as the game's timing code compares them: never by which value is larger.
TEST(Clock, MonotonicUnlessAManualClockIsInstalled) {
    const uint32_t a = host::Milliseconds();
    host::SleepMilliseconds(2);
    EXPECT_GE(static_cast<uint32_t>(host::Milliseconds() - a), 2u);
    {
        host::null::ScopedManualClock clock(0xFFFFFFF0u);
        EXPECT_EQ(host::Milliseconds(), 0xFFFFFFF0u);
        host::SleepMilliseconds(0x20);  // wraps like the monotonic clock
        EXPECT_EQ(host::Milliseconds(), 0x10u);
    }
    // The monotonic clock is back, where it would have been without the manual one: a few
    // milliseconds on from the start, not the manual clock's reading nor anything before the start.
    // An hour is far beyond the test's own timeout.
    const uint32_t elapsed = host::Milliseconds() - a;
    EXPECT_GE(elapsed, 2u);
    EXPECT_LT(elapsed, 3600u * 1000u);
}
