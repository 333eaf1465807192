#pragma once
// Stand-ins for the two engine subsystems that the frame and the program's start-up call but that
// are not part of the program yet: the renderer and the sprite animations. Each keeps the name and
// the calling form of the real one under the namespace Pending, does nothing and succeeds, so the
// real one replaces it by dropping the prefix. Their set-up and release steps leave a line in the
// log, so a run shows where they stand in the order. The surface-to-image copy is the real rule,
// since the screenshot depends on it.

#include <string>

#include "platform/Graphics.h"

class Bitmap;
class IniFile;
class Level;

namespace Pending {

namespace Renderer {
bool Init(int width, int height, IniFile& settings);
void Shutdown();
void SetVariable(const std::string& name, const std::string& value);
void DrawLayers(Surface* target);
void DrawItems(Surface* target);
void DrawCursor(Surface* target);
void OnSceneChanged(Level* level);
void ReleaseAllSurfaces();
// Recreates the image at the rectangle's size, 32 bpp, cleared, colour key 0, and copies the
// rectangle of the surface into it. False when the surface cannot be locked or the rectangle does
// not lie inside it.
bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect* rect);
}  // namespace Renderer

namespace Animations {
bool LoadAll();
void Shutdown();
}  // namespace Animations

}  // namespace Pending
