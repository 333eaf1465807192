// The renderer's blits, its named surfaces and the copies between software images and surfaces.
// Surfaces are 32-bit XRGB here (the display is always 32-bit), so a copy is a row copy, with
// the colour key written in place of every pixel that a keyed copy finds transparent.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "platform/Log.h"

namespace {

// Cuts a source rectangle to the image and moves the destination with it, then cuts both to
// the surface, so that neither side is read or written outside its bounds. False when nothing
// is left.
bool ClipCopy(const Bitmap& image, Rect* rect, const Surface& surface, int* x, int* y) {
    int64_t left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    int64_t dx = *x, dy = *y;
    if (left < 0) {
        dx -= left;
        left = 0;
    }
    if (top < 0) {
        dy -= top;
        top = 0;
    }
    right = std::min<int64_t>(right, image.width);
    bottom = std::min<int64_t>(bottom, image.height);
    if (dx < 0) {
        left -= dx;
        dx = 0;
    }
    if (dy < 0) {
        top -= dy;
        dy = 0;
    }
    right = std::min<int64_t>(right, left + (surface.Width() - dx));
    bottom = std::min<int64_t>(bottom, top + (surface.Height() - dy));
    if (right <= left || bottom <= top) return false;
    *rect = Rect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                 static_cast<int32_t>(bottom)};
    *x = static_cast<int>(dx);
    *y = static_cast<int>(dy);
    return true;
}

}  // namespace

void Renderer::ClipBlitRect(Rect* sourceRect, int* x, int* y, Surface* target) {
    const int64_t w = target->Width(), h = target->Height();
    int64_t left = sourceRect->left, top = sourceRect->top, right = sourceRect->right,
            bottom = sourceRect->bottom;
    int64_t px = *x, py = *y;
    if (px < 0) {
        left -= px;
        px = 0;
    }
    if (px + (right - left) > w) right = left + w - px;
    if (py < 0) {
        top -= py;
        py = 0;
    }
    if (py + (bottom - top) > h) bottom = top + h - py;
    // Whatever is left lies within the int range: the target is at most kMaxSide wide.
    auto narrow = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    *sourceRect = Rect{narrow(left), narrow(top), narrow(right), narrow(bottom)};
    *x = narrow(px);
    *y = narrow(py);
}

int32_t Renderer::DrawSurface(Surface* target, int x, int y, Surface* source, const Rect* sourceRect,
                              int flags) {
    if (!target || !source) return host::kDDErrInvalidParams;
    Rect rect = sourceRect ? *sourceRect : Rect{0, 0, source->Width(), source->Height()};
    ClipBlitRect(&rect, &x, &y, target);
    while (target->GetBltStatus() == host::kDDErrWasStillDrawing) {
    }
    if (rect.right <= rect.left || rect.bottom <= rect.top) return host::kDDOk;
    // The display refuses a rectangle that leaves the source.
    const uint32_t mode = (flags & 1) ? host::kBltFastSrcColorKey : host::kBltFastNoColorKey;
    return target->BltFast(x, y, source, &rect, mode | host::kBltFastWait);
}

Surface* Renderer::FindSurface(const char* name, Rect* rect) {
    return surfaces.Find(name, rect);
}

Surface* Renderer::CreateSurface(const char* name, int width, int height) {
    return surfaces.Create(name, width, height, host::kCapsOffscreenPlain);
}

void Renderer::ReleaseSurface(Surface** surface) {
    if (!surface) return;
    surfaces.Release(*surface);
    *surface = nullptr;
}

void Renderer::ReleaseAllSurfaces() {
    m_redraw.Settle();
    // The animations' atlases live in this list: they let go of them first, so that no action
    // keeps a pointer to a released surface; each is made again when its action next plays.
    for (const auto& animation : Animations::List)
        for (const auto& action : animation->actions) action->LoadSurfaces(false);
    surfaces.ReleaseAll();
    // A sheet that could not be made is tried, and reported, again after a display switch.
    m_reported.clear();
}

