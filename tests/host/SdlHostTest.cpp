#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Host.h"
#include "host/audio/AudioLibrary.h"
#include "host/sdl2/SdlWindow.h"
#include "host/sdl2/SdlWindowEvents.h"

namespace {

// The whole set under SDL's dummy drivers: the message window, the display window it follows, the
// sound device; after Uninstall nothing of it is left to be called.
TEST(SdlHost, InstallsEveryBackendAndUninstallLeavesNoneBehind) {
    testing_support::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    testing_support::ScopedEnv sound("SDL_AUDIODRIVER", "dummy");
    host::ResetWindowSystemForTest();
    host::sdl2::Install();
    ASSERT_NE(host::GetInputDevice(), nullptr);
    const host::WindowHandle handle = host::CreateMainWindow("Morvessa", false, host::DefaultWindowProcedure);
    ASSERT_NE(handle, 0u);
    {
        std::unique_ptr<host::DisplayWindow> display = host::MakeDisplayWindow("Morvessa", 800, 600, false);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display.get(), host::sdl2::SdlWindow::Current());
        const host::WindowRect rect = host::ClientRectOnScreen(handle);
        EXPECT_EQ(rect.right - rect.left, 800);
        EXPECT_EQ(rect.bottom - rect.top, 600);
        // The cursor is had relative to the window's client area, even outside it.
        int x = 0, y = 0;
        EXPECT_TRUE(host::CursorPosition(&x, &y));
    }
    // The window events and the cursor no longer reach the window that went: without a window
    // there is no cursor position to be had, and the coordinates asked for are left as they were.
    EXPECT_EQ(host::sdl2::SdlWindow::Current(), nullptr);
    host::Message message;
    host::PeekMessage(&message);
    int x = -7, y = -9;
    EXPECT_FALSE(host::CursorPosition(&x, &y));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -9);
    EXPECT_TRUE(host::audio::Init(host::audio::kOutputRate));
    host::audio::Free();
    host::DestroyMainWindow(handle);

    host::sdl2::Uninstall();
    EXPECT_EQ(host::GetWindowBackend(), nullptr);
    EXPECT_EQ(host::GetInputDevice(), nullptr);
    EXPECT_EQ(host::MakeDisplayWindow("Morvessa", 800, 600, false), nullptr);
    EXPECT_FALSE(host::audio::Init(host::audio::kOutputRate));
    host::audio::Free();
}

// The desktop entry's line "KEY=value", or nothing.
std::string DesktopEntryValue(const std::string& key) {
    const std::string entry = testing_support::ReadFile(std::string(MORVESSA_SOURCE_DIR) +
                                                        "/packaging/org.example.morvessa.desktop");
    const std::string start = key + "=";
    for (size_t at = 0; at < entry.size();) {
        size_t end = entry.find('\n', at);
        if (end == std::string::npos) end = entry.size();
        if (entry.compare(at, start.size(), start) == 0)
            return entry.substr(at + start.size(), end - at - start.size());
        at = end + 1;
    }
    return {};
}

// The video opens where a window can show, or where the user chose the driver; where SDL found only
// drivers that show nothing, the reason names the display that was missing, and the video is closed
// again. The window gets the desktop entry's class whichever way it went, unless the user set one.
TEST(SdlHost, OpensTheVideoOnlyWhereAWindowCanShow) {
    const std::string appId = DesktopEntryValue("StartupWMClass");
    ASSERT_NE(appId, "");
    struct Case {
        const char* what;
        std::optional<std::string> driver, display, wayland, userClass;
        bool opens;
        std::vector<std::string> named;  // in the reason
    };
    const Case cases[] = {
        {"the tests' dummy driver", "dummy", std::nullopt, std::nullopt, std::nullopt, true, {}},
        {"a class of the user's own", "dummy", std::nullopt, std::nullopt, "mine", true, {}},
        {"no display at all",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         {"DISPLAY", "WAYLAND_DISPLAY"}},
        {"an X display that is not there",
         std::nullopt,
         ":97",
         std::nullopt,
         std::nullopt,
         false,
         {"\":97\""}},
        {"neither display there",
         std::nullopt,
         ":97",
         "wayland-97",
         std::nullopt,
         false,
         {"\":97\"", "\"wayland-97\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir runtime;  // no Wayland socket in it
        testing_support::ScopedEnv video("SDL_VIDEODRIVER", c.driver);
        testing_support::ScopedEnv display("DISPLAY", c.display);
        testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        testing_support::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.str());
        testing_support::ScopedEnv x11Class("SDL_VIDEO_X11_WMCLASS", c.userClass);
        testing_support::ScopedEnv waylandClass("SDL_VIDEO_WAYLAND_WMCLASS", c.userClass);
        testing_support::ScopedEnv startup("DESKTOP_STARTUP_ID", "launcher-1");
        ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        host::sdl2::SdlWindowEvents events;
        std::string problem;
        const bool opened = events.Open(&problem);
        if (opened && !c.opens && std::string(SDL_GetCurrentVideoDriver()) == "KMSDRM") continue;  // a screen
        EXPECT_EQ(opened, c.opens) << problem;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO) != 0, c.opens);
        EXPECT_EQ(problem.empty(), c.opens) << problem;
        for (const std::string& name : c.named) EXPECT_NE(problem.find(name), std::string::npos) << problem;
        const std::string wanted = c.userClass.value_or(appId);
        EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), wanted.c_str());
        EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), wanted.c_str());
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "each backend closed what it opened";
}

