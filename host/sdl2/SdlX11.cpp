#include "host/sdl2/SdlX11.h"

#include <X11/Xutil.h>

namespace host::sdl2 {

X11SurfacePuts::~X11SurfacePuts() {
    Reset();
}

void X11SurfacePuts::Reset() {
    if (m_image) {
        m_image->data = nullptr;  // the pixels are SDL's
        XDestroyImage(m_image);
    }
    if (m_gc) XFreeGC(m_for.display, m_gc);
    m_image = nullptr;
    m_gc = nullptr;
    m_for = {};
}

bool X11SurfacePuts::Prepare(SDL_Window* window, const SDL_Surface* surface) {
    const X11Window target = X11WindowOf(window);
    const Key key{target.display, target.window, surface->pixels, surface->w, surface->h, surface->pitch};
    // Decided once for each surface: a refusal costs no round trip to the server every frame.
    if (key == m_for) return m_image != nullptr;
    Reset();
    m_for = key;
    // Only the X server's usual 32-bit layout, the one the picture has: SDL then made the surface
    // in it, and the image below describes the surface's own bytes.
    if (!target.display || surface->format->format != SDL_PIXELFORMAT_RGB888) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(target.display, target.window, &attributes)) return false;
    const Visual* visual = attributes.visual;
    if (!visual || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return false;
    XImage* image =
        XCreateImage(target.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                     static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                     static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (!image) return false;
    image->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
    GC gc = image->bits_per_pixel == 32 ? XCreateGC(target.display, target.window, 0, nullptr) : nullptr;
    if (!gc) {
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    m_image = image;
    m_gc = gc;
    return true;
}

void X11SurfacePuts::Put(const SDL_Rect* rects, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        XPutImage(m_for.display, m_for.window, m_gc, m_image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                  static_cast<unsigned>(r.h));
    }
    XFlush(m_for.display);
}

}  // namespace host::sdl2
