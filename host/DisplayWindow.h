#pragma once
// The window the display presents its pictures into. The backend that owns the window (SDL2 for
// the program, the null window for tests) implements it; the display module only presents.
//
// A picture always has the display's size (800 x 600 for the game). In a window the client area
// has exactly that size; in full screen the window covers the desktop and the picture is scaled
// to fit and letterboxed.
//
// The backend installs a factory for its windows (the SDL window in the program, a null window in
// the tests); the game's main window makes its display side through MakeDisplayWindow.

#include <cstdint>
#include <memory>
#include <string>

#include "host/Surface.h"

namespace host {

class DisplayWindow {
  public:
    virtual ~DisplayWindow() = default;

    // The client area in screen coordinates.
    virtual Rect ClientRect() const = 0;
    virtual void DesktopSize(int* width, int* height) const = 0;

    // Starts presenting pictures of width x height. False when the window cannot present.
    virtual bool BeginPresentation(int width, int height) = 0;
    virtual void EndPresentation() = 0;
    // Full screen on the desktop's own mode, or back to a window of the picture's size.
    virtual bool SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    // Shows the picture at once, never waiting for the display's retrace: all of it when `changed`
    // is null, else only the parts listed (an empty list shows nothing and costs nothing). The
    // caller lists every part that differs from the picture presented before; a new presentation,
    // a new picture size or a window made anew needs a whole picture first. The picture stays
    // alive until the next Present or EndPresentation, for Repaint.
    virtual bool Present(const Surface& picture, const ChangeList* changed) = 0;
    // Shows the picture last presented again, whole, without a new one: for what the desktop
    // uncovered. False when nothing was presented yet.
    virtual bool Repaint() = 0;
    // How pictures reach the screen, in a few words for the log ("window surface", "opengl,
    // presents at once"); empty before presentation.
    virtual std::string PresentationName() const = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    // The picture the desktop shows for the window: width x height pixels 0xAARRGGBB, rows
    // top-down, copied by the call.
    virtual void SetIcon(const uint32_t* pixels, int width, int height) = 0;
};

// Makes a window with a client area of width x height; null when the platform refuses.
using DisplayWindowFactory = std::unique_ptr<DisplayWindow> (*)(const char* title, int width, int height,
                                                                bool fullscreen);
// Installs the factory; null removes it.
void SetDisplayWindowFactory(DisplayWindowFactory factory);
// A window of the installed factory; null without one or when it refuses.
std::unique_ptr<DisplayWindow> MakeDisplayWindow(const char* title, int width, int height, bool fullscreen);

}  // namespace host
