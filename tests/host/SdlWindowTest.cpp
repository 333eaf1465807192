#include "host/sdl2/SdlWindow.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

TEST(SdlWindowTest, OpensAn800By600WindowAndPresentsUnderTheDummyDriver) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    auto window = host::sdl2::SdlWindow::Create("Morvessa", 800, 600, false);
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->Handle());
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    EXPECT_EQ(800, w);
    EXPECT_EQ(600, h);
    const host::Rect client = window->ClientRect();
    EXPECT_EQ(800, client.right - client.left);
    EXPECT_EQ(600, client.bottom - client.top);
    EXPECT_FALSE(window->IsFullscreen());

    ASSERT_TRUE(window->BeginPresentation(800, 600));
    auto picture = host::Surface::Create(800, 600);
    picture->Fill(0x00336699);
    EXPECT_TRUE(window->Present(*picture));
    EXPECT_TRUE(window->Present(*picture));
    // A picture of another size than the presentation's is not shown.
    auto small = host::Surface::Create(10, 10);
    EXPECT_FALSE(window->Present(*small));

    int px = -1, py = -1;
    window->WindowToPicture(400, 300, &px, &py);
    EXPECT_EQ(400, px);
    EXPECT_EQ(300, py);
    window->WindowToPicture(-50, 5000, &px, &py);
    EXPECT_EQ(0, px);
    EXPECT_EQ(599, py);
    window->EndPresentation();
    EXPECT_FALSE(window->Present(*picture));
}

// The window that the backends follow: the newest one while it lives, and none once it is gone,
// whatever order windows go in.
TEST(SdlWindowTest, CurrentIsTheNewestLiveWindow) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    auto older = host::sdl2::SdlWindow::Create("older", 800, 600, false);
    ASSERT_NE(nullptr, older);
    EXPECT_EQ(older.get(), host::sdl2::SdlWindow::Current());
    auto newer = host::sdl2::SdlWindow::Create("newer", 800, 600, false);
    ASSERT_NE(nullptr, newer);
    EXPECT_EQ(newer.get(), host::sdl2::SdlWindow::Current());
    older.reset();
    EXPECT_EQ(newer.get(), host::sdl2::SdlWindow::Current());
    EXPECT_EQ(nullptr, host::sdl2::SdlWindow::Create("refused", 0, 600, false));
    EXPECT_EQ(newer.get(), host::sdl2::SdlWindow::Current());
    newer.reset();
    EXPECT_EQ(nullptr, host::sdl2::SdlWindow::Current());
}

}  // namespace
