#include <time.h>

#include "host/Clock.h"

namespace host {
namespace {
ClockSource* s_source = nullptr;
}

uint32_t Milliseconds() {
    if (s_source) return s_source->Milliseconds();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (s_source) {
        s_source->Sleep(milliseconds);
        return;
    }
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

void SetClockSource(ClockSource* source) {
    s_source = source;
}

}  // namespace host