struct Seen {
    host::MessageType type;
    uint64_t wParam;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> TakeMessages() {
    std::vector<Seen> seen;
    host::Message message;
    while (host::PeekMessage(&message)) {
        host::GetMessage(&message);
        seen.push_back({message.type, message.wParam});
    }
    return seen;
}

void PushWindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

// When the window is made anew (a switch between full screen and window), SDL still delivers the
// old window's last events after the new one is up: its focus going as it is destroyed among them.
// Only the current window's events become messages, and the new window starts active.
TEST(SdlHost, OnlyTheCurrentWindowsEventsBecomeMessages) {
    using host::MessageType;
    testing_support::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    host::ResetWindowSystemForTest();
    host::sdl2::Install();
    host::WindowHandle handle = host::CreateMainWindow("Morvessa", false, host::DefaultWindowProcedure);
    ASSERT_NE(handle, 0u);
    auto display = host::MakeDisplayWindow("Morvessa", 800, 600, false);
    ASSERT_NE(display, nullptr);
    TakeMessages();
    SDL_Window* first = host::sdl2::SdlWindow::Current()->Handle();
    // Taken while the window exists: once it is gone, SDL may give its memory to the next one.
    const Uint32 firstId = SDL_GetWindowID(first);

    PushWindowEvent(first, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::ActivateApp, 0}}));

    // The same window made anew while it had lost the focus, the old one's events still queued.
    PushWindowEvent(first, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(first, SDL_WINDOWEVENT_MINIMIZED);
    host::DestroyMainWindow(handle);
    display.reset();
    handle = host::CreateMainWindow("Morvessa", true, host::DefaultWindowProcedure);
    ASSERT_NE(handle, 0u);
    display = host::MakeDisplayWindow("Morvessa", 800, 600, true);
    ASSERT_NE(display, nullptr);
    SDL_Window* second = host::sdl2::SdlWindow::Current()->Handle();
    ASSERT_NE(firstId, SDL_GetWindowID(second));
    // The new window's own showing is a move; nothing of the old one's focus or minimising.
    for (const Seen& seen : TakeMessages()) EXPECT_EQ(seen, (Seen{MessageType::Move, 0}));
    EXPECT_NE(host::ClientRectOnScreen(handle).right, 0) << "not minimised";

    PushWindowEvent(second, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(TakeMessages(), std::vector<Seen>{}) << "a new window is active from the start";
    PushWindowEvent(second, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(second, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::ActivateApp, 0}, {MessageType::Move, 0}}));

    host::DestroyMainWindow(handle);
    display.reset();
    host::sdl2::Uninstall();
}

int s_repaints = 0;
void CountRepaint() {
    ++s_repaints;
}
SDL_Window* s_eventsWindow = nullptr;
SDL_Window* EventsWindow() {
    return s_eventsWindow;
}

void PushButtonDown(SDL_Window* window) {
    SDL_Event event{};
    event.button = {
        SDL_MOUSEBUTTONDOWN, 0, SDL_GetWindowID(window), 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 0, 0};
    SDL_PushEvent(&event);
}

// Where no window manager runs, the window is neither minimised nor given the focus back: a request
// to minimise leaves it shown until the window system says otherwise, what the server exposes is
// shown again from the last picture (once for all the rectangles of a pump, active or not), and a
// click on the inactive window makes it active, once.
TEST(SdlHost, WithoutAWindowManagerTheInactiveWindowIsRepaintedAndAClickActivatesIt) {
    using host::MessageType;
    testing_support::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    host::ResetWindowSystemForTest();
    host::sdl2::SdlWindowEvents events(&EventsWindow, &CountRepaint);
    host::SetWindowBackend(&events);
    const host::WindowHandle handle = host::CreateMainWindow("Morvessa", false, host::DefaultWindowProcedure);
    ASSERT_NE(handle, 0u);
    auto display = host::sdl2::SdlWindow::Create("Morvessa", 800, 600, false);
    ASSERT_NE(display, nullptr);
    s_eventsWindow = display->Handle();
    TakeMessages();
    s_repaints = 0;

    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::ActivateApp, 0}}));
    host::MinimiseWindow(handle);
    EXPECT_EQ(TakeMessages(), std::vector<Seen>{});
    EXPECT_NE(host::ClientRectOnScreen(handle).right, 0) << "nothing minimised it";

    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(TakeMessages(), std::vector<Seen>{});
    EXPECT_EQ(s_repaints, 1);

    PushButtonDown(s_eventsWindow);
    PushButtonDown(s_eventsWindow);
    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_FOCUS_GAINED);  // the focus the click gave it
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::ActivateApp, 1}}));
    PushButtonDown(s_eventsWindow);
    EXPECT_EQ(TakeMessages(), std::vector<Seen>{}) << "an active window's clicks are the game's";
    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_EXPOSED);
    TakeMessages();
    EXPECT_EQ(s_repaints, 2);

    // Where a window manager minimises it, the window's events say so, and its restoring too.
    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::Move, 0}}));
    EXPECT_EQ(host::ClientRectOnScreen(handle).right, 0);
    host::GetWindowBackend()->BringToFront();
    PushWindowEvent(s_eventsWindow, SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(TakeMessages(), (std::vector<Seen>{{MessageType::Move, 0}}));
    EXPECT_NE(host::ClientRectOnScreen(handle).right, 0);

    host::DestroyMainWindow(handle);
    s_eventsWindow = nullptr;
    display.reset();
    host::SetWindowBackend(nullptr);
}

}  // namespace