bool Renderer::CopyImageRectToSurface(Bitmap* image, const Rect* sourceRect, Surface* surface, int x, int y,
                                      bool keyed) {
    if (!image || !sourceRect || !surface || image->IsEmpty()) return false;
    Rect rect = *sourceRect;
    const bool any = ClipCopy(*image, &rect, *surface, &x, &y);
    // The lock names the part written, for a surface that records its changes.
    const Rect written =
        any ? Rect{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)} : Rect{};
    void* bits = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(surface, &bits, &pitch, &written)) return false;
    const uint32_t key = image->colorKey;
    if (any) {
        const int count = rect.right - rect.left;
        for (int row = rect.top; row < rect.bottom; ++row) {
            uint32_t* out = surface->Row(row - rect.top + y) + x;
            if (image->bpp == 32) {
                const uint32_t* in = image->Pixels32() + static_cast<size_t>(row) * image->width + rect.left;
                if (!keyed) {
                    std::memcpy(out, in, static_cast<size_t>(count) * 4);
                } else {
                    for (int i = 0; i < count; ++i) out[i] = (in[i] >> 24) < 128 ? key : in[i];
                }
            } else if (image->bpp == 16) {
                // A 16-bit image holds the display's 16-bit layout; widen it for a 32-bit surface.
                const uint16_t* in = image->Pixels16() + static_cast<size_t>(row) * image->width + rect.left;
                for (int i = 0; i < count; ++i) out[i] = Graphics::Color16To32[in[i]];
            }
        }
    }
    Graphics::UnlockSurface(surface);
    if (keyed) Graphics::SetColorKey(surface, key);
    return true;
}

bool Renderer::CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y, bool keyed, int width,
                                  int height) {
    if (!image) return false;
    const Rect rect{0, 0, width ? width : image->width, height ? height : image->height};
    return CopyImageRectToSurface(image, &rect, surface, x, y, keyed);
}

bool Renderer::CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect* rect) {
    if (!image || !rect) return false;
    const int width = std::max(0, rect->right - rect->left);
    const int height = std::max(0, rect->bottom - rect->top);
    if (!image->Create(width, height, 32)) return false;
    image->Clear();
    image->colorKey = 0;
    if (!surface) return false;
    void* bits = nullptr;
    int pitch = 0;
    const Rect nothingWritten{};
    if (!Graphics::LockSurface(surface, &bits, &pitch, &nothingWritten)) return false;
    // Only the part of the rectangle that lies on the surface is read; the rest stays 0.
    for (int row = 0; row < height; ++row) {
        const int64_t sy = static_cast<int64_t>(rect->top) + row;
        if (sy < 0 || sy >= surface->Height()) continue;
        const int64_t first = std::max<int64_t>(rect->left, 0);
        const int64_t last = std::min<int64_t>(rect->right, surface->Width());
        if (last <= first) continue;
        std::memcpy(image->Pixels32() + static_cast<size_t>(row) * width + (first - rect->left),
                    std::as_const(*surface).Row(static_cast<int>(sy)) + first,
                    static_cast<size_t>(last - first) * 4);
    }
    Graphics::UnlockSurface(surface);
    return true;
}

Surface* Renderer::AtlasSurfaces::CreateSurface(const char* name, int width, int height) {
    return m_owner.CreateSurface(name, width, height);
}

Surface* Renderer::AtlasSurfaces::FindSurface(const char* name) {
    return m_owner.FindSurface(name, nullptr);
}

void Renderer::AtlasSurfaces::ReleaseSurface(Surface** surface) {
    m_owner.ReleaseSurface(surface);
}

bool Renderer::AtlasSurfaces::CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y, bool keyed) {
    return m_owner.CopyImageToSurface(image, surface, x, y, keyed);
}

int Renderer::AtlasSurfaces::ScreenWidth() {
    return m_owner.screenWidth > 0 ? m_owner.screenWidth : kSheetWidth;
}
