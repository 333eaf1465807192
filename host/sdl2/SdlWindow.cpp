#include "host/sdl2/SdlWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/Debug.h"

namespace host::sdl2 {
namespace {

// The window most recently created and still alive; the message box shows over it.
SdlWindow* s_current = nullptr;

void ShowSdlMessageBox(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                             s_current ? s_current->Handle() : nullptr);
}

}  // namespace

SdlWindow* SdlWindow::Current() {
    return s_current;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const char* title, int pictureWidth, int pictureHeight,
                                             bool fullscreen) {
    if (pictureWidth <= 0 || pictureHeight <= 0) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    window->m_pictureWidth = pictureWidth;
    window->m_pictureHeight = pictureHeight;
    window->m_fullscreen = fullscreen;
    const Uint32 flags = SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window->m_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        pictureWidth, pictureHeight, flags);
    if (!window->m_window) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    s_current = window.get();
    SetMessageBoxHandler(ShowSdlMessageBox);
    return window;
}

SdlWindow::~SdlWindow() {
    EndPresentation();
    if (m_window) {
        if (s_current == this) {
            s_current = nullptr;
            SetMessageBoxHandler(nullptr);
        }
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Rect SdlWindow::ClientRect() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    return Rect{x, y, x + w, y + h};
}

void SdlWindow::DesktopSize(int* width, int* height) const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(m_window));
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) mode.w = m_pictureWidth, mode.h = m_pictureHeight;
    if (width) *width = mode.w;
    if (height) *height = mode.h;
}

bool SdlWindow::BeginPresentation(int width, int height) {
    EndPresentation();
    if (width <= 0 || height <= 0) return false;
    // Presentation must never wait for the retrace: nothing paces the frames but the main loop.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return false;
    }
    // The picture keeps its proportions in a window of another size: scaled and letterboxed.
    SDL_RenderSetLogicalSize(m_renderer, width, height);
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        std::fprintf(stderr, "SDL texture: %s\n", SDL_GetError());
        EndPresentation();
        return false;
    }
    m_textureWidth = width;
    m_textureHeight = height;
    m_pictureWidth = width;
    m_pictureHeight = height;
    if (!m_fullscreen) SDL_SetWindowSize(m_window, width, height);
    return true;
}

void SdlWindow::EndPresentation() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_textureWidth = m_textureHeight = 0;
}

bool SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    m_fullscreen = fullscreen;
    if (!fullscreen) SDL_SetWindowSize(m_window, m_pictureWidth, m_pictureHeight);
    return true;
}

bool SdlWindow::Present(const Surface& picture) {
    if (!m_renderer || !m_texture) return false;
    if (picture.Width() != m_textureWidth || picture.Height() != m_textureHeight) return false;
    if (SDL_UpdateTexture(m_texture, nullptr, picture.Pixels(), picture.PitchBytes()) != 0) return false;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(m_renderer);
    return true;
}

void SdlWindow::ShowSystemCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const {
    float x = static_cast<float>(windowX), y = static_cast<float>(windowY);
    if (m_renderer) {
        SDL_RenderWindowToLogical(m_renderer, windowX, windowY, &x, &y);
    }
    const int px = std::clamp(static_cast<int>(x), 0, std::max(0, m_pictureWidth - 1));
    const int py = std::clamp(static_cast<int>(y), 0, std::max(0, m_pictureHeight - 1));
    if (pictureX) *pictureX = px;
    if (pictureY) *pictureY = py;
}

}  // namespace host::sdl2
