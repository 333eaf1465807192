#pragma once
// JPEG coding over libjpeg-turbo, with an error handler that returns failure instead of ending
// the process. Only the imaging kit uses it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

struct JpegImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top-down, 3 bytes red, green, blue per pixel
};

// False for data that does not decode, for colour spaces that do not convert to RGB and for
// images larger than maxSide in either direction or maxPixels in all.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegImage* out);
// Encodes top-down RGB rows as a baseline JFIF JPEG.
bool EncodeJpegBytes(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out);

}  // namespace host
