#include "host/sdl2/SdlWindowEvents.h"

#include <SDL.h>

namespace host::sdl2 {

SdlWindowEvents::~SdlWindowEvents() {
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowEvents::Create(const std::string& title, bool fullscreen) {
    // SDL counts the start-ups of a subsystem, so the display's own start-up and this one agree.
    if (!m_ownsVideo) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        m_ownsVideo = true;
    }
    m_title = title;
    m_fullscreen = fullscreen;
    m_exists = true;
    m_minimised = false;
    m_activity.Reset();  // a new window counts as active, as the program's flags do
    if (SDL_Window* window = Window()) SDL_SetWindowTitle(window, m_title.c_str());
    return true;
}

void SdlWindowEvents::Destroy() {
    m_exists = false;
}

SDL_Window* SdlWindowEvents::Window() const {
    return m_source ? m_source() : nullptr;
}

bool SdlWindowEvents::IsCurrentWindow(uint32_t windowId) const {
    SDL_Window* window = Window();
    return window && SDL_GetWindowID(window) == windowId;
}

void SdlWindowEvents::Pump(uint32_t, MessageSink& sink) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Message message;
        switch (event.type) {
            case SDL_QUIT:
                message.type = MessageType::Close;
                sink.Post(message);
                break;
            case SDL_KEYDOWN:
                message.type = MessageType::KeyDown;
                message.wParam = static_cast<uint32_t>(event.key.keysym.scancode);
                sink.Post(message);
                break;
            case SDL_TEXTINPUT:
                message.type = MessageType::Char;
                message.wParam = static_cast<unsigned char>(event.text.text[0]);
                sink.Post(message);
                break;
            case SDL_WINDOWEVENT:
                // Only the current window's events count. When the window is made anew, SDL still
                // delivers the old one's last events (its focus going as it is destroyed); taken for
                // the new window's, they would deactivate and minimise it.
                if (!IsCurrentWindow(event.window.windowID)) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        message.type = MessageType::Close;
                        sink.Post(message);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        m_activity.SetActive(true, sink);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        m_activity.SetActive(false, sink);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        m_minimised = true;
                        message.type = MessageType::Move;
                        sink.Post(message);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        m_minimised = false;
                        message.type = MessageType::Move;
                        sink.Post(message);
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        message.type = MessageType::Move;
                        sink.Post(message);
                        break;
                    case SDL_WINDOWEVENT_ENTER:
                        message.type = MessageType::SetCursor;
                        sink.Post(message);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

uint32_t SdlWindowEvents::Wait(uint32_t, uint32_t timeoutMs) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return timeoutMs;
    const int wait = timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(timeoutMs);
    SDL_WaitEventTimeout(nullptr, wait);
    return 0;
}

void SdlWindowEvents::ShowCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindowEvents::Minimise() {
    m_minimised = true;
    if (SDL_Window* window = Window()) SDL_MinimizeWindow(window);
}

void SdlWindowEvents::Focus() {
    if (SDL_Window* window = Window()) SDL_RaiseWindow(window);
}

WindowRect SdlWindowEvents::ClientRectOnScreen() const {
    if (!m_exists || m_minimised) return {};
    SDL_Window* window = Window();
    if (!window) return {0, 0, 800, 600};
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return {};
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return {x, y, x + w, y + h};
}

}  // namespace host::sdl2
