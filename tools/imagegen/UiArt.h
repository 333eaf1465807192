#pragma once

// The pictures of the pages around the pieces, each one frame: the mouse cursor, the menu
// pages' runner, the playing screen's sway sprite, level-up badge and combo badge, the sub-page
// panel, the in-game menu button in its two states, the cell markers and the frame of the help
// pages' icons.

#include "tools/imagegen/Image.h"

namespace ImageGen {

Image PaintCursor();                  // 20 x 28, the tip one pixel in from the top-left corner
Image PaintRunner();                  // 54 x 40
Image PaintSwaySprite();              // 48 x 20
Image PaintLevelBadge();              // 120 x 60
Image PaintComboBadge();              // 176 x 110
Image PaintSubPagePanel();            // 380 x 293: the body to x 350, the edge strip after it
Image PaintMenuButton(bool hovered);  // 137 x 54
Image PaintCellMarker(int colour);    // 25 x 25: a colour 1 to 6, or 0 for a bonus
// 74 x 74, a rounded frame whose corners are transparent; an icon of 50 x 50 goes at (12, 12).
Image PaintIconFrame();

}  // namespace ImageGen
