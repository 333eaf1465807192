// Pictures through the decoder choice that every picture file of the game takes: any bytes go to
// the PCX, BMP, JPEG or TGA decoder by their first bytes, so each decoder also sees the others'
// files and bytes that only look like its own. Whichever decoder is chosen must stay in bounds and
// either fill the bitmap completely or leave it empty.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/DecodeCheck.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The densest of the PCX, BMP and TGA codings is under 128 pixels a byte; a JPEG's pixels are
    // bounded by its sides alone.
    const bool jpeg = size >= 10 && data[0] != 0x0A && !(data[0] == 'B' && data[1] == 'M') &&
                      std::memcmp(data + 6, "JFIF", 4) == 0;
    return CheckDecoder(DecodeImage, data, size, jpeg ? 0 : 128);
}
