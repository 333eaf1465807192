#pragma once
// The options, level "Level_00_03": the sound and music volumes in steps of 10 and the display
// mode. A display-mode toggle is written to the settings at once and shown at once; Save & Exit
// keeps the volumes and asks for the display switch when the mode differs from the one in use;
// Escape puts the settings and the volumes back as they were.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace OptionsPage {

void BuildMenu();
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

}  // namespace OptionsPage
