#include "game/RendererLink.h"

#include <algorithm>
#include <cstring>

#include "platform/SurfaceList.h"

namespace RendererLink {
namespace {

SurfaceList& NamedSurfaces() {
    static SurfaceList list;
    return list;
}

}  // namespace

Surface* FindSurface(const char* name) {
    return NamedSurfaces().Find(name, nullptr);
}

Surface* CreateSurface(const char* name, int width, int height) {
    return NamedSurfaces().Create(name, width, height, host::kCapsOffscreenPlain);
}

void ReleaseSurface(Surface* surface) {
    if (surface) NamedSurfaces().Release(surface);
}

void ReleaseAllSurfaces() {
    NamedSurfaces().ReleaseAll();
}

int SurfaceCount() {
    return static_cast<int>(NamedSurfaces().Entries().size());
}

void DrawSurface(Surface* target, int x, int y, Surface* source, const Rect* sourceRect, int flags) {
    if (!target || !source) return;
    Rect rect = sourceRect ? *sourceRect : Rect{0, 0, source->Width(), source->Height()};
    const int64_t width = target->Width();
    const int64_t height = target->Height();
    if (x < 0) rect.left -= x, x = 0;
    if (x + static_cast<int64_t>(rect.right) - rect.left > width)
        rect.right = static_cast<int32_t>(rect.left + width - x);
    if (y < 0) rect.top -= y, y = 0;
    if (y + static_cast<int64_t>(rect.bottom) - rect.top > height)
        rect.bottom = static_cast<int32_t>(rect.top + height - y);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    target->BltFast(x, y, source, &rect, flags ? host::kBltFastSrcColorKey : host::kBltFastNoColorKey);
}

bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect& rect) {
    if (!image || !surface) return false;
    const int width = std::max(0, rect.right - rect.left);
    const int height = std::max(0, rect.bottom - rect.top);
    if (!image->Create(width, height, 32)) return false;
    image->Clear();
    image->colorKey = 0;
    const int left = std::max(rect.left, 0), right = std::min(rect.right, surface->Width());
    const int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, surface->Height());
    if (right <= left || image->IsEmpty()) return true;
    for (int row = top; row < bottom; ++row)
        std::memcpy(image->Pixels32() + static_cast<size_t>(row - rect.top) * static_cast<size_t>(width) +
                        (left - rect.left),
                    surface->Row(row) + left, static_cast<size_t>(right - left) * 4);
    return true;
}

bool CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y) {
    if (!image || !surface || image->bpp != 32 || image->IsEmpty()) return false;
    const int64_t left = std::max<int64_t>(x, 0),
                  right = std::min<int64_t>(int64_t{x} + image->width, surface->Width());
    const int64_t top = std::max<int64_t>(y, 0),
                  bottom = std::min<int64_t>(int64_t{y} + image->height, surface->Height());
    for (int64_t row = top; row < bottom; ++row)
        if (right > left)
            std::memcpy(surface->Row(static_cast<int>(row)) + left,
                        image->Pixels32() + (row - y) * image->width + (left - x),
                        static_cast<size_t>(right - left) * 4);
    return true;
}

Surface* GetAniGifSurface(const char*) {
    return nullptr;
}

void SetItemCacheDirty() {}

}  // namespace RendererLink
