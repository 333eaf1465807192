#pragma once
// The X11 connection and window under an SDL window, for the few things SDL's own calls do at a
// cost the game feels every frame: waiting for the connection, and sending small parts of the
// window surface.

#include <SDL.h>
#include <SDL_syswm.h>

namespace host::sdl2 {

struct X11Window {
    Display* display = nullptr;  // SDL's connection; null where the window is not on X11
    ::Window window = 0;
};

// Where SDL shows `window` through X11: its connection and window; nothing for another driver.
inline X11Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

// Sends parts of an SDL window surface to its X11 window as plain image requests, over SDL's own
// connection and in order with its requests. SDL's update puts the parts through shared memory and
// then waits for the server to answer, a round trip of system calls in every frame; a request that
// carries the pixels needs no answer, since the server never reads the surface afterwards. For
// small parts only: a large one is cheaper through shared memory.
class X11SurfacePuts {
  public:
    X11SurfacePuts() = default;
    ~X11SurfacePuts();
    X11SurfacePuts(const X11SurfacePuts&) = delete;
    X11SurfacePuts& operator=(const X11SurfacePuts&) = delete;

    // Ready to send parts of `surface`, the window surface of `window`; false where the window is
    // not on X11 or the surface has another pixel layout than the server's usual 32-bit one. Asks
    // the server once for each surface.
    bool Prepare(SDL_Window* window, const SDL_Surface* surface);
    // Sends the rectangles of the surface (within it) and flushes the connection. After Prepare.
    void Put(const SDL_Rect* rects, int count);
    // Lets go of the server's resources; before SDL's window goes.
    void Reset();

  private:
    // The surface decided on last, and the window it shows in.
    struct Key {
        Display* display = nullptr;
        ::Window window = 0;
        const void* pixels = nullptr;
        int width = 0, height = 0, pitch = 0;
        bool operator==(const Key&) const = default;
    };
    Key m_for;
    GC m_gc = nullptr;
    XImage* m_image = nullptr;  // null: refused; else describes the surface's pixels, which stay SDL's
};

}  // namespace host::sdl2
