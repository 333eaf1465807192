#pragma once
// The main menu, level "Level_00_00": the first page after start-up and the page every main-menu
// item returns to. Its menu page "main" is one centred column of five items.

#include <cstdint>

#include "platform/Graphics.h"

struct FrameInfo;

namespace MainMenuPage {

void BuildMenu();
void Update(int32_t elapsedMs, FrameInfo* frame);
void Draw(Surface* target);

}  // namespace MainMenuPage
