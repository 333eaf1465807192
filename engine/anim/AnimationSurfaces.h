#pragma once
// What the sprite animations need from their neighbours, as two small services:
//  - AnimationSurfaces: the named display surfaces the atlases live in (the renderer's surface
//    list) and the keyed copy of an image into one, with the screen width that caps atlas rows;
//  - AnimationFrames: the frames of an "AniGifs" library object.
// The defaults work on their own: a surface list of this module at a screen width of 800, and
// the AniGifs library through Libraries::AccessObjectData. The renderer installs its own surfaces
// service at set-up so that atlases share its list; tests install fakes.

#include <cstdint>
#include <string>

class Bitmap;
class SurfaceList;
namespace host {
class Surface;
}

class AnimationSurfaces {
  public:
    virtual ~AnimationSurfaces() = default;
    // A new surface of that name (a surface of the same name is released first); null on failure.
    virtual host::Surface* CreateSurface(const char* name, int width, int height) = 0;
    // The surface of that name (compared without regard to case), or null.
    virtual host::Surface* FindSurface(const char* name) = 0;
    // Releases *surface (when it is one of the list's) and sets it to null.
    virtual void ReleaseSurface(host::Surface** surface) = 0;
    // Copies the whole image with its top-left at (x, y); with `keyed`, pixels whose alpha is
    // below 128 become the image's colour key, which becomes the surface's source colour key.
    virtual bool CopyImageToSurface(Bitmap* image, host::Surface* surface, int x, int y, bool keyed) = 0;
    // The widest row an atlas may have.
    virtual int ScreenWidth() = 0;
};

// Over a SurfaceList, on a 32-bit display.
class SurfaceListAnimationSurfaces : public AnimationSurfaces {
  public:
    SurfaceListAnimationSurfaces(SurfaceList& list, int screenWidth)
        : m_list(list), m_screenWidth(screenWidth) {}
    host::Surface* CreateSurface(const char* name, int width, int height) override;
    host::Surface* FindSurface(const char* name) override;
    void ReleaseSurface(host::Surface** surface) override;
    bool CopyImageToSurface(Bitmap* image, host::Surface* surface, int x, int y, bool keyed) override;
    int ScreenWidth() override { return m_screenWidth; }

  private:
    SurfaceList& m_list;
    int m_screenWidth;
};

class AnimationFrames {
  public:
    virtual ~AnimationFrames() = default;
    // Frame `frame` of the object as a 32-bit image that the source keeps (changed in place by
    // the atlas builder), or null; *frameCount receives the object's frame count when known.
    virtual Bitmap* GetFrame(const std::string& aniGifName, int32_t frame, int32_t* frameCount) = 0;
    // Lets the source drop the object's decoded data.
    virtual void Release(const std::string& aniGifName) = 0;
    // The object's frame count; a source that can tell it without decoding a frame says so here.
    virtual int32_t CountFrames(const std::string& aniGifName) {
        int32_t count = 0;
        GetFrame(aniGifName, 0, &count);
        return count;
    }
};

namespace Animations {

// Install a service; null returns to the default. The service must outlive its use, and the
// surfaces service must be installed while no atlas exists (before LoadAll or after Shutdown).
void SetSurfaces(AnimationSurfaces* surfaces);
void SetFrames(AnimationFrames* frames);
AnimationSurfaces& Surfaces();
AnimationFrames& Frames();

}  // namespace Animations
