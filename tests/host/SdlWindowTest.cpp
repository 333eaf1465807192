#include "host/sdl2/SdlWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
// After everything else, for Xlib's macros.
#include "host/sdl2/SdlX11.h"

#include <X11/Xutil.h>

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
    EXPECT_TRUE(window->Present(*picture, nullptr));
    EXPECT_TRUE(window->Present(*picture, nullptr));
    // A picture of another size than the presentation's is not shown.
    auto small = host::Surface::Create(10, 10);
    EXPECT_FALSE(window->Present(*small, nullptr));

    // In a window of the picture's size, window pixels are picture pixels, also beyond its edges.
    int px = -1, py = -1;
    window->WindowToPicture(400, 300, &px, &py);
    EXPECT_EQ(400, px);
    EXPECT_EQ(300, py);
    window->WindowToPicture(-50, 5000, &px, &py);
    EXPECT_EQ(-50, px);
    EXPECT_EQ(5000, py);
    window->EndPresentation();
    EXPECT_FALSE(window->Present(*picture, nullptr));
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

TEST(SdlWindowTest, LetterboxScalesEvenlyAndCentres) {
    struct Case {
        int outputWidth, outputHeight;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},        // the picture's own size: no scaling at all
        {1024, 768, {0, 0, 1024, 768}},      // same proportions: fills the screen
        {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // tall: bars above and below
        {1000, 600, {100, 0, 800, 600}},
        {801, 600, {0, 0, 800, 600}},  // a pixel too wide: the half bar rounds down
        {400, 300, {0, 0, 400, 300}},  // smaller than the picture
        {0, 600, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = host::sdl2::LetterboxRect(c.outputWidth, c.outputHeight, 800, 600);
        EXPECT_EQ(r.x, c.expected.x) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.y, c.expected.y) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.w, c.expected.w) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(r.h, c.expected.h) << c.outputWidth << "x" << c.outputHeight;
    }
}

