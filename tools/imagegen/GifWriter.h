#pragma once

// The data kit's GIF writer, on giflib's encoder, in two steps.
//
// WriteGif writes a file as it is described: the logical screen, an optional global colour
// table, and images of palette indexes, each at its place on the screen with an optional local
// colour table, interlacing and graphic control extension (disposal, delay, transparent index).
// Tests make the files their readers must take with it.
//
// EncodeGif makes the data set's animated sprites from 24-bit frames: one global colour table
// shared by every frame, every frame the full logical screen with disposal method 0 (each frame
// stands alone, nothing is composed with the frame before), a delay, and the key colour as its
// transparent index, so other viewers show the sprite as the game keys it.
//
// The key colour is palette entry 0. The game keys a sprite on the top-left pixel of its first
// frame, so the writer refuses frames whose top-left pixel in frame 0 is not the key, and frames
// that use the key colour anywhere it is not meant as transparency cannot be told apart: the
// painters never produce it for visible pixels. Up to 255 colours besides the key are kept
// exactly, in the order of their values; more are reduced by median cut over the colours of all
// frames, with integer arithmetic and ties broken by colour value, so the palette and every pixel
// index come out the same on every build.

#include <cstdint>
#include <vector>

#include "tools/imagegen/Image.h"
#include "tools/imagegen/ImageWriters.h"

namespace ImageGen {

struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indexes;   // width * height, rows top-down in display order
    std::vector<std::uint32_t> palette;  // the local colour table, 0xRRGGBB; empty: none
    bool interlaced = false;
    bool control = false;  // a graphic control extension before the image
    int disposal = 0;
    int delayCentiseconds = 0;
    int transparent = -1;  // -1: no transparent index
};

struct GifFile {
    int width = 0, height = 0;           // the logical screen
    std::vector<std::uint32_t> palette;  // the global colour table, 0xRRGGBB; empty: none
    int background = 0;
    bool loop = false;  // the NETSCAPE2.0 loop extension, looping for ever
    std::vector<GifImage> images;
};

// A GIF89a file. Colour tables are padded with black to a power of two of at least two entries;
// each image's codes are sized by its table, local or else global. Empty when a size is 0 or
// above 65535, a table holds more than 256 colours, an image has no table at all, its indexes do
// not fill it or one of them lies beyond its padded table.
Bytes WriteGif(const GifFile& file);

struct GifOptions {
    std::uint32_t keyRgb = 0xFF00FF;
    int delayCentiseconds = 10;
    bool loop = true;  // the NETSCAPE2.0 loop extension, looping for ever
};

// Empty when there is no frame, frames differ in size, a size is 0 or above 65535, or frame 0's
// top-left pixel is not the key colour.
Bytes EncodeGif(const std::vector<Image>& frames, const GifOptions& options);

}  // namespace ImageGen
