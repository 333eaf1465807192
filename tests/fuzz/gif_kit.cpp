// Animated GIF frames through the imaging kit: every frame that comes back must be whole, and
// reading each of its pixels must stay inside it. The frame count, which a player's animation
// script is made from, must never promise a frame that decoding does not give, whether it is read
// from the records alone or counted by decoding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/imaging/CxImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    host::CxMemFile file(bytes.data(), bytes.size());
    host::CxImageGIF gif;
    std::vector<host::CxImage*> frames;
    gif.DecodeAllFrames(&file, &frames);
    host::CxMemFile counted(bytes.data(), bytes.size());
    if (host::CxImageGIF::CountFramesFromRecords(&counted) > static_cast<int>(frames.size())) std::abort();
    if (host::CxImageGIF::CountFrames(&counted) > static_cast<int>(frames.size())) std::abort();
    volatile uint32_t sum = 0;
    for (host::CxImage* frame : frames) {
        if (!frame || !frame->IsValid()) std::abort();
        for (int y = 0; y < frame->GetHeight(); ++y)
            for (int x = 0; x < frame->GetWidth(); ++x) sum = sum + frame->GetPixelColor(x, y, true).red;
        delete frame;
    }
    return 0;
}
