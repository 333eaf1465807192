#pragma once

// An animated GIF writer for the data kit: GIF89a, one global colour table shared by every frame,
// every frame the full logical screen, LZW-coded as the format describes. Frames carry disposal
// method 0 (each frame stands alone, nothing is composed with the frame before), a delay, and the
// key colour as their transparent index, so other viewers show the sprite as the game keys it.
//
// The key colour is palette entry 0. The game keys a sprite on the top-left pixel of its first
// frame, so the writer refuses frames whose top-left pixel in frame 0 is not the key, and frames
// that use the key colour anywhere it is not meant as transparency cannot be told apart: the
// painters never produce it for visible pixels.
//
// More than 255 colours besides the key are reduced by median cut over the colours of all
// frames, with integer arithmetic and ties broken by colour value, so the palette and every pixel
// index come out the same on every build.

#include <cstdint>
#include <vector>

#include "tools/imagegen/Image.h"
#include "tools/imagegen/ImageWriters.h"

namespace ImageGen {

struct GifOptions {
    std::uint32_t keyRgb = 0xFF00FF;
    int delayCentiseconds = 10;
    bool loop = true;  // the NETSCAPE2.0 loop extension, looping for ever
};

// Empty when there is no frame, frames differ in size, a size is 0 or above 65535, or frame 0's
// top-left pixel is not the key colour.
Bytes EncodeGif(const std::vector<Image>& frames, const GifOptions& options);

// The LZW code stream of one image's indices (without the minimum code size byte and without
// sub-blocks), for the given minimum code size 2 to 8.
Bytes LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize);

}  // namespace ImageGen
