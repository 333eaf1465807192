// Sprite sheets: the frames of an "AniGifs" object laid out in rows of at most 800 pixels in one
// keyed surface of the renderer's list, named after the object and made on first request. With
// w x h the size of frame 0 and n frames, a row holds 800 / w frames and frame i lies at
// ((i mod per row) x w, (i div per row) x h). Pixels whose colour equals the first pixel of frame 0
// are transparent.
#include <algorithm>
#include <cstdint>

#include "engine/library/Library.h"
#include "engine/render/Renderer.h"
#include "platform/Log.h"

namespace {

Bitmap* AniGifFrame(const char* name, int32_t frame, int32_t* count) {
    return static_cast<Bitmap*>(Libraries::AccessObjectData(
        false, "AniGifs", name, reinterpret_cast<void*>(static_cast<intptr_t>(frame)), count));
}

}  // namespace

Surface* GetAniGifSurface(const char* name) {
    Renderer& renderer = TheRenderer;
    if (!name) return nullptr;
    if (Surface* sheet = renderer.FindSurface(name, nullptr)) return sheet;
    // A sheet that could not be made is not asked of the library again until the surfaces are
    // released, so a missing sprite costs nothing per frame.
    const std::string failedKey = std::string("sheet:") + name;
    if (renderer.m_reported.count(failedKey)) return nullptr;
    auto fail = [&](const char* why) -> Surface* {
        if (renderer.FirstReport(failedKey)) Log::Printf("GetAniGifSurface( %s ). %s\n", name, why);
        return nullptr;
    };

    int32_t count = 0;
    Bitmap* first = AniGifFrame(name, 0, &count);
    if (!first || first->bpp != 32 || first->IsEmpty() || count <= 0) return fail("No frames");
    const int w = first->width, h = first->height;
    if (w <= 0 || h <= 0 || w > Renderer::kSheetWidth) return fail("Frame size out of range");
    const uint32_t key = first->Pixels32()[0] & 0x00FFFFFF;
    const int perRow = Renderer::kSheetWidth / w;
    const int64_t rows = (static_cast<int64_t>(count) + perRow - 1) / perRow;
    const int64_t sheetHeight = rows * h;
    if (sheetHeight > Graphics::kMaxSurfaceHeight) return fail("Too many frames");
    Surface* sheet = renderer.CreateSurface(name, w * std::min(perRow, count), static_cast<int>(sheetHeight));
    if (!sheet) return fail("No surface");

    for (int32_t i = 0; i < count; ++i) {
        Bitmap* frame = AniGifFrame(name, i, nullptr);
        if (!frame || frame->bpp != 32 || frame->IsEmpty()) continue;
        // The library's copy of the frame is changed in place: the key colour becomes transparent.
        uint32_t* pixels = frame->Pixels32();
        const int64_t n = static_cast<int64_t>(frame->width) * frame->height;
        for (int64_t p = 0; p < n; ++p)
            pixels[p] = (pixels[p] & 0x00FFFFFF) | ((pixels[p] & 0x00FFFFFF) == key ? 0u : 0xFF000000u);
        // A frame larger than frame 0 is cut to its cell, never written into its neighbours.
        const Rect cell{0, 0, std::min(frame->width, w), std::min(frame->height, h)};
        renderer.CopyImageRectToSurface(frame, &cell, sheet, (i % perRow) * w, (i / perRow) * h, true);
    }
    return sheet;
}
