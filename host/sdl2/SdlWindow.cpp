#include "host/sdl2/SdlWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Debug.h"

// After everything else, for Xlib's macros.
#include "host/sdl2/SdlX11.h"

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

enum class RendererKind { Undecided, Accelerated, WindowSurface };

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

// Whether the X server offers direct rendering, which every hardware OpenGL driver on X needs:
// without it OpenGL can only be a software rasteriser. Asked on a connection of its own: SDL
// shows its own only through a window, and this decides how the window is made. Unknown (no
// connection) counts as offered.
bool XServerOffersDirectRendering() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    int opcode = 0, event = 0, error = 0;
    const bool offered = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                         XQueryExtension(display, "DRI2", &opcode, &event, &error);
    XCloseDisplay(display);
    return offered;
}

// Tries SDL's accelerated renderer on a hidden window of its own, so that the real window is made
// for the renderer it will get: an OpenGL renderer on a window made without OpenGL has SDL make
// the window anew, which the desktop sees as a second window. This loads the OpenGL driver, so it
// runs only where a card may be there to drive.
RendererKind ProbeRenderer() {
    RendererKind kind = RendererKind::WindowSurface;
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
                    kind = RendererKind::Accelerated;
            }
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(probe);
    }
    if (limitThreads) unsetenv("LP_NUM_THREADS");  // programs the game starts get the usual
    SDL_ResetHint(SDL_HINT_RENDER_OPENGL_SHADERS);
    return kind;
}

// From now on every window of the process presents through its window surface. Without the hint,
// SDL would put that surface through an OpenGL texture of its own, and on Linux load OpenGL to
// decide whether to.
void UseWindowSurface() {
    s_rendererKind = RendererKind::WindowSurface;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

RendererKind ChooseRenderer() {
    if (s_rendererKind != RendererKind::Undecided) return s_rendererKind;
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (asked && *asked)
        s_rendererKind =
            SDL_strcasecmp(asked, "software") == 0 ? RendererKind::WindowSurface : RendererKind::Accelerated;
    else if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)
        s_rendererKind = RendererKind::WindowSurface;
    else if (std::strcmp(driver, "x11") == 0 && !XServerOffersDirectRendering())
        s_rendererKind = RendererKind::WindowSurface;
    else
        s_rendererKind = ProbeRenderer();
    if (s_rendererKind == RendererKind::WindowSurface) UseWindowSurface();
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

// For numbers not below 0 and a positive denominator.
int CeilDivide(int64_t numerator, int64_t denominator) {
    return static_cast<int>((numerator + denominator - 1) / denominator);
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

SdlWindow::SdlWindow() : m_puts(std::make_unique<X11SurfacePuts>()) {}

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
    m_pictureWidth = width;
    m_pictureHeight = height;
    if (!m_fullscreen) SDL_SetWindowSize(m_window, width, height);
    if (ChooseRenderer() == RendererKind::Accelerated) {
        // The loop paces its frames itself: a present never waits for the retrace, whatever the
        // environment asks.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED);
        // The picture's own pixel layout, so that an update is a plain copy of its rows.
        if (m_renderer)
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          width, height);
        if (m_texture) {
            SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
            m_presentation = Presentation::Renderer;
            return true;
        }
        std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        UseWindowSurface();  // not tried again for later windows
    }
    if (!SDL_GetWindowSurface(m_window)) {
        std::fprintf(stderr, "SDL window surface: %s\n", SDL_GetError());
        return false;
    }
    m_presentation = Presentation::WindowSurface;
    return true;
}

void SdlWindow::EndPresentation() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    m_texture = nullptr;
    m_renderer = nullptr;
    m_textureHolds = false;
    m_surface = nullptr;
    m_surfacePixels = nullptr;
    m_puts->Reset();
    m_picture = nullptr;
    m_presentation = Presentation::Off;
}

std::string SdlWindow::PresentationName() const {
    if (m_presentation == Presentation::WindowSurface) return "window surface";
    SDL_RendererInfo info{};
    if (m_presentation != Presentation::Renderer || SDL_GetRendererInfo(m_renderer, &info) != 0 || !info.name)
        return "";
    // What SDL made, not what was asked for.
    return std::string(info.name) +
           ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", waits for the retrace" : ", presents at once");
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

bool SdlWindow::Present(const Surface& picture, const ChangeList* changed) {
    if (picture.Width() != m_pictureWidth || picture.Height() != m_pictureHeight) return false;
    switch (m_presentation) {
        case Presentation::Renderer:
            m_picture = &picture;
            return PresentToTexture(picture, changed);
        case Presentation::WindowSurface:
            m_picture = &picture;
            return PresentToSurface(picture, changed);
        case Presentation::Off:
            break;
    }
    return false;
}

bool SdlWindow::Repaint() {
    if (!m_picture) return false;
    if (m_presentation == Presentation::Renderer) return m_textureHolds && ShowTexture();
    // The surface still holds the picture unless SDL made it anew; then it is drawn again.
    if (HoldsPicture(SDL_GetWindowSurface(m_window))) return SDL_UpdateWindowSurface(m_window) == 0;
    return PresentToSurface(*m_picture, nullptr);
}

bool SdlWindow::PresentToTexture(const Surface& picture, const ChangeList* changed) {
    if (!m_textureHolds) changed = nullptr;
    if (changed && changed->Empty()) return true;
    if (!changed) {
        if (SDL_UpdateTexture(m_texture, nullptr, picture.Pixels(), picture.PitchBytes()) != 0) return false;
    } else {
        const Rect whole{0, 0, m_pictureWidth, m_pictureHeight};
        for (const Rect& listed : *changed) {
            const Rect part = Intersection(listed, whole);
            if (part.right <= part.left || part.bottom <= part.top) continue;
            const SDL_Rect rect{part.left, part.top, part.right - part.left, part.bottom - part.top};
            if (SDL_UpdateTexture(m_texture, &rect, picture.Row(part.top) + part.left,
                                  picture.PitchBytes()) != 0)
                return false;
        }
    }
    m_textureHolds = true;
    // A renderer's back buffer holds nothing after a present: the whole picture goes every time.
    return ShowTexture();
}

