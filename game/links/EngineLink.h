#pragma once
// The few engine services the menu pages use: the level change by name within the game's episode,
// the plain name of the current level, the millisecond clock and the rate meter. The pages reach
// the engine only through these, so they hold no engine types of their own.

#include <cstdint>
#include <string>

namespace EngineLink {

// Engine::ChangeLevel with the episode "Morvessa".
void ChangeLevel(const char* levelName);
// The plain name of the current level; empty when there is none.
std::string CurrentLevelName();
// Engine::GetTime.
uint32_t Now();
// Engine::GetFps.
float Fps();

}  // namespace EngineLink
