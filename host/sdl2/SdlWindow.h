#pragma once
// The program's one window, over SDL2. In a window the client area is exactly the picture's size
// (800 x 600 for the game); full screen is a borderless window over the whole desktop in its own
// mode, with the picture scaled evenly to fit and letterboxed.
//
// Each picture goes to the screen through one update of a streaming texture and one copy of it:
// no scaling when the window has the picture's size, and no allocation per frame. The renderer is
// SDL's accelerated one, waiting for the retrace where the display offers it, unless OpenGL only
// has a software rasteriser: that one spends several threads and most of a core on every frame,
// so SDL's own software renderer, which writes straight into the window's shared memory image, is
// used instead.
//
// The message loop works on the SDL window this class owns (Handle), and maps pointer positions
// from window pixels to picture pixels with WindowToPicture.

#include <SDL.h>

#include <memory>
#include <string>

#include "host/DisplayWindow.h"

namespace host::sdl2 {

// Where a picture of pictureWidth x pictureHeight lands in an output of outputWidth x
// outputHeight: scaled by the same factor in both directions, as large as fits, centred.
SDL_Rect LetterboxRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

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
    // A position in window pixels to the picture, through the letterbox. Not clamped: a position
    // beyond the picture's edges maps beyond them.
    void WindowToPicture(int windowX, int windowY, int* pictureX, int* pictureY) const;
    // The name of the renderer presenting ("software", "opengl"...); empty before presentation.
    const char* RendererName() const;

    Rect ClientRect() const override;
    void DesktopSize(int* width, int* height) const override;
    bool BeginPresentation(int width, int height) override;
    void EndPresentation() override;
    bool SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return m_fullscreen; }
    bool Present(const Surface& picture, const ChangeList* changed) override;
    bool Repaint() override;
    std::string PresentationName() const override;
    void ShowSystemCursor(bool show) override;
    void SetIcon(const uint32_t* pixels, int width, int height) override;

  private:
    SdlWindow() = default;
    // The texture's picture over the whole window, letterboxed.
    bool ShowTexture();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    bool m_fullscreen = false;
    bool m_presented = false;  // the texture holds a picture
};

}  // namespace host::sdl2
