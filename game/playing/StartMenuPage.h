#pragma once
// The start menu over a prepared game: "Play" (or "Restart" after a qualified score) lets the game
// run, the other items lead to help, options, high scores or the main menu.
// Its state, clock and the steps it shares with the other sub-pages: game/playing/SubPages.h.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace StartMenuPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace StartMenuPage
