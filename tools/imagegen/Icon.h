#pragma once

// The game's icon: four of its colour pieces on a board tile with round corners, painted at any
// size with its coverage kept, so the corners are clear on any desktop.

#include "tools/imagegen/Image.h"

namespace ImageGen {

// The sizes of the desktop's icon theme that the data set provides, and the size of the picture
// the game gives its own window.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int kWindowIconSize = 64;

ArgbImage PaintIcon(int size);

}  // namespace ImageGen
