#pragma once
// The millisecond clock as the playing field reads it (the engine's time).

#include <cstdint>

namespace GameLinks {

uint32_t Now();

}  // namespace GameLinks
