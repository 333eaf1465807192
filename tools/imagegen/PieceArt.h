#pragma once

// The pictures of the playing pieces: the six colour bricks and the seven bonuses, painted at any
// size in one pose. A pose scales, turns or squeezes the whole piece about its centre, lights it
// up, runs a glint across it or sets the phase of a bonus's own motion (a clock's hands, a
// fuse's spark, a coin's turn), so an animation is a list of poses.

#include <string>

#include "tools/imagegen/Image.h"
#include "tools/imagegen/SpriteCanvas.h"

namespace ImageGen {

struct Pose {
    double scale = 1.0;
    double rotation = 0.0;  // radians, clockwise on screen
    double squashX = 1.0;   // horizontal scale on top of scale
    double lift = 0.0;      // 0 to 1: mixed towards white
    double glint = -2.0;    // position of the glint band across the piece, -1.5 to 1.5; off outside
    double phase = 0.0;     // 0 to 1: the bonus's own motion
    double sparkle = 0.0;   // 0 to 1: sparks flying out (removal)
    double fade = 1.0;      // coverage factor: below 0.5 everywhere the piece is gone
};

// Kinds 1 to 6 are the colours (green, purple, orange, blue, red, yellow), 7 to 13 the bonuses
// Clock, Bomb, Rainbow, Switch, Metla, Fireball and Coin.
Image PaintPiece(int kind, int size, const Pose& pose);
// The same piece with its coverage, before it is keyed.
SpriteCanvas PaintPieceCanvas(int kind, int size, const Pose& pose);

// The colour of a colour kind 1 to 6 as 0xRRGGBB.
std::uint32_t PieceColour(int kind);

// The name of a kind's Item object and animation: "Brick1".."Brick6", with "h" for the large
// field, or the bonus's name.
std::string PieceName(int kind, bool largeField);

}  // namespace ImageGen
