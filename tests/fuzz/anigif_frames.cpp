// Animated GIF frames through the library resource: any file must give frames whose bitmaps
// match their sizes, and requests for frames that do not exist must give nothing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/library/AniGifResource.h"
#include "fuzz/WorkFolder.h"

namespace {

void EnterWorkFolder() {
    if (EnterNewWorkFolder()) std::filesystem::create_directories("Data/Library/AniGifs");
}

void* FrameArgument(intptr_t frame) {
    return reinterpret_cast<void*>(frame);
}

void CheckFrame(const Bitmap* bitmap) {
    if (!bitmap || bitmap->IsEmpty()) return;
    if (bitmap->bpp != 32 || int64_t{bitmap->width} * bitmap->height * 4 != bitmap->size) std::abort();
    if (bitmap->size > 0 && (bitmap->Pixels32()[bitmap->width * bitmap->height - 1] >> 24) != 255)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterWorkFolder();
    {
        std::ofstream out("Data/Library/AniGifs/fuzz.gif", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    AniGifResource resource;
    resource.SetPath("Data\\Library\\AniGifs\\fuzz.gif");
    int32_t count = -1;
    CheckFrame(static_cast<Bitmap*>(resource.LoadAndGetData(FrameArgument(0), &count)));
    if (count < 0) std::abort();
    for (int32_t frame = count - 1; frame >= 0 && frame >= count - 8; --frame)
        CheckFrame(static_cast<Bitmap*>(resource.GetData(FrameArgument(frame), nullptr)));
    if (resource.GetData(FrameArgument(count), nullptr) != nullptr) std::abort();
    if (resource.GetData(FrameArgument(-1), nullptr) != nullptr) std::abort();
    CheckFrame(resource.GetBitmap());
    return 0;
}
