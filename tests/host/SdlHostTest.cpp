#include <gtest/gtest.h>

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
    }
    // The window events and the cursor mapping no longer reach the window that went.
    host::Message message;
    host::PeekMessage(&message);
    int x = 0, y = 0;
    host::CursorPosition(&x, &y);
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

}  // namespace
