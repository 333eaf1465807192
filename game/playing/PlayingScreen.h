#pragma once
// The playing screen's own drawing besides the pieces: the panel on the right (game name, level,
// score, the second game's target pattern, the level-up blink, the swaying sprite), the score
// pop-ups over the field, the menu button, and before the items the markers of the cells that
// moving pieces head for.

#include <cstdint>
#include <string>

#include "game/field/Playfield.h"
#include "platform/Graphics.h"

namespace PlayingScreen {

// The panel is centred on this x.
inline constexpr int32_t kPanelX = 690;
// The sway sprite's row and its swing around kSwayCentre.
inline constexpr int32_t kSwayY = 383;
inline constexpr int32_t kSwayCentre = 669;
inline constexpr int32_t kSwayReach = 45;
// The part of a colour sprite that is drawn.
inline constexpr int32_t kMarkSide = 25;

// The sprite that shows a piece kind or a pattern colour: "DISAPPEAR" with the colour's letter
// (1 G, 2 P, 3 O, 4 B, 5 R, 6 Y), plain "DISAPPEAR" for another non-zero value, empty for 0.
std::string ColourSpriteName(int32_t colour);
// Draws the 25 x 25 square of a colour's sprite with its top-left at (x, y).
void DrawColourMark(Surface* target, int32_t colour, int32_t x, int32_t y);

// The sway sprite's x as it was last drawn (it moves one pixel per drawn frame).
int32_t SwayX();

}  // namespace PlayingScreen

namespace GamePage {
// The playing screen's drawing after the items: panel, score, pop-ups, target pattern, button.
void Draw(Surface* target);
// The playing screen's drawing before the items: the marks of the cells that pieces head for.
void DrawDestinationMarks(Surface* target);
}  // namespace GamePage
