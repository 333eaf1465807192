#include "game/links/SubPageLinks.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Episode.h"
#include "engine/render/Renderer.h"
#include "game/DataNames.h"
#include "game/links/GameLinks.h"

namespace SubPageLinks {

std::string CurrentLevelName() {
    const Level* level = GameLinks::CurrentLevel();
    return level ? level->GetName(false) : std::string();
}

LevelDrawCallback CurrentDrawAfter() {
    const Level* level = GameLinks::CurrentLevel();
    return level ? level->drawAfterCallback : nullptr;
}

void StorePair(const std::string& levelName, LevelUpdateCallback update, LevelDrawCallback draw) {
    Episodes::SetLevelUpdateCallback(DataNames::kEpisodeName, levelName, update);
    Episodes::SetLevelDrawAfterCallback(DataNames::kEpisodeName, levelName, draw);
}

void StorePairOnCurrentLevel(LevelUpdateCallback update, LevelDrawCallback draw) {
    const std::string name = CurrentLevelName();
    if (!name.empty()) StorePair(name, update, draw);
}

// Through the engine, so that the renderer rebuilds its layers for the new page.
void ChangeLevel(const char* levelName) { Engine::ChangeLevel(DataNames::kEpisodeName, levelName); }

Surface* Sprite(const char* name) { return GetAniGifSurface(name); }

void DrawSprite(Surface* target, int x, int y, Surface* sprite, const Rect* rect) {
    if (!target || !sprite) return;
    TheRenderer.DrawSurface(target, x, y, sprite, rect, 1);
}

void SetAnimationsPaused(bool paused) { Animations::Paused = paused; }
bool AnimationsPaused() { return Animations::Paused; }

}  // namespace SubPageLinks
