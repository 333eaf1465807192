#pragma once
// The window backend over SDL: SDL's events become the window's messages. The SDL window itself
// belongs to the display, which creates it when it comes up; this backend finds it through the
// window source it is given and otherwise works on SDL's global event queue, which holds the
// events of that one window. Devices are read as state (keyboard array, mouse state), so taking
// the events from SDL's queue here takes nothing from them.
//
// Where no window manager runs, nothing minimises the window or gives it the focus back once
// another window took it: the window stays where it is, inactive. What the X server exposes of it
// then is shown again from the last picture (no frame runs while the game is inactive), and a
// click on it makes it active again, as a click on a window does on a desktop. Under a window
// manager both are harmless: it activates the window on that click by itself.

#include <cstdint>
#include <string>

#include "host/AppActivity.h"
#include "host/Window.h"

struct SDL_Window;

namespace host::sdl2 {

using SdlWindowSource = SDL_Window* (*)();
// Shows the window's last picture again, whole, without a new one being drawn.
using SdlRepaint = void (*)();

class SdlWindowEvents final : public WindowBackend {
  public:
    explicit SdlWindowEvents(SdlWindowSource source = nullptr, SdlRepaint repaint = nullptr)
        : m_source(source), m_repaint(repaint) {}
    ~SdlWindowEvents() override;

    void SetWindowSource(SdlWindowSource source) { m_source = source; }

    // Starts SDL's video, with the window class of the program's desktop entry. False when the
    // user chose no video driver and SDL found none that shows a window.
    bool Open(std::string* problem) override;
    bool Create(const std::string& title, bool fullscreen) override;
    void Destroy() override;
    bool Exists() const override { return m_exists; }
    void Pump(uint32_t now, MessageSink& sink) override;
    uint32_t Wait(uint32_t now, uint32_t timeoutMs) override;
    void ShowCursor(bool visible) override;
    void Minimise() override;
    void Focus() override;
    void BringToFront() override;
    WindowRect ClientRectOnScreen() const override;

  private:
    SDL_Window* Window() const;
    bool IsCurrentWindow(uint32_t windowId) const;

    void TakeFocus(SDL_Window* window);

    SdlWindowSource m_source;
    SdlRepaint m_repaint;
    std::string m_title;
    bool m_exists = false;
    bool m_fullscreen = false;
    AppActivity m_activity;
    bool m_minimised = false;
    bool m_ownsVideo = false;
    // When the display's connection was last read for events (or counted as read), when SDL last
    // read it, whether a wait came since, and whether something arrived in it.
    bool m_read = false;
    uint32_t m_readAt = 0;
    uint32_t m_pumpedAt = 0;
    bool m_waited = false;
    bool m_arrived = false;
    // When a wait on the X11 connection last found nothing to read, if none has been read since.
    bool m_quietSince = false;
    uint32_t m_quietAt = 0;
};

}  // namespace host::sdl2
