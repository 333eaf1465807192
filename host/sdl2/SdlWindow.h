#pragma once
// The program's one window, over SDL2. In a window the client area is exactly the picture's size
// (800 x 600 for the game); full screen is a borderless window over the whole desktop in its own
// mode, with the picture scaled evenly to fit and letterboxed.
//
// Pictures reach the screen in one of two ways, chosen once for the process:
// - The window surface: SDL's image of the window in our memory (on X11 shared with the server),
//   with no OpenGL at all. Only the parts that changed are copied into it, scaled by our own
//   nearest-pixel scaler in full screen, and only those parts are sent to the server (small ones
//   on X11 as plain requests that need no answer). It keeps its pixels, so the window can be
//   repainted without a new picture.
// - An accelerated renderer (a graphics card's OpenGL, say): one streaming texture, updated in the
//   parts that changed, copied whole over the window and presented at once, never waiting for the
//   retrace; nothing at all when nothing changed.
// The renderer is taken only where the card can do the work: not where the user asked for the
// software renderer, not on an X server without direct rendering (DRI3 or DRI2: Xvfb, a remote
// display), where OpenGL could only be a software rasteriser, and not where a trial of the
// accelerated renderer finds one. Those decisions load no OpenGL driver, which would stay mapped
// for the whole run.
//
// The message loop works on the SDL window this class owns (Handle), and maps pointer positions
// from window pixels to picture pixels with WindowToPicture.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "host/DisplayWindow.h"

namespace host::sdl2 {

class X11SurfacePuts;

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
    enum class Presentation { Off, WindowSurface, Renderer };

    SdlWindow();
    bool PresentToTexture(const Surface& picture, const ChangeList* changed);
    // The texture's picture over the whole window, letterboxed.
    bool ShowTexture();
    bool PresentToSurface(const Surface& picture, const ChangeList* changed);
    // `surface` is the window surface the last picture was drawn on whole, unchanged since.
    bool HoldsPicture(const SDL_Surface* surface) const;
    // Sends the parts in m_updated of the window surface to the screen.
    bool SendParts(const SDL_Surface* surface);
    // Copies a part of the picture into the window surface, scaled; the part of the surface written.
    SDL_Rect DrawOnSurface(SDL_Surface* surface, const Surface& picture, const Rect& part);

    SDL_Window* m_window = nullptr;
    Presentation m_presentation = Presentation::Off;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    bool m_fullscreen = false;
    // The picture last presented, for Repaint; it outlives the presentation (see Present).
    const Surface* m_picture = nullptr;

    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    bool m_textureHolds = false;  // the texture holds the whole picture

    // The window surface the picture was drawn on whole; SDL makes it anew when the window's
    // size changes, and the new one starts empty.
    const SDL_Surface* m_surface = nullptr;
    const void* m_surfacePixels = nullptr;
    int m_surfaceWidth = 0;
    int m_surfaceHeight = 0;
    SDL_Rect m_area{0, 0, 0, 0};      // where the picture lands on it
    std::vector<int> m_columns;       // for each column of m_area, the picture's column
    std::vector<uint32_t> m_row;      // one scaled row, for a surface of another pixel format
    std::vector<SDL_Rect> m_updated;  // the parts of the surface sent to the screen
    std::unique_ptr<X11SurfacePuts> m_puts;
};

}  // namespace host::sdl2
