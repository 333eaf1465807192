#pragma once
// The pages that the playing page hands the level to, and the drawing of the playing screen: the
// in-game menu, the game-over page with its name entry, the field-cleared page of the fourth game,
// and the playing screen's draw callbacks. The playing page stores these functions on the current
// playing level as its update and draw-after callbacks; each page stores the playing page's pair
// again when it hands the level back.
//
// The start menu and the state shared by the pages: game/SubPages.h.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

// The sub-page states: -1 idle (entered on the next update). The playing page sets them to -1
// each time it stores the page.
extern int32_t g_gameEndState;
extern int32_t g_clearedPageState;
// The renderer's item-cache flag as it was when a sub-page was entered, also written by every new
// game (defined with the playing field).
extern uint8_t g_savedItemCacheFlag;

namespace InGameMenuPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace InGameMenuPage

namespace GameEndPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace GameEndPage

namespace PlayfieldClearedPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace PlayfieldClearedPage

namespace GamePage {
// The playing screen's drawing after the items: panel, score, pop-ups, target pattern, button.
void Draw(Surface* target);
// The playing screen's drawing before the items: the marks of the cells that pieces head for.
void DrawDestinationMarks(Surface* target);
}  // namespace GamePage
