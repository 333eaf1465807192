#pragma once

// The sprites of the default data set and what addresses them: every animated GIF of the AniGifs
// library, the sprite animations (.ani files) of the playing pieces, and the Item library whose
// objects name those animations. Built in memory by BuildSpriteSet, written as the game's files
// by WriteSpriteSet into two trees, one for the game pack and one left loose in the run folder.
//
// Every piece has one animation named after its Item object ("Brick1", "Brick1h", "Clock", ...)
// with the actions the piece's states start: "Stay", "Move", "Select", "Appear" (ends with the
// event "BURN_END"), "Disappear" (ends with "DESTROY_END", its last frame empty) and, for the
// bonuses, "Activate" (signals "ActivateEnd"; the broom and the fireball keep playing it). Each
// action draws from a GIF of its own, frames placed with their top-left corner on the cell.
// The [item] files leave the idle action empty, so the renderer never overrides the piece's
// own action.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imagegen/Image.h"

namespace ImageGen {

struct GifSprite {
    std::string name;  // the AniGifs object, and the file's base name
    std::vector<Image> frames;
    int delayCentiseconds = 10;       // for other viewers; the game times frames by its scripts
    std::uint32_t keyRgb = 0xFF00FF;  // frame 0's top-left pixel
    bool loose = false;               // left loose in the run folder instead of packed
};

struct AniAction {
    std::string name;
    std::string gif;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    int delay = 30;  // milliseconds a frame command adds
    std::vector<std::string> script;
};

struct AniAnimation {
    std::string name;
    std::vector<AniAction> actions;
    bool loose = false;
};

struct ItemObject {
    std::string name;  // object, data file base name and animation
    int size = 0;
};

struct SpriteSet {
    std::vector<GifSprite> gifs;
    std::vector<AniAnimation> animations;
    std::vector<ItemObject> items;
};

SpriteSet BuildSpriteSet();

// The files' texts. library.ini in the canonical form with CR LF line ends; the animation file
// in the layout the animations' own writer uses; the [item] file in the item writer's layout.
std::string AniFileText(const AniAnimation& animation);
std::string AniGifsLibraryText(const SpriteSet& set);
std::string ItemLibraryText(const SpriteSet& set);
std::string ItemFileText(const ItemObject& item);

// Writes OUTDIR/game/Data/Library/{AniGifs,Item,Animation}/... and the same under OUTDIR/loose
// for the files left loose. False with a message on standard error when a file cannot be made.
bool WriteSpriteSet(const SpriteSet& set, const std::string& outDir);

}  // namespace ImageGen
