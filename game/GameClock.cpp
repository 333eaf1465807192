// The engine's clock for the playing field. Kept apart from the other links: the engine's header
// still names its own stand-in level type, which must not meet the scene's Level in one unit.
#include "game/GameClock.h"

#include "engine/Engine.h"

namespace GameLinks {

uint32_t Now() {
    return Engine::GetTime();
}

}  // namespace GameLinks
