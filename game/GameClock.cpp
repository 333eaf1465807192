// The engine's clock for the playing field.
#include "game/GameClock.h"

#include "engine/Engine.h"

namespace GameLinks {

uint32_t Now() {
    return Engine::GetTime();
}

}  // namespace GameLinks
