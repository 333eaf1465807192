#pragma once
// The game's one episode, "Morvessa", as the pages and the playing screen address it: the current
// level and its plain name, the level change by name, and the storing of a page's update and
// draw-after pair on a level. Every page of the game is a level of this episode, so these are the
// game's only calls that name it.

#include <string>

#include "engine/scene/Level.h"

namespace GameEpisode {

// The current level of the current episode; null when there is none.
Level* CurrentLevel();
// The plain name of the current level; empty when there is none.
std::string CurrentLevelName();
// The current level's draw-after callback; null when there is no level.
LevelDrawCallback CurrentDrawAfter();
// Engine::ChangeLevel of "Morvessa" by name: the renderer rebuilds its layers for the new page.
void ChangeLevel(const char* levelName);
// Stores the pair on the named level of "Morvessa"; a level that does not exist stores nothing.
void StorePair(const std::string& levelName, LevelUpdateCallback update, LevelDrawCallback draw);
// The same on the current level.
void StorePairOnCurrentLevel(LevelUpdateCallback update, LevelDrawCallback draw);

}  // namespace GameEpisode
