#include "game/links/EngineLink.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Level.h"
#include "game/DataNames.h"

namespace EngineLink {

void ChangeLevel(const char* levelName) {
    Engine::ChangeLevel(DataNames::kEpisodeName, levelName);
}

std::string CurrentLevelName() {
    const Level* level = Engine::GetCurrentLevel();
    return level ? level->GetName(false) : std::string();
}

uint32_t Now() {
    return Engine::GetTime();
}

float Fps() {
    return Engine::GetFps();
}

}  // namespace EngineLink
