#pragma once
// The game screens' calls into the scene engine and the renderer, each behind one small function:
// the current level's name, the storing of a page pair on a playing level, the level change, the
// "AniGifs" sprite sheets, the keyed blit and the animation pause. The playing screen, its
// sub-pages and the demonstrations reach those modules only through these.

#include <cstdint>
#include <string>

#include "engine/scene/Level.h"
#include "platform/Graphics.h"

namespace SubPageLinks {

// The plain name of the current level of the current episode; empty when there is none.
std::string CurrentLevelName();
// The current level's draw-after callback; null when there is no level.
LevelDrawCallback CurrentDrawAfter();
// Stores the pair on the named level of "Morvessa"; a level that does not exist stores nothing.
void StorePair(const std::string& levelName, LevelUpdateCallback update, LevelDrawCallback draw);
// The same on the current level.
void StorePairOnCurrentLevel(LevelUpdateCallback update, LevelDrawCallback draw);
// Engine::ChangeLevel of "Morvessa" by name: the renderer rebuilds its layers for the new page.
void ChangeLevel(const char* levelName);

// The keyed sprite sheet of the "AniGifs" object of that name; null when there is none.
Surface* Sprite(const char* name);
// The rectangle of the sprite (all of it when null) at (x, y) of the target, with its colour key.
// A null sprite draws nothing.
void DrawSprite(Surface* target, int x, int y, Surface* sprite, const Rect* rect = nullptr);

// Animations::Paused.
void SetAnimationsPaused(bool paused);
bool AnimationsPaused();

}  // namespace SubPageLinks
