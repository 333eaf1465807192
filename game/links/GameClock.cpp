// The engine's clock for the playing field.
#include "game/links/GameClock.h"

#include "engine/scene/Engine.h"

namespace GameLinks {

uint32_t Now() {
    return Engine::GetTime();
}

}  // namespace GameLinks