bool SdlWindow::ShowTexture() {
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight) != 0) return false;
    const SDL_Rect area = LetterboxRect(outputWidth, outputHeight, m_pictureWidth, m_pictureHeight);
    if (area.w != outputWidth || area.h != outputHeight) {
        // Bars around the picture: only then is there anything to clear.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
    }
    if (SDL_RenderCopy(m_renderer, m_texture, nullptr, &area) != 0) return false;
    SDL_RenderPresent(m_renderer);
    return true;
}

bool SdlWindow::HoldsPicture(const SDL_Surface* surface) const {
    return surface && surface == m_surface && surface->pixels == m_surfacePixels &&
           surface->w == m_surfaceWidth && surface->h == m_surfaceHeight;
}

bool SdlWindow::PresentToSurface(const Surface& picture, const ChangeList* changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return false;
    const bool fresh = !HoldsPicture(surface);
    if (fresh) {
        m_surface = nullptr;
        m_area = LetterboxRect(surface->w, surface->h, m_pictureWidth, m_pictureHeight);
        if (m_area.w <= 0 || m_area.h <= 0) return false;
        // Each column of the area shows the picture's column that WindowToPicture maps it to.
        m_columns.resize(static_cast<size_t>(m_area.w));
        for (int x = 0; x < m_area.w; ++x)
            m_columns[static_cast<size_t>(x)] = FloorDivide(int64_t{x} * m_pictureWidth, m_area.w);
        changed = nullptr;
    }
    if (changed && changed->Empty()) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    m_updated.clear();
    if (!changed) {
        // The bars are black; they are filled only on a new surface, which SDL makes empty.
        if (fresh && (m_area.w != surface->w || m_area.h != surface->h)) SDL_FillRect(surface, nullptr, 0);
        DrawOnSurface(surface, picture, Rect{0, 0, m_pictureWidth, m_pictureHeight});
    } else {
        const Rect whole{0, 0, m_pictureWidth, m_pictureHeight};
        for (const Rect& listed : *changed) {
            const Rect part = Intersection(listed, whole);
            if (part.right <= part.left || part.bottom <= part.top) continue;
            const SDL_Rect written = DrawOnSurface(surface, picture, part);
            if (written.w > 0 && written.h > 0) m_updated.push_back(written);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!(changed ? SendParts(surface) : SDL_UpdateWindowSurface(m_window) == 0)) return false;
    m_surface = surface;
    m_surfacePixels = surface->pixels;
    m_surfaceWidth = surface->w;
    m_surfaceHeight = surface->h;
    return true;
}

bool SdlWindow::SendParts(const SDL_Surface* surface) {
    if (m_updated.empty()) return true;
    // Up to a few small sprites' worth goes as plain requests; more through SDL's shared memory.
    constexpr int64_t kMostPixelsSentPlain = 128 * 128;
    int64_t pixels = 0;
    for (const SDL_Rect& rect : m_updated) pixels += int64_t{rect.w} * rect.h;
    const int count = static_cast<int>(m_updated.size());
    if (pixels <= kMostPixelsSentPlain && m_puts->Prepare(m_window, surface)) {
        m_puts->Put(m_updated.data(), count);
        return true;
    }
    return SDL_UpdateWindowSurfaceRects(m_window, m_updated.data(), count) == 0;
}

SDL_Rect SdlWindow::DrawOnSurface(SDL_Surface* surface, const Surface& picture, const Rect& part) {
    // The picture's columns [left, right) cover the area's columns from ceil(left * w / width) up to
    // ceil(right * w / width), which are exactly those that map back into them: a part drawn alone
    // leaves the surface as drawing the whole picture would.
    const int left = CeilDivide(int64_t{part.left} * m_area.w, m_pictureWidth);
    const int right = CeilDivide(int64_t{part.right} * m_area.w, m_pictureWidth);
    const int top = CeilDivide(int64_t{part.top} * m_area.h, m_pictureHeight);
    const int bottom = CeilDivide(int64_t{part.bottom} * m_area.h, m_pictureHeight);
    const int count = right - left;
    if (count <= 0 || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    const bool scaled = m_area.w != m_pictureWidth || m_area.h != m_pictureHeight;
    // The X server's usual 24-bit visual has the picture's own layout; any other goes through SDL.
    const bool samePixels = surface->format->format == SDL_PIXELFORMAT_RGB888;
    if (!samePixels) m_row.resize(static_cast<size_t>(count));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int bytesPerPixel = surface->format->BytesPerPixel;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* source = picture.Row(FloorDivide(int64_t{y} * m_pictureHeight, m_area.h));
        uint8_t* target = pixels + static_cast<size_t>(m_area.y + y) * surface->pitch +
                          static_cast<size_t>(m_area.x + left) * bytesPerPixel;
        uint32_t* row = samePixels ? reinterpret_cast<uint32_t*>(target) : m_row.data();
        if (!scaled) {
            std::memcpy(row, source + left, static_cast<size_t>(count) * 4);
        } else {
            const int* columns = m_columns.data() + left;
            for (int x = 0; x < count; ++x) row[x] = source[columns[x]];
        }
        if (!samePixels)
            SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_RGB888, row, count * 4, surface->format->format,
                              target, surface->pitch);
    }
    return SDL_Rect{m_area.x + left, m_area.y + top, count, bottom - top};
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
