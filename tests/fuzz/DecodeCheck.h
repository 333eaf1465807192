#pragma once
// The shared body of the image decoder fuzz targets: a decoder on arbitrary bytes must never read
// or write out of bounds, and it either fills the bitmap completely or leaves it empty. What it
// fills is never larger than a scene a side, nor than the input's bytes could code at
// `densestPixelsPerByte` (the densest coding of the decoder's formats; 0 where none bounds it),
// so that a small input never makes a large picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"

inline int CheckDecoder(int (*decode)(const uint8_t*, int, Bitmap*), const uint8_t* data, size_t size,
                        double densestPixelsPerByte) {
    if (size > (1u << 24)) return 0;
    // A copy of exactly the input's size, so that any read past the end is seen.
    std::vector<uint8_t> bytes(data, data + size);
    Bitmap bitmap;
    const int result = decode(bytes.data(), static_cast<int>(bytes.size()), &bitmap);
    if (result == 0) {
        if (!bitmap.IsEmpty() || bitmap.width != 0 || bitmap.height != 0) std::abort();
        return 0;
    }
    if (bitmap.IsEmpty() || bitmap.size != bitmap.width * bitmap.height * (bitmap.bpp / 8)) std::abort();
    if (bitmap.width > Bitmap::kMaxDecodedSide || bitmap.height > Bitmap::kMaxDecodedSide) std::abort();
    if (densestPixelsPerByte > 0 &&
        static_cast<double>(bitmap.width) * bitmap.height > static_cast<double>(size) * densestPixelsPerByte)
        std::abort();
    // Touch every pixel byte so that a half-made bitmap shows up under the sanitizers.
    volatile uint32_t sum = 0;
    for (int i = 0; i < bitmap.size; ++i) sum = sum + bitmap.pixels[i];
    return 0;
}
