#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

// The local time in a time zone without offset is the calendar date and time of the system clock,
// as the standard library counts them: the reading is taken between two of its readings.
TEST(Clock, LocalTimeInUniversalTimeIsTheCalendarOfTheSystemClock) {
    const char* old = std::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("TZ", "UTC0", 1);
    tzset();
    auto calendar = [](std::chrono::system_clock::time_point when) {
        const auto day = std::chrono::floor<std::chrono::days>(when);
        const std::chrono::year_month_day date(day);
        const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(when - day));
        host::LocalTime t;
        t.year = static_cast<int>(date.year());
        t.month = static_cast<int>(static_cast<unsigned>(date.month()));
        t.day = static_cast<int>(static_cast<unsigned>(date.day()));
        t.hour = static_cast<int>(time.hours().count());
        t.minute = static_cast<int>(time.minutes().count());
        t.second = static_cast<int>(time.seconds().count());
        return t;
    };
    auto same = [](const host::LocalTime& a, const host::LocalTime& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
               a.minute == b.minute && a.second == b.second;
    };
    const host::LocalTime before = calendar(std::chrono::system_clock::now());
    const host::LocalTime local = host::LocalTimeNow();
    const host::LocalTime after = calendar(std::chrono::system_clock::now());
    if (saved)
        setenv("TZ", saved->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_TRUE(same(local, before) || same(local, after))
        << local.year << "-" << local.month << "-" << local.day << " " << local.hour << ":" << local.minute
        << ":" << local.second;
}
