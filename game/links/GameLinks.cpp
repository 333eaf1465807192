#include "game/links/GameLinks.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/Episode.h"
#include "engine/render/Renderer.h"
#include "game/DataNames.h"
#include "game/menus/Menu.h"
#include "platform/SoundServer.h"

namespace GameLinks {

namespace {
Observer* s_observer = nullptr;
}  // namespace

Level* CurrentLevel() { return Episodes::Current ? Episodes::Current->GetCurrentLevel() : nullptr; }

void PlayAnimation(const std::string& animation, const char* action, AnimationState& state) {
    if (s_observer) s_observer->OnAnimation(animation, action);
    // An animation that no file holds leaves the state as it is.
    Animations::Play(animation.c_str(), action, state);
}

void PlaySound(const char* name, const bool* keepPlaying) {
    if (s_observer) s_observer->OnSound(name, keepPlaying);
    SoundServer::PlaySound(name, keepPlaying);
}

void StopAllSounds() { SoundServer::StopAllSounds(); }

void EndLoop(const bool* keepPlaying) { SoundServer::EndLoop(keepPlaying); }

bool ItemCache() { return TheRenderer.useItemCache != 0; }
void SetItemCache(bool on) { TheRenderer.useItemCache = on ? 1 : 0; }
bool ItemCacheDirty() { return TheRenderer.itemCacheDirty != 0; }
void MarkItemCacheDirty() { TheRenderer.itemCacheDirty = 1; }
void ClearItemCacheDirty() { TheRenderer.itemCacheDirty = 0; }

void BuildGameButtonPage() {
    constexpr uint8_t kScanEscape = 1;
    Menu::AddImageItem(kGameButtonPage, 620, 405, DataNames::Sprite::kButmenu, 1, kScanEscape);
}

int32_t PollGameButton(int32_t event) { return Menu::Poll(kGameButtonPage, event); }

void SetObserver(Observer* observer) { s_observer = observer; }

}  // namespace GameLinks
