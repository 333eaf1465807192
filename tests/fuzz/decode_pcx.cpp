// The PCX decoder on arbitrary bytes: it must never read or write out of bounds, and it either
// fills the bitmap completely or leaves it empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodeCheck.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Densest PCX coding: one plane, a run of 2 bytes for 63 pixels.
    return CheckDecoder(DecodePcx, data, size, 31.5);
}
