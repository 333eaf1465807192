#pragma once
// The game choice, level "Level_00_01": the four games as text items over their demonstrations.
// Choosing one prepares a new game of that type and opens its help page, from whose "Play" item
// the game level is entered.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace GameSelectPage {

void BuildMenu();
// After Menu::Layout: the game items' hit boxes become the size of the demonstration areas.
void SetItemRects();
// The GameType of the game item with that id (1 to 4); -1 for another id.
int GameTypeForItem(int id);
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

}  // namespace GameSelectPage
