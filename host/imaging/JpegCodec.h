#pragma once
// JPEG coding over libjpeg-turbo, with an error handler that returns failure instead of ending
// the process. The imaging kit uses it; callers that decode into storage of their own give the
// kit a JpegRowSink.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// Where the decoder writes a picture: 4 bytes a pixel, blue, green, red and 255.
class JpegRowSink {
  public:
    virtual ~JpegRowSink() = default;
    // Called once, when the size is known and within the caps: the first byte of the top row,
    // and in *pitch the distance in bytes from a row to the one below it (negative for storage
    // that counts rows from the bottom). Null refuses the picture.
    virtual uint8_t* Begin(int width, int height, ptrdiff_t* pitch) = 0;
    // Rows first to first + count - 1, counted from the top, hold their final pixels.
    virtual void RowsDone(int first, int count) {
        (void)first;
        (void)count;
    }
};

// Decodes into the sink's rows, top row first. False for data that does not decode, for colour
// spaces that do not convert to RGB and for images larger than maxSide in either direction or
// maxPixels in all, which are refused from the header before any pixel is decoded; after a
// failure past Begin the rows hold no complete picture. Recoverable damage (stray bytes between
// markers, data that ends early and is padded) is decoded as libjpeg repairs it, without a
// message.
bool DecodeJpegBytes(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, JpegRowSink* sink);
// Encodes top-down RGB rows as a baseline JFIF JPEG.
bool EncodeJpegBytes(const uint8_t* rgb, int width, int height, int quality, std::vector<uint8_t>* out);

}  // namespace host
