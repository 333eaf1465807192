// The monotonic millisecond clock over the standard library's steady clock, which on Linux reads
// the same monotonic clock since boot that the game's timing was written against.
#include "host/Clock.h"

#include <chrono>
#include <thread>

namespace host {
namespace {
ClockSource* s_source = nullptr;
}

uint32_t Milliseconds() {
    if (s_source) return s_source->Milliseconds();
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void SleepMilliseconds(uint32_t milliseconds) {
    if (s_source) {
        s_source->Sleep(milliseconds);
        return;
    }
    // Waits at least that long: a signal that arrives meanwhile does not cut it short.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetClockSource(ClockSource* source) {
    s_source = source;
}

}  // namespace host
