#pragma once
// The runner sprite "begunok" that sweeps across the top of the menu pages, from x 193 to 553 in
// one second and back in the next. On a display that shows fewer than 80 (and more than 1) frames
// per second it is switched off for the rest of the run.

#include <cstdint>

#include "platform/Graphics.h"

namespace MenuRunner {

void Draw(Surface* target, int yOffset);
// The sprite's left edge at that clock reading.
int PositionX(uint32_t now);
bool Enabled();
// Switches the runner back on (tests only).
void ResetForTest();

}  // namespace MenuRunner
