#pragma once
// What the menu pages ask of the playing field, the playing page and the demonstration
// animations. Until those exist these do nothing, except that the game type of the last new game
// is remembered so that the help page knows which playing level to start.

#include "platform/Graphics.h"

namespace MenuLinks {

// Playfield::NewGame with that GameType.
void NewGame(int gameType);
// The Playfield's current GameType.
int CurrentGameType();
// g_startMenuState := -1, and the playing pair (GamePage::Update, GamePage::Draw) stored as the
// callbacks of "Level_01_00" and "Level_02_00".
void StorePlayingPairs();

inline constexpr int kDemoCount = 4;
// DemoAnimation::Update of g_demoAnimations[index].
void UpdateDemo(int index);
// DemoAnimation::Draw of g_demoAnimations[index] at (x, y).
void DrawDemo(int index, Surface* target, int x, int y);

}  // namespace MenuLinks
