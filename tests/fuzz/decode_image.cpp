// Pictures through the decoder choice that every picture file of the game takes: any bytes go to
// the PCX, BMP, JPEG or TGA decoder by their first bytes, so each decoder also sees the others'
// files and bytes that only look like its own. Whichever decoder is chosen must stay in bounds and
// either fill the bitmap completely or leave it empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodeCheck.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return CheckDecoder(DecodeImage, data, size);
}
