#pragma once
// A clock that moves only when told: tests replay a session at exact times.

#include "host/Clock.h"

namespace host::null {

class ManualClock : public ClockSource {
  public:
    explicit ManualClock(uint32_t start = 0) : m_now(start) {}
    uint32_t Milliseconds() override { return m_now; }
    void Sleep(uint32_t milliseconds) override { m_now += milliseconds; }
    void Set(uint32_t now) { m_now = now; }
    void Advance(uint32_t milliseconds) { m_now += milliseconds; }

  private:
    uint32_t m_now;
};

// Installs a manual clock for the life of a scope.
class ScopedManualClock {
  public:
    explicit ScopedManualClock(uint32_t start = 0) : m_clock(start) { SetClockSource(&m_clock); }
    ~ScopedManualClock() { SetClockSource(nullptr); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;
    ManualClock& operator*() { return m_clock; }
    ManualClock* operator->() { return &m_clock; }

  private:
    ManualClock m_clock;
};

}  // namespace host::null
