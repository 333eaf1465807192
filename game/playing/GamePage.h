#pragma once
// The playing page: the update callback of the two playing levels, "Level_01_00" (games of types
// 0, 2 and 3) and "Level_02_00" (type 1), while a game runs. Once per frame it starts a prepared
// game, runs the arrivals or the column closing, advances every piece and deletes the finished
// ones, ends the game when the field stays stuck, sounds the alert on a nearly full field, jumps a
// level when the field has been emptied, polls the menu button and handles one click on the field.
// Its draw-after partner is GamePage::Draw (game/playing/PlayingScreen.h).

#include <cstdint>

struct FrameInfo;

namespace GamePage {

void Update(int32_t elapsedMilliseconds, FrameInfo* frame);

// The playing page's button page: one image button "Butmenu" at (620, 405), id 1, hotkey Escape.
// Choosing it (or Escape) hands the level to the in-game menu.
inline constexpr const char* kGameButtonPage = "morvessa";
// Builds that page; called once at start-up.
void BuildGameButtonPage();

// g_startMenuState := -1, and the playing pair (GamePage::Update, GamePage::Draw) stored as the
// callbacks of "Level_01_00" and "Level_02_00", so the next game starts with its start menu.
void StorePlayingPairs();

}  // namespace GamePage
