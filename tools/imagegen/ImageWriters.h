#pragma once

// Encoders for the picture formats the game's decoders read, written for the data kit: each
// gives the whole file as bytes. They write only the layouts those decoders take:
// - TGA: true colour, 24 bits, rows stored bottom-up (image descriptor 0), plain (type 2) or
//   run-length coded (type 10) with packets that never cross a row;
// - BMP: a 14-byte file header and the 40-byte information header, 24 bits, bottom-up rows
//   padded to four bytes;
// - PCX: version 5, run-length coded scanlines of the width rounded up to even, either three
//   planes of 24-bit colour or one 8-bit plane with the 768-byte palette at the end.
// Pictures with coverage go into two more: a plain 32-bit TGA (rows bottom-up, 8 bits of alpha)
// for the game, and PNG (8-bit RGBA, no interlacing, one zlib stream in a single IDAT chunk) for
// the desktop's icons.

#include <cstdint>
#include <vector>

#include "tools/imagegen/Image.h"

namespace ImageGen {

using Bytes = std::vector<std::uint8_t>;

Bytes EncodeTga(const Image& image, bool runLength);
Bytes EncodeBmp(const Image& image);
Bytes EncodePcx24(const Image& image);
// Reduces the picture to a fixed 252-colour palette (6 x 7 x 6 levels of red, green and blue)
// with ordered dithering, then writes one 8-bit plane.
Bytes EncodePcx8(const Image& image);
Bytes EncodeTga32(const ArgbImage& image);
Bytes EncodePng(const ArgbImage& image);

}  // namespace ImageGen
