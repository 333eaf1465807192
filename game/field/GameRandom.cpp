#include "game/field/GameRandom.h"

#include <cstdlib>
#include <deque>

namespace GameRandom {

namespace {
// Reached through a function: the field's static initialisation already draws numbers.
std::deque<int32_t>& Queued() {
    static std::deque<int32_t> queued;
    return queued;
}
}  // namespace

int32_t Next() {
    std::deque<int32_t>& queued = Queued();
    if (!queued.empty()) {
        const int32_t value = queued.front();
        queued.pop_front();
        return value;
    }
    return std::rand();
}

void Seed(uint32_t seed) {
    std::srand(seed);
}

void QueueForTest(const std::vector<int32_t>& values) {
    Queued().assign(values.begin(), values.end());
}

}  // namespace GameRandom
