#pragma once
// The field-cleared page of the fourth game: once the player goes on, a fresh field is set up as
// for a new game, with one colour more (at most six), and the level and score carry over.
// Its state, clock and the steps it shares with the other sub-pages: game/playing/SubPages.h.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace PlayfieldClearedPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace PlayfieldClearedPage
