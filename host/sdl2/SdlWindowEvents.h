#pragma once
// The window backend over SDL: SDL's events become the window's messages. The SDL window itself
// belongs to the display, which creates it when it comes up; this backend finds it through the
// window source it is given and otherwise works on SDL's global event queue, which holds the
// events of that one window. Devices are read as state (keyboard array, mouse state), so taking
// the events from SDL's queue here takes nothing from them.

#include <cstdint>
#include <string>

#include "host/AppActivity.h"
#include "host/Window.h"

struct SDL_Window;

namespace host::sdl2 {

using SdlWindowSource = SDL_Window* (*)();

class SdlWindowEvents final : public WindowBackend {
  public:
    explicit SdlWindowEvents(SdlWindowSource source = nullptr) : m_source(source) {}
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
    WindowRect ClientRectOnScreen() const override;

  private:
    SDL_Window* Window() const;
    bool IsCurrentWindow(uint32_t windowId) const;

    SdlWindowSource m_source;
    std::string m_title;
    bool m_exists = false;
    bool m_fullscreen = false;
    AppActivity m_activity;
    bool m_minimised = false;
    bool m_ownsVideo = false;
};

}  // namespace host::sdl2
