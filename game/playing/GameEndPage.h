#pragma once
// The game-over page: a qualified score first takes the player's name, then goes to the game's
// high-score table (a game that ended by itself) or to the main menu (reached from the in-game
// menu); otherwise the end menu offers restart, help, options and the main menu.
// Its state, clock and the steps it shares with the other sub-pages: game/playing/SubPages.h.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace GameEndPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace GameEndPage
