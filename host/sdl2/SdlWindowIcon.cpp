// The SDL window's icon, kept apart from the window's presentation: SDL copies the picture, so
// the surface made over the caller's pixels lives only for the call.
#include "host/sdl2/SdlWindow.h"

namespace host::sdl2 {

void SdlWindow::SetIcon(const uint32_t* pixels, int width, int height) {
    if (!m_window || !pixels || width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace host::sdl2
