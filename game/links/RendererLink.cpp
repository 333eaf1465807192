#include "game/links/RendererLink.h"

#include "engine/render/Renderer.h"

namespace RendererLink {

Surface* FindSurface(const char* name) {
    return TheRenderer.FindSurface(name, nullptr);
}

Surface* CreateSurface(const char* name, int width, int height) {
    return TheRenderer.CreateSurface(name, width, height);
}

void ReleaseSurface(Surface* surface) {
    TheRenderer.ReleaseSurface(&surface);
}

void ReleaseAllSurfaces() {
    TheRenderer.ReleaseAllSurfaces();
}

void DrawSurface(Surface* target, int x, int y, Surface* source, const Rect* sourceRect, int flags) {
    TheRenderer.DrawSurface(target, x, y, source, sourceRect, flags);
}

bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect& rect) {
    return TheRenderer.CopySurfaceToImage(image, surface, &rect);
}

bool CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y) {
    return TheRenderer.CopyImageToSurface(image, surface, x, y, false);
}

Surface* GetAniGifSurface(const char* name) {
    return ::GetAniGifSurface(name);
}

void SetItemCacheDirty() {
    TheRenderer.itemCacheDirty = 1;
}

}  // namespace RendererLink
