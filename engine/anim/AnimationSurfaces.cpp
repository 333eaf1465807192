#include "engine/anim/AnimationSurfaces.h"

#include <cstdint>

#include "engine/library/AniGifResource.h"
#include "engine/library/Library.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/SurfaceList.h"

host::Surface* SurfaceListAnimationSurfaces::CreateSurface(const char* name, int width, int height) {
    return m_list.Create(name, width, height, host::kCapsOffscreenPlain);
}

host::Surface* SurfaceListAnimationSurfaces::FindSurface(const char* name) {
    return m_list.Find(name, nullptr);
}

void SurfaceListAnimationSurfaces::ReleaseSurface(host::Surface** surface) {
    if (!surface) return;
    m_list.Release(*surface);
    *surface = nullptr;
}

bool SurfaceListAnimationSurfaces::CopyImageToSurface(Bitmap* image, host::Surface* surface, int x, int y,
                                                      bool keyed) {
    if (!image || !surface || image->bpp != 32 || image->IsEmpty()) return false;
    // The atlas builder keeps every image inside its cell; the clip below only keeps a caller
    // that does not from writing outside the surface.
    const uint32_t key = image->colorKey;
    const uint32_t* source = image->Pixels32();
    for (int row = 0; row < image->height; ++row) {
        const int targetY = y + row;
        if (targetY < 0 || targetY >= surface->Height()) continue;
        uint32_t* target = surface->Row(targetY);
        const uint32_t* from = source + static_cast<size_t>(row) * static_cast<size_t>(image->width);
        for (int column = 0; column < image->width; ++column) {
            const int targetX = x + column;
            if (targetX < 0 || targetX >= surface->Width()) continue;
            const uint32_t pixel = from[column];
            target[targetX] = (keyed && (pixel >> 24) < 128) ? key : pixel;
        }
    }
    if (keyed) surface->SetColorKey(key, key);
    return true;
}

namespace {

class LibraryFrames : public AnimationFrames {
  public:
    Bitmap* GetFrame(const std::string& aniGifName, int32_t frame, int32_t* frameCount) override {
        return static_cast<Bitmap*>(Libraries::AccessObjectData(
            false, "AniGifs", aniGifName, reinterpret_cast<void*>(static_cast<intptr_t>(frame)), frameCount));
    }
    void Release(const std::string& aniGifName) override {
        Libraries::ReleaseObjectData("AniGifs", aniGifName);
    }
    // The count of the frames that decode, read from the GIF's records where the file is whole;
    // the frames are kept only when an atlas needs them.
    int32_t CountFrames(const std::string& aniGifName) override {
        const LibraryObject* object = AniGifLibrary.FindObject(aniGifName);
        LibraryData* data =
            object && !object->dataName.empty() ? AniGifLibrary.FindData(object->dataName) : nullptr;
        auto* gif = data ? dynamic_cast<AniGifResource*>(data->resource.get()) : nullptr;
        return gif ? gif->CountFrames() : 0;
    }
};

// Until the renderer installs its own, atlases live in this list. It is never destroyed, so that
// animations still alive at static destruction can release their atlases into it.
constexpr int kDefaultScreenWidth = 800;
AnimationSurfaces& DefaultSurfaces() {
    static SurfaceList* list = new SurfaceList;
    static SurfaceListAnimationSurfaces* surfaces =
        new SurfaceListAnimationSurfaces(*list, kDefaultScreenWidth);
    return *surfaces;
}
LibraryFrames s_defaultFrames;
AnimationSurfaces* s_surfaces = nullptr;
AnimationFrames* s_frames = nullptr;

}  // namespace

namespace Animations {

void SetSurfaces(AnimationSurfaces* surfaces) {
    s_surfaces = surfaces;
}
void SetFrames(AnimationFrames* frames) {
    s_frames = frames;
}
AnimationSurfaces& Surfaces() {
    return s_surfaces ? *s_surfaces : DefaultSurfaces();
}
AnimationFrames& Frames() {
    return s_frames ? *s_frames : s_defaultFrames;
}

}  // namespace Animations
