#pragma once
// The in-game menu, opened by the playing page's menu button: resume, restart, help, options or
// the main menu. On resume every piece's clock and the next arrival move past the pause.
// Its state, clock and the steps it shares with the other sub-pages: game/playing/SubPages.h.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace InGameMenuPage {
void Update(int32_t elapsedMilliseconds, FrameInfo* frame);
void Draw(Surface* target);
}  // namespace InGameMenuPage
