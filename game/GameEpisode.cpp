#include "game/GameEpisode.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "game/DataNames.h"

namespace GameEpisode {

Level* CurrentLevel() {
    return Episodes::Current ? Episodes::Current->GetCurrentLevel() : nullptr;
}

std::string CurrentLevelName() {
    const Level* level = CurrentLevel();
    return level ? level->GetName(false) : std::string();
}

LevelDrawCallback CurrentDrawAfter() {
    const Level* level = CurrentLevel();
    return level ? level->drawAfterCallback : nullptr;
}

// Through the engine, so that the renderer rebuilds its layers for the new page.
void ChangeLevel(const char* levelName) {
    Engine::ChangeLevel(DataNames::kEpisodeName, levelName);
}

void StorePair(const std::string& levelName, LevelUpdateCallback update, LevelDrawCallback draw) {
    Episodes::SetLevelUpdateCallback(DataNames::kEpisodeName, levelName, update);
    Episodes::SetLevelDrawAfterCallback(DataNames::kEpisodeName, levelName, draw);
}

void StorePairOnCurrentLevel(LevelUpdateCallback update, LevelDrawCallback draw) {
    const std::string name = CurrentLevelName();
    if (!name.empty()) StorePair(name, update, draw);
}

}  // namespace GameEpisode
