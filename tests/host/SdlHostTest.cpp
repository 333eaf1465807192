#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "host/Host.h"
#include "host/audio/AudioLibrary.h"
#include "host/sdl2/SdlWindow.h"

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

}  // namespace
