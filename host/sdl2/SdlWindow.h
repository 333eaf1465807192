#pragma once
// The program's one window, over SDL2. In a window the client area is exactly the picture's size
// (800 x 600 for the game); full screen is the desktop's full screen in its own mode, with the
// picture scaled to fit and letterboxed. The window presents each picture through an SDL renderer
// without waiting for the retrace.
//
// The message loop works on the SDL window this class owns (Handle), and maps mouse positions
// from window pixels to picture pixels with WindowToPicture.

#include <SDL.h>

#include <memory>

#include "host/DisplayWindow.h"

namespace host::sdl2 {

class SdlWindow final : public DisplayWindow {
  public:
    // Creates and shows the window; null (with a line on standard error) when SDL cannot.
    static std::unique_ptr<SdlWindow> Create(const char* title, int pictureWidth, int pictureHeight,
                                             bool fullscreen);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The window most recently made by Create, while it lives.
    static SdlWindow* Current();

    SDL_Window* Handle() const { return m_window; }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    // A position in window pixels to the picture, clamped to the picture's edges.
    void WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const;

    Rect ClientRect() const override;
    void DesktopSize(int* width, int* height) const override;
    bool BeginPresentation(int width, int height) override;
    void EndPresentation() override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return m_fullscreen; }
    bool Present(const Surface& picture) override;
    void ShowSystemCursor(bool show) override;
    void SetIcon(const uint32_t* pixels, int width, int height) override;

  private:
    SdlWindow() = default;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_fullscreen = false;
};

}  // namespace host::sdl2