// The dummy driver's desktop is 1024 x 768: a full-screen window covers it, and the picture fills
// it scaled by 1.28.
TEST(SdlWindowTest, FullScreenCoversTheDesktopAndMapsThroughTheScaling) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    auto window = host::sdl2::SdlWindow::Create("Morvessa", 800, 600, true);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->BeginPresentation(800, 600));
    const host::Rect client = window->ClientRect();
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    EXPECT_TRUE(window->IsFullscreen());
    struct Case {
        int windowX, windowY, pictureX, pictureY;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          {512, 384, 400, 300}, {1023, 767, 799, 599},
        {1024, 768, 800, 600}, {-10, 800, -8, 625},  {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        window->WindowToPicture(c.windowX, c.windowY, &x, &y);
        EXPECT_EQ(x, c.pictureX) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.pictureY) << c.windowX << "," << c.windowY;
    }

    // Back to a window of the picture's size, and to the whole desktop again.
    ASSERT_TRUE(window->SetFullscreen(false));
    int w = 0, h = 0;
    SDL_GetWindowSize(window->Handle(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    ASSERT_TRUE(window->SetFullscreen(true));
    SDL_GetWindowSize(window->Handle(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

// What reaches the screen, read back from the frames the dummy driver saves: the picture's pixels
// unchanged in a window of its size, and scaled into the middle between black bars in a wider one.
TEST(SdlWindowTest, PresentedFramesHoldThePictureAndBlackBars) {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDirectory cwd(dir.path());
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    testing_support::ScopedEnv save("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1");
    auto window = host::sdl2::SdlWindow::Create("Morvessa", 800, 600, false);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(window->BeginPresentation(800, 600));
    EXPECT_EQ(window->PresentationName(), "window surface");
    // Four quarters of their own colours, so that a shift, a flip or swapped channels shows.
    auto picture = host::Surface::Create(800, 600);
    const uint32_t kQuarters[2][2] = {{0x00FF0000, 0x0000FF00}, {0x000000FF, 0x00FFFF80}};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) picture->Row(y)[x] = kQuarters[y / 300][x / 400];

    auto frame = [&](int number) -> SDL_Surface* {
        const std::string name = "SDL_window" + std::to_string(SDL_GetWindowID(window->Handle())) + "-" +
                                 std::string(8 - std::to_string(number).size(), '0') +
                                 std::to_string(number) + ".bmp";
        SDL_Surface* loaded = SDL_LoadBMP(name.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        return converted;
    };
    auto pixel = [](SDL_Surface* s, int x, int y) {
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0x00FFFFFF;
    };

    ASSERT_TRUE(window->Present(*picture, nullptr));
    SDL_Surface* same = frame(1);
    ASSERT_NE(same, nullptr);
    ASSERT_EQ(same->w, 800);
    for (int y : {0, 299, 300, 599})
        for (int x : {0, 399, 400, 799})
            EXPECT_EQ(pixel(same, x, y), kQuarters[y / 300][x / 400]) << x << "," << y;
    SDL_FreeSurface(same);

    // A window 1000 x 600: the picture at 100 to 899, black on both sides.
    SDL_SetWindowSize(window->Handle(), 1000, 600);
    ASSERT_TRUE(window->Present(*picture, nullptr));
    ASSERT_TRUE(window->Present(*picture, nullptr));
    SDL_Surface* wide = frame(3);
    ASSERT_NE(wide, nullptr);
    ASSERT_EQ(wide->w, 1000);
    EXPECT_EQ(pixel(wide, 0, 0), 0u);
    EXPECT_EQ(pixel(wide, 99, 599), 0u);
    EXPECT_EQ(pixel(wide, 900, 0), 0u);
    EXPECT_EQ(pixel(wide, 999, 599), 0u);
    EXPECT_EQ(pixel(wide, 100, 0), kQuarters[0][0]);
    EXPECT_EQ(pixel(wide, 899, 599), kQuarters[1][1]);
    SDL_FreeSurface(wide);
}

// The frames that the dummy driver saved for a window, in the working directory.
std::vector<std::string> SavedFrames(SDL_Window* window) {
    const std::string prefix = "SDL_window" + std::to_string(SDL_GetWindowID(window)) + "-";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());  // the numbers are zero-padded
    return names;
}

// The window's last saved frame, as 0x00RRGGBB pixels row after row.
std::vector<uint32_t> LastFrame(SDL_Window* window, int* width) {
    const std::vector<std::string> names = SavedFrames(window);
    if (names.empty()) return {};
    SDL_Surface* loaded = SDL_LoadBMP(names.back().c_str());
    if (!loaded) return {};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            pixels.push_back(static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] &
                             0x00FFFFFF);
    *width = surface->w;
    SDL_FreeSurface(surface);
    return pixels;
}

// An 800 x 600 picture of random pixels, whose parts change to other random pixels.
struct RandomPicture {
    explicit RandomPicture(uint32_t seedFrom) : seed(seedFrom) {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) surface->Row(y)[x] = Next();
    }
    uint32_t Next() { return ((seed = seed * 1103515245u + 12345u) >> 8) & 0x00FFFFFF; }
    // Changes the rectangles and lists them.
    host::ChangeList Change(const host::Rect (&rects)[2]) {
        host::ChangeList changed;
        for (const host::Rect& rect : rects) {
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) surface->Row(y)[x] = Next();
            changed.Add(rect);
        }
        return changed;
    }
    uint32_t seed;
    std::unique_ptr<host::Surface> surface = host::Surface::Create(800, 600);
};

