#pragma once
// The renderer's services that the game's pages and text drawing use: the renderer's list of
// named surfaces, the clipped blit, the copies between software images and surfaces, the
// "AniGifs" sprite sheets and the item cache's dirty flag. Every page reaches the renderer through
// these functions only; each forwards to TheRenderer (engine/Renderer.h).

#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Graphics.h"

namespace RendererLink {

// Renderer::FindSurface: the named surface, or null.
Surface* FindSurface(const char* name);
// Renderer::CreateSurface: a new zero-filled surface of that name (an older one of the name is
// released first), or null when it cannot be made.
Surface* CreateSurface(const char* name, int width, int height);
// Renderer::ReleaseSurface.
void ReleaseSurface(Surface* surface);
// Renderer::ReleaseAllSurfaces. Whoever calls it also makes the text drawing forget its last
// cached surface (TextDrawing::ForgetCachedSurface).
void ReleaseAllSurfaces();

// Renderer::DrawSurface: the rectangle of source (all of it when null) to (x, y) of target,
// clipped to the target; flags 1 uses the source's colour key.
void DrawSurface(Surface* target, int x, int y, Surface* source, const Rect* sourceRect, int flags);

// Renderer::CopySurfaceToImage: the image becomes the rectangle's size, 32 bpp, cleared, colour
// key 0, and receives the pixels of the rectangle that lie inside the surface.
bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect& rect);
// Renderer::CopyImageToSurface without colour key: the whole image with its top-left at (x, y);
// pixels that fall outside the surface are not written.
bool CopyImageToSurface(Bitmap* image, Surface* surface, int x, int y);

// GetAniGifSurface: the sprite sheet of an "AniGifs" object, or null.
Surface* GetAniGifSurface(const char* name);
// Renderer::itemCacheDirty := true.
void SetItemCacheDirty();

}  // namespace RendererLink
