#pragma once
// The playing page: the update callback of the two playing levels, "Level_01_00" (games of types
// 0, 2 and 3) and "Level_02_00" (type 1), while a game runs. Once per frame it starts a prepared
// game, runs the arrivals or the column closing, advances every piece and deletes the finished
// ones, ends the game when the field stays stuck, sounds the alert on a nearly full field, jumps a
// level when the field has been emptied, polls the menu button and handles one click on the field.
// Its draw-after partner is GamePage::Draw (game/GameSubPages.h).

#include <cstdint>

struct FrameInfo;

namespace GamePage {

void Update(int32_t elapsedMilliseconds, FrameInfo* frame);

}  // namespace GamePage
