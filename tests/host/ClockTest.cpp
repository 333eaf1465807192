#include <gtest/gtest.h>

#include "host/Clock.h"
#include "host/null/ManualClock.h"

TEST(Clock, MonotonicUnlessAManualClockIsInstalled) {
    const uint32_t a = host::Milliseconds();
    host::SleepMilliseconds(2);
    EXPECT_GE(static_cast<uint32_t>(host::Milliseconds() - a), 2u);
    {
        host::null::ScopedManualClock clock(0xFFFFFFF0u);
        EXPECT_EQ(host::Milliseconds(), 0xFFFFFFF0u);
        host::SleepMilliseconds(0x20);  // wraps like the original clock
        EXPECT_EQ(host::Milliseconds(), 0x10u);
    }
    EXPECT_GE(host::Milliseconds(), a);
}
