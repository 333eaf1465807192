#pragma once
// The game's random numbers: the C library's generator, seeded with the clock at start-up, so the
// draws of a game follow the order in which the rules make them. Tests seed it, or queue exact
// values that the next draws return before the generator is asked again.

#include <cstdint>
#include <vector>

namespace GameRandom {

// A value from 0 to RAND_MAX.
int32_t Next();
void Seed(uint32_t seed);
// The next draws return these values in order (tests only); an empty list ends the queue.
void QueueForTest(const std::vector<int32_t>& values);

}  // namespace GameRandom
