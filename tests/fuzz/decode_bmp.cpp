// The BMP decoder on arbitrary bytes: it must never read or write out of bounds, and it either
// fills the bitmap completely or leaves it empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodeCheck.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Densest BMP coding: 8-bit run-length, 2 bytes for 255 pixels.
    return CheckDecoder(DecodeBmp, data, size, 127.5);
}
