#include "game/GameLinks.h"

#include "engine/AnimationState.h"
#include "engine/Episode.h"
#include "platform/Input.h"
#include "platform/SoundServer.h"

namespace GameLinks {

namespace {
Observer* s_observer = nullptr;
// The renderer's flags, held here until the renderer takes them over.
bool s_itemCache = false;
bool s_itemCacheDirty = false;

// The menu button "Butmenu" of the page "morvessa": its hit box and its hotkey Escape.
constexpr int32_t kButtonLeft = 620;
constexpr int32_t kButtonTop = 405;
constexpr int32_t kButtonWidth = 137;
constexpr int32_t kButtonHeight = 54;
constexpr int32_t kScanEscape = 1;
}  // namespace

Level* CurrentLevel() { return Episodes::Current ? Episodes::Current->GetCurrentLevel() : nullptr; }

void PlayAnimation(const std::string& animation, const char* action, AnimationState& state) {
    // The animation player is not linked into the game yet: the play state stays as it is, and
    // the events that the pieces wait for come from whoever drives the state.
    (void)state;
    if (s_observer) s_observer->OnAnimation(animation, action);
}

void PlaySound(const char* name, const bool* keepPlaying) {
    if (s_observer) s_observer->OnSound(name, keepPlaying);
    SoundServer::PlaySound(name, keepPlaying);
}

void StopAllSounds() { SoundServer::StopAllSounds(); }

void EndLoop(const bool* keepPlaying) { SoundServer::EndLoop(keepPlaying); }

bool ItemCache() { return s_itemCache; }
void SetItemCache(bool on) { s_itemCache = on; }
bool ItemCacheDirty() { return s_itemCacheDirty; }
void MarkItemCacheDirty() { s_itemCacheDirty = true; }
void ClearItemCacheDirty() { s_itemCacheDirty = false; }

int32_t PollGameButton(int32_t event) {
    // Until the menu widgets poll the page "morvessa", its one button is tested here: a left
    // release over it, or Escape pressed in this frame.
    if (Input::KeyPressed[kScanEscape]) return 1;
    if (event != Input::kMouseRelease) return 0;
    int x = 0;
    int y = 0;
    Input::GetMousePosition(&x, &y);
    const bool over = x >= kButtonLeft && x < kButtonLeft + kButtonWidth && y >= kButtonTop &&
                      y < kButtonTop + kButtonHeight;
    return over ? 1 : 0;
}

void SetObserver(Observer* observer) { s_observer = observer; }

}  // namespace GameLinks
