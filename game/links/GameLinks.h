#pragma once
// The playing field's calls into the modules around it, each behind one small function: the clock,
// the current level, the animation player, the sound server, the renderer's item-cache flags and
// the playing page's menu button. The field's code calls nothing else outside itself, so each
// function here is the one place where such a module is reached.
//
// The menu pages reach the field, the playing pair and the demonstrations through the last group
// of functions below (game/GameLinksPages.cpp).
//
// An observer, when set, hears of every sound and animation start; the game sets none.

#include <cstdint>
#include <string>

#include "platform/Graphics.h"

#include "game/links/GameClock.h"

class Level;
struct AnimationState;

namespace GameLinks {

// The current level of the current episode; null when there is none.
Level* CurrentLevel();
// Starts (or advances) the action of the animation on the play state.
void PlayAnimation(const std::string& animation, const char* action, AnimationState& state);
// A sound by name; a keep-playing flag makes it loop until the flag is false.
void PlaySound(const char* name, const bool* keepPlaying = nullptr);
void StopAllSounds();
// Ends at once the loop tied to this flag; called before the flag goes away.
void EndLoop(const bool* keepPlaying);
// The renderer's item-cache flag and its dirty flag (Renderer::useItemCache, itemCacheDirty).
bool ItemCache();
void SetItemCache(bool on);
bool ItemCacheDirty();
void MarkItemCacheDirty();
void ClearItemCacheDirty();
// The playing page's button page: one image button "Butmenu" at (620, 405), id 1, hotkey Escape.
inline constexpr const char* kGameButtonPage = "morvessa";
// Builds that page; called once at start-up.
void BuildGameButtonPage();
// Menu::Poll of that page with the frame's mouse event; 1 when its menu button (or Escape) was
// chosen, else 0.
int32_t PollGameButton(int32_t event);

class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnSound(const char* name, const bool* keepPlaying) = 0;
    virtual void OnAnimation(const std::string& animation, const char* action) = 0;
};
// Null removes the observer.
void SetObserver(Observer* observer);

// What the menu pages ask of the game.
// Playfield::NewGame with that GameType.
void NewGame(int gameType);
// The Playfield's current GameType.
int CurrentGameType();
// g_startMenuState := -1, and the playing pair (GamePage::Update, GamePage::Draw) stored as the
// callbacks of "Level_01_00" and "Level_02_00".
void StorePlayingPairs();

inline constexpr int kDemoCount = 4;
// DemoAnimation::Update of g_demoAnimations[index]; an index outside 0 to 3 does nothing.
void UpdateDemo(int index);
// DemoAnimation::Draw of g_demoAnimations[index] at (x, y); an index outside 0 to 3 draws nothing.
void DrawDemo(int index, Surface* target, int x, int y);

}  // namespace GameLinks
