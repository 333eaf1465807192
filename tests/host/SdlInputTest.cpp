#include "host/sdl2/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <vector>

#include "TestSupport.h"
#include "host/sdl2/SdlWindow.h"

namespace {

using host::sdl2::ScanCodeFromSdl;

TEST(SdlInput, ScanCodeTableCoversTheKeysTheGameReads) {
    struct Case {
        SDL_Scancode sdl;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_EQUALS, 0x0D},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_T, 0x14},
        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_APOSTROPHE, 0x28},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_BACKSLASH, 0x2B},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ScanCodeFromSdl(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);

    // Every letter and digit has a code of its own, and no SDL key lands on code 0's slot.
    std::set<int> seen;
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s) {
        const int code = ScanCodeFromSdl(s);
        EXPECT_NE(code, 0) << s;
        EXPECT_TRUE(seen.insert(code).second) << s;
    }
}

TEST(SdlInput, ReadsStateUnderTheDummyVideoDriver) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        host::sdl2::SdlInput input;
        ASSERT_TRUE(input.OpenKeyboard());
        ASSERT_TRUE(input.OpenMouse(false));
        uint8_t keys[host::kKeyCount];
        std::fill(std::begin(keys), std::end(keys), 0x55);
        host::KeyPresses presses;
        presses.count = 7;
        ASSERT_TRUE(input.ReadKeyboard(keys, &presses));
        for (int k = 0; k < host::kKeyCount; ++k) EXPECT_EQ(keys[k], 0) << k;
        EXPECT_EQ(presses.count, 0);
        host::MouseState mouse;
        EXPECT_EQ(input.ReadMouse(&mouse), host::MouseRead::Ok);
        EXPECT_EQ(mouse.buttons[0], 0);
        host::JoystickInfo sticks[host::kMaxJoysticks];
        EXPECT_LE(input.OpenJoysticks(sticks), host::kMaxJoysticks);
        input.Close();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's events as the video driver would queue them between two reads.
