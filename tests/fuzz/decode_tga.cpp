// The TGA decoder on arbitrary bytes: it must never read or write out of bounds, and it either
// fills the bitmap completely or leaves it empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodeCheck.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Densest TGA coding: colour-mapped run packets, 2 bytes for 128 pixels.
    return CheckDecoder(DecodeTga, data, size, 64);
}
