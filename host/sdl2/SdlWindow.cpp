#include "host/sdl2/SdlWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Debug.h"

namespace host::sdl2 {
namespace {

// The window most recently created and still alive; the message box shows over it.
SdlWindow* s_current = nullptr;

// Only where a desktop can show it: with any other driver SDL would open an X display of its own,
// and a box on a desktop nobody looks at (a test run's) would wait for a click for ever.
void ShowSdlMessageBox(const std::string& title, const std::string& text) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                             s_current ? s_current->Handle() : nullptr);
}

enum class RendererKind { Undecided, Accelerated, Software };

// Decided once for the process: every window of the program presents the same way.
RendererKind s_rendererKind = RendererKind::Undecided;

bool IsSoftwareRasteriser(const char* glRenderer) {
    static constexpr const char* kNames[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    for (const char* name : kNames)
        if (std::strstr(glRenderer, name)) return true;
    return false;
}

// The GL_RENDERER string of the current OpenGL context; null without one.
const char* CurrentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned int name);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

// Tries SDL's accelerated renderer on a hidden window of its own, so that the real window is made
// for the renderer it will get: an OpenGL renderer on a window made without OpenGL has SDL make
// the window anew, which the desktop sees as a second window.
RendererKind ChooseRenderer() {
    if (s_rendererKind != RendererKind::Undecided) return s_rendererKind;
    s_rendererKind = RendererKind::Software;
    // Mesa's software rasteriser starts two pools of threads, one thread per core each, with its
    // first context and keeps them to the end, although the probe's context is all it would get.
    const bool limitThreads = std::getenv("LP_NUM_THREADS") == nullptr;
    if (limitThreads) setenv("LP_NUM_THREADS", "0", 0);
    // Nor does the probe need the renderer's shaders, which a software rasteriser compiles slowly.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    if (SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED)) {
            SDL_RendererInfo info{};
            if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                std::strcmp(info.name, "software") != 0) {
                const bool gl = std::strncmp(info.name, "opengl", 6) == 0;
                const char* glRenderer = gl ? CurrentGlRenderer() : nullptr;
                if (!gl || (glRenderer && !IsSoftwareRasteriser(glRenderer)))
                    s_rendererKind = RendererKind::Accelerated;
            }
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(probe);
    }
    if (limitThreads) unsetenv("LP_NUM_THREADS");  // programs the game starts get the usual
    SDL_ResetHint(SDL_HINT_RENDER_OPENGL_SHADERS);
    // The software renderer draws into the window's own image; without this SDL would put that
    // image through yet another OpenGL texture.
    if (s_rendererKind == RendererKind::Software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return s_rendererKind;
}

SDL_Rect DesktopBounds(SDL_Window* window) {
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_GetDisplayBounds(display, &bounds);
    return bounds;
}

// Rounds toward minus infinity, so positions left of or above the picture stay negative.
int FloorDivide(int64_t numerator, int64_t denominator) {
    int64_t quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return static_cast<int>(quotient);
}

}  // namespace

SDL_Rect LetterboxRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {0, 0, 0, 0};
    SDL_Rect rect{0, 0, outputWidth, outputHeight};
    const int64_t across = int64_t{outputWidth} * pictureHeight;
    const int64_t down = int64_t{outputHeight} * pictureWidth;
    if (across > down)
        rect.w = static_cast<int>(down / pictureHeight);  // bars left and right
    else if (across < down)
        rect.h = static_cast<int>(across / pictureWidth);  // bars above and below
    rect.x = (outputWidth - rect.w) / 2;
    rect.y = (outputHeight - rect.h) / 2;
    return rect;
}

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
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (ChooseRenderer() == RendererKind::Accelerated) flags |= SDL_WINDOW_OPENGL;
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED, width = pictureWidth,
        height = pictureHeight;
    if (fullscreen) {
        // Made borderless over the whole desktop: where no window manager acts on the request for
        // full screen, the window still covers the screen.
        const SDL_Rect bounds = DesktopBounds(nullptr);
        if (bounds.w > 0 && bounds.h > 0) x = bounds.x, y = bounds.y, width = bounds.w, height = bounds.h;
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->m_window = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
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
    const bool accelerated = ChooseRenderer() == RendererKind::Accelerated;
    if (accelerated)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) {
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        return false;
    }
    // The picture's own pixel layout, so that the update is a plain copy of its rows.
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!m_texture) {
        std::fprintf(stderr, "SDL texture: %s\n", SDL_GetError());
        EndPresentation();
        return false;
    }
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    // Smooth scaling in software costs twice the rest of a full-screen frame.
    SDL_SetTextureScaleMode(m_texture, accelerated ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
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
    m_presented = false;
}

const char* SdlWindow::RendererName() const {
    SDL_RendererInfo info{};
    if (!m_renderer || SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

bool SdlWindow::SetFullscreen(bool fullscreen) {
    const bool now =
        (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (now == fullscreen) {
        m_fullscreen = fullscreen;
        return true;
    }
    if (fullscreen) {
        // Covers the desktop by itself first, as a new full-screen window does (see Create).
        const SDL_Rect bounds = DesktopBounds(m_window);
        SDL_SetWindowBordered(m_window, SDL_FALSE);
        SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
        SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    m_fullscreen = fullscreen;
    if (!fullscreen) {
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        SDL_SetWindowSize(m_window, m_pictureWidth, m_pictureHeight);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    return true;
}

bool SdlWindow::Present(const Surface& picture, const ChangeList* /*changed*/) {
    if (!m_renderer || !m_texture) return false;
    if (picture.Width() != m_textureWidth || picture.Height() != m_textureHeight) return false;
    if (SDL_UpdateTexture(m_texture, nullptr, picture.Pixels(), picture.PitchBytes()) != 0) return false;
    m_presented = true;
    return ShowTexture();
}

bool SdlWindow::Repaint() {
    return m_renderer && m_texture && m_presented && ShowTexture();
}

std::string SdlWindow::PresentationName() const {
    return RendererName();
}

bool SdlWindow::ShowTexture() {
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight) != 0) return false;
    const SDL_Rect area = LetterboxRect(outputWidth, outputHeight, m_textureWidth, m_textureHeight);
    if (area.w != outputWidth || area.h != outputHeight) {
        // Bars around the picture: only then is there anything to clear.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    if (SDL_RenderCopy(m_renderer, m_texture, nullptr, &area) != 0) return false;
    SDL_RenderPresent(m_renderer);
    return true;
}

void SdlWindow::ShowSystemCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const SDL_Rect area = LetterboxRect(width, height, m_pictureWidth, m_pictureHeight);
    int x = windowX, y = windowY;
    if (area.w > 0 && area.h > 0) {
        x = FloorDivide(int64_t{windowX - area.x} * m_pictureWidth, area.w);
        y = FloorDivide(int64_t{windowY - area.y} * m_pictureHeight, area.h);
    }
    if (pictureX) *pictureX = x;
    if (pictureY) *pictureY = y;
}

}  // namespace host::sdl2