void PushButton(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

void PushKey(SDL_Scancode key, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = key;
    event.key.keysym.mod = modifiers;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

class SdlInputEvents : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(input.OpenKeyboard());
        ASSERT_TRUE(input.OpenMouse(false));
        ASSERT_TRUE(input.AcquireMouse());
    }
    void TearDown() override {
        input.Close();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::vector<std::pair<int, bool>> Changes() {
        host::MouseState state;
        EXPECT_EQ(input.ReadMouse(&state), host::MouseRead::Ok);
        std::vector<std::pair<int, bool>> changes;
        for (int i = 0; i < state.changeCount; ++i)
            changes.emplace_back(state.changes[i].button, state.changes[i].down);
        return changes;
    }

    testing_support::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    host::sdl2::SdlInput input;
};

// A click shorter than a frame reaches the next read as its press and its release, in order, for
// each button the game knows.
TEST_F(SdlInputEvents, PressesAndReleasesBetweenTwoReadsAreAllReported) {
    using Changes = std::vector<std::pair<int, bool>>;
    EXPECT_EQ(this->Changes(), Changes{});
    PushButton(SDL_BUTTON_LEFT, true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushButton(SDL_BUTTON_RIGHT, true);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushButton(SDL_BUTTON_X2, true);  // a button the game has no byte for
    PushButton(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(this->Changes(), (Changes{{0, true}, {0, false}, {1, true}, {2, true}, {1, false}}));
    EXPECT_EQ(this->Changes(), Changes{}) << "each change is reported once";

    // More changes than a read holds: the first ones are kept.
    for (int i = 0; i < host::kMaxButtonChanges + 4; ++i) PushButton(SDL_BUTTON_LEFT, i % 2 == 0);
    const Changes many = this->Changes();
    ASSERT_EQ(many.size(), static_cast<size_t>(host::kMaxButtonChanges));
    EXPECT_EQ(many.front(), (std::pair<int, bool>{0, true}));
    EXPECT_EQ(many.back(), (std::pair<int, bool>{0, false}));

    // What happened while the mouse was closed does not count when it opens again.
    input.Close();
    PushButton(SDL_BUTTON_LEFT, true);
    ASSERT_TRUE(input.OpenKeyboard());
    ASSERT_TRUE(input.OpenMouse(false));
    ASSERT_TRUE(input.AcquireMouse());
    EXPECT_EQ(this->Changes(), Changes{});
}

// A mouse that is not acquired (the game inactive) hears no clicks: the click that activates the
// window again is not the game's, even when its release comes once the mouse is back.
TEST_F(SdlInputEvents, ClicksWhileTheMouseIsNotAcquiredAreLeftOut) {
    using Changes = std::vector<std::pair<int, bool>>;
    input.SetMouseAcquired(false);
    PushButton(SDL_BUTTON_LEFT, true);
    SDL_PumpEvents();
    input.SetMouseAcquired(true);
    PushButton(SDL_BUTTON_LEFT, false);
    PushButton(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(this->Changes(), (Changes{{0, false}, {1, true}}));
}

// A key tapped between two reads reads as held in the next read only; key repeats add nothing.
TEST_F(SdlInputEvents, AKeyTappedBetweenTwoReadsIsSeenOnce) {
    uint8_t keys[host::kKeyCount];
    host::KeyPresses presses;
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    PushKey(SDL_SCANCODE_MUTE, true);  // a key the game has no code for lands nowhere
    ASSERT_TRUE(input.ReadKeyboard(keys, &presses));
    for (int k = 0; k < host::kKeyCount; ++k) EXPECT_EQ(keys[k], k == 0x1C ? 0x80 : 0) << k;
    ASSERT_EQ(presses.count, 1);
    EXPECT_EQ(presses.presses[0].code, 0x1C);
    ASSERT_TRUE(input.ReadKeyboard(keys, &presses));
    EXPECT_EQ(keys[0x1C], 0);
    EXPECT_EQ(presses.count, 0);
    PushKey(SDL_SCANCODE_A, true, true);
    ASSERT_TRUE(input.ReadKeyboard(keys, &presses));
    EXPECT_EQ(keys[0x1E], 0) << "a repeat is not a new press";
    EXPECT_EQ(presses.count, 0);
}

// Every key that goes down between two reads comes back in order with the Shift of its own moment,
// one key twice as two presses; Caps Lock is not Shift. Past what a read holds, the first are kept.
TEST_F(SdlInputEvents, KeyPressesComeBackInOrderWithTheirShift) {
    using Presses = std::vector<std::pair<int, bool>>;
    auto read = [&] {
        uint8_t keys[host::kKeyCount];
        host::KeyPresses presses;
        EXPECT_TRUE(input.ReadKeyboard(keys, &presses));
        Presses out;
        for (int i = 0; i < presses.count; ++i)
            out.emplace_back(presses.presses[i].code, presses.presses[i].shift);
        return out;
    };
    PushKey(SDL_SCANCODE_LSHIFT, true, false, KMOD_LSHIFT);
    PushKey(SDL_SCANCODE_O, true, false, KMOD_LSHIFT);
    PushKey(SDL_SCANCODE_LSHIFT, false);
    PushKey(SDL_SCANCODE_APOSTROPHE, true);
    PushKey(SDL_SCANCODE_N, true, false, KMOD_RSHIFT);
    PushKey(SDL_SCANCODE_N, false);
    PushKey(SDL_SCANCODE_N, true, false, KMOD_CAPS);
    EXPECT_EQ(read(), (Presses{{0x2A, true}, {0x18, true}, {0x28, false}, {0x31, true}, {0x31, false}}));
    EXPECT_EQ(read(), Presses{});

    for (int i = 0; i < host::kMaxKeyPresses + 3; ++i) PushKey(i % 2 ? SDL_SCANCODE_B : SDL_SCANCODE_A, true);
    const Presses many = read();
    ASSERT_EQ(many.size(), static_cast<size_t>(host::kMaxKeyPresses));
    EXPECT_EQ(many.front().first, 0x1E);
    EXPECT_EQ(many.back().first, 0x30);

    // What was typed while the keyboard was closed does not count when it opens again.
    input.Close();
    PushKey(SDL_SCANCODE_A, true);
    ASSERT_TRUE(input.OpenKeyboard());
    ASSERT_TRUE(input.OpenMouse(false));
    EXPECT_EQ(read(), Presses{});
}

// The motion is what the pointer moved in the picture: through the full-screen scaling, and kept
// inside the picture so that the game's own sum of motions always equals the pointer's place.
TEST(SdlInputPointer, MotionFollowsThePointersPlaceInThePicture) {
    testing_support::ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    struct Step {
        int warpX, warpY;  // window pixels
        int dx, dy;
    };
    struct Case {
        bool fullscreen;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {false, {{400, 300, 400, 300}, {410, 290, 10, -10}, {410, 290, 0, 0}, {799, 599, 389, 309}}},
        // 1024 x 768 to 800 x 600; the far corner is the picture's last pixel.
        {true, {{512, 384, 400, 300}, {0, 0, -400, -300}, {1023, 767, 799, 599}, {640, 96, -299, -524}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullscreen ? "full screen" : "window");
        auto window = host::sdl2::SdlWindow::Create("Morvessa", 800, 600, c.fullscreen);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->BeginPresentation(800, 600));
        // The dummy driver gives no window the mouse focus and reports the pointer relative to the
        // window: at the desktop's corner, both readings of it agree.
        SDL_SetWindowPosition(window->Handle(), 0, 0);
        host::sdl2::SdlInput input;
        ASSERT_TRUE(input.OpenMouse(c.fullscreen));
        input.SetMouseAcquired(true);
        for (const Step& step : c.steps) {
            SDL_WarpMouseInWindow(window->Handle(), step.warpX, step.warpY);
            SDL_PumpEvents();
            host::MouseState state;
            ASSERT_EQ(input.ReadMouse(&state), host::MouseRead::Ok);
            EXPECT_EQ(state.dx, step.dx) << step.warpX << "," << step.warpY;
            EXPECT_EQ(state.dy, step.dy) << step.warpX << "," << step.warpY;
        }
        EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer keeps its absolute place";
        input.Close();
    }
}

}  // namespace
