#include "engine/PendingSubsystems.h"

#include <cstring>

#include "platform/Bitmap.h"
#include "platform/Log.h"

namespace Pending {

namespace {
// Names the stand-in in the log, so a run shows which steps are not the real ones yet.
void Note(const char* what) {
    Log::Printf("(pending) %s\n", what);
}
}  // namespace

namespace Renderer {
bool Init(int, int, IniFile&) {
    Note("Renderer::Init");
    return true;
}
void Shutdown() {
    Note("Renderer::Shutdown");
}
void SetVariable(const std::string&, const std::string&) {}
void DrawLayers(Surface*) {}
void DrawItems(Surface*) {}
void DrawCursor(Surface*) {}
void OnSceneChanged(Level*) {}
void ReleaseAllSurfaces() {
    Note("Renderer::ReleaseAllSurfaces");
}

bool CopySurfaceToImage(Bitmap* image, Surface* surface, const Rect* rect) {
    if (!image || !surface || !rect) return false;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (rect->left < 0 || rect->top < 0 || width <= 0 || height <= 0 || rect->right > surface->Width() ||
        rect->bottom > surface->Height())
        return false;
    if (!image->Create(width, height, 32)) return false;
    image->Clear();
    image->colorKey = 0;
    void* bits = nullptr;
    int pitch = 0;
    if (surface->Lock(&bits, &pitch) != host::kDDOk) return false;
    const auto* first = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y)
        std::memcpy(image->pixels + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                    first + static_cast<size_t>(rect->top + y) * static_cast<size_t>(pitch) +
                        static_cast<size_t>(rect->left) * 4,
                    static_cast<size_t>(width) * 4);
    surface->Unlock();
    return true;
}
}  // namespace Renderer

namespace Animations {
bool LoadAll() {
    Note("Animations::LoadAll");
    return true;
}
void Shutdown() {
    Note("Animations::Shutdown");
}
}  // namespace Animations

}  // namespace Pending