// Presents given only the parts that changed leave the screen exactly as whole presents of the same
// pictures do, in a window of the picture's size, scaled up in full screen, with bars in a wide
// window and scaled down in a small one; a present of nothing shows nothing, and a repaint shows
// the last picture again, also on a surface that SDL made anew.
TEST(SdlWindowTest, PartialPresentsShowWhatWholeOnesShow) {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDirectory cwd(dir.path());
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    testing_support::ScopedEnv save("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1");
    struct Case {
        const char* name;
        bool fullscreen;
        int width, height;  // the window's size; 0: as made
    };
    const Case cases[] = {
        {"window", false, 0, 0},
        {"full screen", true, 0, 0},
        {"wide window", false, 1000, 600},
        {"small window", false, 640, 450},
    };
    const host::Rect steps[][2] = {
        {{0, 0, 1, 1}, {799, 599, 800, 600}},  // single pixels at the corners
        {{13, 7, 200, 9}, {401, 300, 402, 450}},
        {{100, 100, 300, 300}, {250, 250, 260, 400}},  // overlapping
        {{0, 590, 800, 600}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto partial = host::sdl2::SdlWindow::Create("partial", 800, 600, c.fullscreen);
        auto whole = host::sdl2::SdlWindow::Create("whole", 800, 600, c.fullscreen);
        ASSERT_NE(partial, nullptr);
        ASSERT_NE(whole, nullptr);
        ASSERT_TRUE(partial->BeginPresentation(800, 600));
        ASSERT_TRUE(whole->BeginPresentation(800, 600));
        EXPECT_EQ(partial->PresentationName(), "window surface");
        if (c.width) {
            SDL_SetWindowSize(partial->Handle(), c.width, c.height);
            SDL_SetWindowSize(whole->Handle(), c.width, c.height);
        }
        RandomPicture random(12345);
        const host::Surface* picture = random.surface.get();
        ASSERT_TRUE(partial->Present(*picture, nullptr));
        auto expectSame = [&](const char* what) {
            ASSERT_TRUE(whole->Present(*picture, nullptr));
            int partialWidth = 0, wholeWidth = 0;
            const std::vector<uint32_t> shown = LastFrame(partial->Handle(), &partialWidth);
            const std::vector<uint32_t> expected = LastFrame(whole->Handle(), &wholeWidth);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(partialWidth, wholeWidth) << what;
            const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
            EXPECT_TRUE(differ.first == shown.end() && differ.second == expected.end())
                << what << ": first difference at pixel " << (differ.first - shown.begin());
        };
        expectSame("first picture");
        int step = 0;
        for (const auto& rects : steps) {
            const host::ChangeList changed = random.Change(rects);
            ASSERT_TRUE(partial->Present(*picture, &changed));
            expectSame(("step " + std::to_string(++step)).c_str());
        }

        const size_t saved = SavedFrames(partial->Handle()).size();
        const host::ChangeList nothing;
        ASSERT_TRUE(partial->Present(*picture, &nothing));
        EXPECT_EQ(SavedFrames(partial->Handle()).size(), saved) << "nothing changed: nothing shown";
        ASSERT_TRUE(partial->Repaint());
        EXPECT_EQ(SavedFrames(partial->Handle()).size(), saved + 1);
        expectSame("repainted");
        // A new size makes SDL drop the surface: the repaint draws the picture whole on the new one.
        SDL_SetWindowSize(partial->Handle(), 900, 700);
        SDL_SetWindowSize(whole->Handle(), 900, 700);
        ASSERT_TRUE(partial->Repaint());
        expectSame("repainted at a new size");
        partial->EndPresentation();
        EXPECT_FALSE(partial->Repaint()) << "no picture after the presentation";
    }
}

// What the X server shows of the window, as 0x00RRGGBB pixels, once it has done everything asked.
std::vector<uint32_t> ShownOnX(SDL_Window* window, int* width, int* height) {
    const host::sdl2::X11Window x = host::sdl2::X11WindowOf(window);
    SDL_GetWindowSize(window, width, height);
    if (!x.display) return {};
    XImage* image = XGetImage(x.display, x.window, 0, 0, static_cast<unsigned>(*width),
                              static_cast<unsigned>(*height), AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> pixels;
    for (int y = 0; y < *height; ++y)
        for (int xx = 0; xx < *width; ++xx)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, xx, y)) & 0x00FFFFFF);
    XDestroyImage(image);
    return pixels;
}

// On a real X server (the sdl_window_on_x test gives it one), in a window and scaled in full
// screen: after a whole present and presents of parts both small (sent as plain requests) and
// large (through SDL's shared memory), the server shows exactly the picture.
TEST(SdlWindowOnX, PartialPresentsShowThePicture) {
    const char* display = std::getenv("MORVESSA_TEST_X_DISPLAY");
    if (!display) GTEST_SKIP() << "needs an X server of its own: the sdl_window_on_x test";
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    testing_support::ScopedEnv x("DISPLAY", display);
    const host::Rect steps[][2] = {
        {{0, 0, 1, 1}, {799, 599, 800, 600}},
        {{300, 140, 354, 180}, {304, 140, 358, 180}},  // a sprite moving
        {{100, 100, 500, 400}, {0, 0, 0, 0}},          // too large to send plain
        {{13, 7, 200, 9}, {401, 300, 402, 450}},
    };
    for (const bool fullscreen : {false, true}) {
        SCOPED_TRACE(fullscreen ? "full screen" : "window");
        auto window = host::sdl2::SdlWindow::Create("on X", 800, 600, fullscreen);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->BeginPresentation(800, 600));
        ASSERT_EQ(window->PresentationName(), "window surface");
        RandomPicture random(99);
        const host::Surface* picture = random.surface.get();
        ASSERT_TRUE(window->Present(*picture, nullptr));
        auto expectShown = [&](const std::string& what) {
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = ShownOnX(window->Handle(), &width, &height);
            ASSERT_EQ(shown.size(), static_cast<size_t>(width) * height) << what;
            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    int px = 0, py = 0;
                    window->WindowToPicture(x, y, &px, &py);
                    if (shown[static_cast<size_t>(y) * width + x] != picture->Row(py)[px]) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << what << ": pixels not as the picture";
        };
        expectShown("whole");
        int step = 0;
        for (const auto& rects : steps) {
            const host::ChangeList changed = random.Change(rects);
            ASSERT_TRUE(window->Present(*picture, &changed));
            expectShown("step " + std::to_string(++step));
        }
        window->EndPresentation();
    }
}

}  // namespace
