// JPEG through the imaging kit and the bitmap decoder: damaged data must give an empty image and
// the failure result, never end the process or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    host::CxImage image(bytes.data(), bytes.size(), host::kCxFormatJpg);
    if (image.IsValid()) {
        const host::CxColor c = image.GetPixelColor(image.GetWidth() - 1, image.GetHeight() - 1);
        (void)c;
    } else if (image.GetWidth() != 0 || image.GetHeight() != 0) {
        std::abort();
    }
    Bitmap bitmap;
    const int result = DecodeJpeg(bytes.data(), static_cast<int>(bytes.size()), &bitmap);
    if (result != (image.IsValid() ? 1 : 0)) std::abort();
    if (result == 0 && !bitmap.IsEmpty()) std::abort();
    return 0;
}
