#include "host/sdl2/SdlWindowEvents.h"

#include <SDL.h>

#include <poll.h>

#include <cstdlib>

#include "host/Clock.h"

// After everything else, for Xlib's macros.
#include "host/sdl2/SdlX11.h"

namespace host::sdl2 {

namespace {

// The reason for the user when SDL found no display to open, naming the display it was given.
std::string MissingDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::string problem = "cannot open the display";
    if (hasX11) problem += std::string(" \"") + x11 + "\"";
    if (hasX11 && hasWayland) problem += " nor";
    if (hasWayland) problem += std::string(" the Wayland display \"") + wayland + "\"";
    return problem;
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Before SDL's video starts. The desktop matches the window to the program's desktop entry by this
// class (X11) or application id (Wayland); SDL reads both as its video starts. What the user set
// stays. The launcher's start-up notice ends when a window of that class shows; the programs the
// game starts later must not take it for theirs.
void PrepareVideo() {
    setenv("SDL_VIDEO_X11_WMCLASS", MORVESSA_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", MORVESSA_APP_ID, 0);
    unsetenv("DESKTOP_STARTUP_ID");
}

}  // namespace

SdlWindowEvents::~SdlWindowEvents() {
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowEvents::Open(std::string* problem) {
    if (m_ownsVideo) return true;
    PrepareVideo();
    // Without a display SDL falls back to drivers that show nothing, and the game would run unseen.
    // Unless the user chose the driver (the tests choose "dummy"), only those that show a window
    // are tried, in SDL's own order; Wayland only where a Wayland display can be found, since its
    // library says on standard error why it cannot look for one.
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, else the environment's
    const bool chosen = driver && *driver;
    if (!chosen) {
        const bool wayland = IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    }
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!opened) {
        if (problem)
            *problem = chosen ? std::string("cannot start the video: ") + SDL_GetError() : MissingDisplay();
        return false;
    }
    m_ownsVideo = true;
    return true;
}

bool SdlWindowEvents::Create(const std::string& title, bool fullscreen) {
    // SDL counts the start-ups of a subsystem, so the display's own start-up and this one agree.
    if (!Open(nullptr)) return false;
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

void SdlWindowEvents::Pump(uint32_t now, MessageSink& sink) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    // Reading the display's connection costs system calls, and the message queue pumps on every
    // look at it, several times between two frames. The connection is read at most once a
    // millisecond, and not after a wait that saw nothing arrive on it: on X11 not until the next
    // wait, which looks at the connection before it sleeps, unless none comes within a few
    // milliseconds (the frames then keep the loop busy). After a wait that saw something arrive it
    // is read at once, and at least once a second, for what SDL does as it reads (keeping the
    // screen saver off, say). The events SDL already holds (and those pushed onto its queue) are
    // taken every time.
    constexpr uint32_t kQuietFor = 5;
    const bool quiet = m_quietSince && now - m_quietAt < kQuietFor;
    if (m_arrived || !m_read || now - m_pumpedAt >= 1000 || (!quiet && !m_waited && now != m_readAt)) {
        SDL_PumpEvents();
        m_read = true;
        m_readAt = m_pumpedAt = now;
        m_quietSince = false;
    } else if (m_waited) {
        m_read = true;
        m_readAt = now;
    }
    m_waited = false;
    m_arrived = false;
    bool exposed = false;  // the server sends one event per rectangle: one repaint for all of them
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        Message message;
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                // The click that activates the window is not the game's: the input device leaves
                // out what comes while it is not acquired.
                if (!m_activity.Active() && IsCurrentWindow(event.button.windowID)) {
                    TakeFocus(Window());
                    m_activity.SetActive(true, sink);
                }
                break;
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
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    if (exposed && m_repaint) m_repaint();
}

uint32_t SdlWindowEvents::Wait(uint32_t, uint32_t timeoutMs) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return timeoutMs;
    const int wait = timeoutMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(timeoutMs);
    Display* const display = X11WindowOf(Window()).display;
    if (!display) {
        // SDL's wait reads what arrives while it waits.
        SDL_WaitEventTimeout(nullptr, wait);
        m_waited = true;
        return 0;
    }
    // SDL's own wait reads the connection several times on every call, some ten system calls a
    // frame. On X11 the wait is a poll of the connection, once everything written has been sent and
    // nothing read is waiting in Xlib or SDL.
    m_waited = true;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAfterFlush) > 0) {
        m_arrived = true;
        return 0;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Anything but a quiet timeout (an event, a signal, a broken connection) is for SDL to read.
    if (poll(&connection, 1, wait) != 0) {
        m_arrived = true;
    } else {
        m_quietSince = true;
        m_quietAt = Milliseconds();
    }
    return 0;
}

void SdlWindowEvents::ShowCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindowEvents::Minimise() {
    // Only a request: where a window manager carries it out, the window's events say so. Without
    // one the window stays shown, and so do the frames' client area and the mouse.
    if (SDL_Window* window = Window()) SDL_MinimizeWindow(window);
}

void SdlWindowEvents::Focus() {
    if (SDL_Window* window = Window()) SDL_RaiseWindow(window);
}

void SdlWindowEvents::TakeFocus(SDL_Window* window) {
    // Raising asks the window manager to activate the window; giving it the input focus directly
    // is what works where none runs.
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

void SdlWindowEvents::BringToFront() {
    SDL_Window* window = Window();
    if (!window) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
    TakeFocus(window);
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
