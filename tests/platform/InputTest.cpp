#include "platform/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "host/Host.h"
#include "host/Input.h"
#include "host/null/ManualClock.h"
#include "host/null/ScriptedInput.h"
#include "host/sdl2/SdlWindow.h"
#include "platform/Graphics.h"

namespace {

using Kind = host::null::ScriptedInput::Kind;

constexpr int kShift = 0x2A;
constexpr int kRightShift = 0x36;

// Each frame is 10 ms of the manual clock; an event at time t is seen by the first frame at or
// after it.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTest();
        host::SetInputDevice(&m_device);
        Input::Instance = &m_device;
        ASSERT_TRUE(Input::Init(true));
    }
    void TearDown() override {
        Input::ResetForTest();
        Input::Instance = nullptr;
        host::SetInputDevice(nullptr);
        host::SetCursorMapping(nullptr);
    }
    void Frame() {
        m_clock->Advance(10);
        Input::Update();
    }
    // The characters typed in this frame, in order (at most 256, so that a reader that never
    // runs dry shows as a long text instead of a hang).
    static std::string TypedThisFrame() {
        std::string typed;
        for (char c = Input::GetTypedChar(); c != 0 && typed.size() < 256; c = Input::GetTypedChar())
            typed += c;
        return typed;
    }
    int Pop(int initial = -1) {
        int event = initial;
        Input::PopMouseEvent(&event);
        return event;
    }

    host::null::ScopedManualClock m_clock{0};
    host::null::ScriptedInput m_device;
};

TEST_F(InputTest, KeyPressedMarksOnlyTheFrameInWhichAKeyWentDown) {
    m_device.Add(5, Kind::KeyDown, 0x1C);
    m_device.Add(35, Kind::KeyUp, 0x1C);
    m_device.Add(45, Kind::KeyDown, 0x1C);
    m_device.Add(65, Kind::KeyUp, 0x1C);
    // Tapped between two frames: seen as going down in the next one.
    m_device.Add(81, Kind::KeyDown, 0x1C);
    m_device.Add(82, Kind::KeyUp, 0x1C);
    const int pressed[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0};  // frames at 10, 20 .. 100 ms
    const int held[] = {0x80, 0x80, 0x80, 0, 0x80, 0x80, 0, 0, 0x80, 0};
    for (int f = 0; f < 10; ++f) {
        Frame();
        EXPECT_EQ(Input::KeyPressed[0x1C], pressed[f]) << "frame " << f;
        EXPECT_EQ(Input::KeyDown[0x1C], held[f]) << "frame " << f;
    }
    EXPECT_EQ(Input::KeyDown[0], 0);
}

TEST_F(InputTest, ButtonsQueueOneEventPerChange) {
    m_device.Add(5, Kind::ButtonDown, 1);
    m_device.Add(35, Kind::ButtonUp, 1);
    // Left down and up between two reads: a quick click still counts, press then release.
    m_device.Add(41, Kind::ButtonDown, 0);
    m_device.Add(42, Kind::ButtonUp, 0);
    m_device.Add(55, Kind::ButtonDown, 2);
    // Middle up and down again between two reads while it is held: both changes.
    m_device.Add(61, Kind::ButtonUp, 2);
    m_device.Add(62, Kind::ButtonDown, 2);
    for (int f = 0; f < 7; ++f) Frame();
    EXPECT_EQ(Pop(), static_cast<int>(0x80000001u));
    EXPECT_EQ(Pop(), 0x40000001);
    EXPECT_EQ(Pop(), Input::kMousePress);
    EXPECT_EQ(Pop(), Input::kMouseRelease);
    EXPECT_EQ(Pop(), static_cast<int>(0x80000002u));
    EXPECT_EQ(Pop(), 0x40000002);
    EXPECT_EQ(Pop(), static_cast<int>(0x80000002u));
    EXPECT_EQ(Pop(), -1);
}

TEST_F(InputTest, RingHoldsFifteenEventsAndDropsTheSixteenth) {
    // Sixteen changes of the left button, one per frame: eight presses and eight releases.
    for (int i = 0; i < 16; ++i) m_device.Add(5 + 10 * i, i % 2 ? Kind::ButtonUp : Kind::ButtonDown, 0);
    for (int f = 0; f < 16; ++f) Frame();

    // After one pop there is room again: a seventeenth change goes in behind the fifteen.
    EXPECT_EQ(Pop(), Input::kMousePress);
    m_device.Add(165, Kind::ButtonDown, 0);
    Frame();
    for (int i = 1; i < 15; ++i) EXPECT_EQ(Pop(), i % 2 ? Input::kMouseRelease : Input::kMousePress) << i;
    EXPECT_EQ(Pop(), Input::kMousePress);  // the seventeenth; the sixteenth (a release) was dropped
    EXPECT_EQ(Pop(), -1);
}

TEST_F(InputTest, PopFromAnEmptyRingLeavesTheCallersValue) {
    Frame();
    EXPECT_EQ(Pop(-1), -1);
    EXPECT_EQ(Pop(0), 0);
    EXPECT_EQ(Pop(12345), 12345);
}

TEST_F(InputTest, TypedCharacters) {
    struct Case {
        std::vector<int> keys;  // going down in one frame, in this order
        int shiftKey;           // held from before, 0 for none
        std::string expected;
    };
    const Case cases[] = {
        {{0x10}, 0, "q"},
        {{0x10}, kShift, "Q"},
        {{0x10}, kRightShift, "Q"},
        {{0x0E}, 0, "\x07"},
        {{0x0E}, kShift, "\x07"},
        {{0x0F}, 0, "\x08"},
        {{0x29}, 0, "`"},
        {{0x29}, kShift, "~"},
        {{0x02}, kShift, "!"},
        {{0x0D}, 0, "="},
        {{0x28}, kShift, "\""},
        {{0x2B}, kShift, "|"},
        {{0x35}, kShift, "?"},
        {{0x39}, kShift, " "},
        {{0x1D}, 0, ""},          // Control types nothing
        {{0x1D, 0x2C}, 0, "z"},   // nor keeps a letter from being typed
        {{0x2C, 0x1E}, 0, "za"},  // two keys in one frame: both, in the order they went down
        {{0x1E, 0x10}, kShift, "AQ"},
    };
    for (const auto& c : cases) {
        Input::ResetForTest();
        ASSERT_TRUE(Input::Init(false));
        if (c.shiftKey) {
            m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyDown, c.shiftKey);
            Frame();
        }
        for (int key : c.keys) m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyDown, key);
        Frame();
        EXPECT_EQ(TypedThisFrame(), c.expected) << "first key " << c.keys[0];
        Frame();
        EXPECT_EQ(TypedThisFrame(), "") << "held, not typed again";
        for (int key : c.keys) m_device.Add(m_clock->Milliseconds(), Kind::KeyUp, key);
        if (c.shiftKey) m_device.Add(m_clock->Milliseconds(), Kind::KeyUp, c.shiftKey);
        Frame();
    }
}

TEST_F(InputTest, ShiftGoingDownWithALetterOfHigherCodeTypesTheCapital) {
    // Shift (0x2A) is the lowest new key and has no character: the letter is typed, shifted.
    m_device.Add(5, Kind::KeyDown, kShift);
    m_device.Add(5, Kind::KeyDown, 0x2C);
    Frame();
    EXPECT_EQ(Input::GetTypedChar(), 'Z');
}

// Every key that went down between two frames types, in the order the keys went down, each with
// the Shift held at its own press: Shift let go before the next key does not shift it, and a key
// pressed twice types twice.
TEST_F(InputTest, EveryKeyOfAFrameTypesInOrderWithItsOwnShift) {
    const std::pair<Kind, int> presses[] = {
        {Kind::KeyDown, kShift}, {Kind::KeyDown, 0x18}, {Kind::KeyUp, 0x18},   {Kind::KeyUp, kShift},  // O
        {Kind::KeyDown, 0x28},   {Kind::KeyUp, 0x28},                                                  // '
        {Kind::KeyDown, kShift}, {Kind::KeyDown, 0x31}, {Kind::KeyUp, kShift},                         // N
        {Kind::KeyDown, 0x12},   {Kind::KeyUp, 0x31},   {Kind::KeyUp, 0x12},                           // e
        {Kind::KeyDown, 0x31},   {Kind::KeyUp, 0x31},   {Kind::KeyDown, 0x31},                         // n n
    };
    for (const auto& [kind, key] : presses) m_device.Add(5, kind, key);
    Frame();
    EXPECT_EQ(TypedThisFrame(), "O'Nenn");
    Frame();
    EXPECT_EQ(TypedThisFrame(), "");

    // What a frame does not take is gone at the next.
    m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyDown, 0x1E);
    m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyUp, 0x1E);
    Frame();
    Frame();
    EXPECT_EQ(TypedThisFrame(), "");

    // A frame holds as many presses as the device reports; a typist never comes near.
    for (int i = 0; i < host::kMaxKeyPresses + 5; ++i) {
        m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyDown, 0x2D);
        m_device.Add(m_clock->Milliseconds() + 1, Kind::KeyUp, 0x2D);
    }
    Frame();
    EXPECT_EQ(TypedThisFrame(), std::string(host::kMaxKeyPresses, 'x'));
}

TEST_F(InputTest, FullScreenPositionIsClampedAndStoredClamped) {
    Graphics::Fullscreen = 1;
    m_device.Add(5, Kind::MouseMove, -1000, -50);
    m_device.Add(15, Kind::MouseMove, 5, 20);
    m_device.Add(25, Kind::MouseMove, 5000, 5000);
    int x = -1, y = -1;
    Frame();
    Input::GetMousePosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Frame();  // moving back right moves the cursor at once
    Input::GetMousePosition(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 20);
    Frame();  // both bounds inclusive
    Input::GetMousePosition(&x, &y);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 600);
    Graphics::Fullscreen = 0;
}

TEST_F(InputTest, WindowedPositionIsTheCursorMappedToThePicture) {
    m_device.Add(5, Kind::Cursor, -30, 700);
    Frame();
    int x = 0, y = 0;
    Input::GetMousePosition(&x, &y);
    EXPECT_EQ(x, -30);  // not clamped in a window
    EXPECT_EQ(y, 700);
    host::SetCursorMapping([](int wx, int wy, int* px, int* py) {
        *px = wx / 2;
        *py = wy / 2;
    });
    Input::GetMousePosition(&x, &y);
    EXPECT_EQ(x, -15);
    EXPECT_EQ(y, 350);
}

TEST_F(InputTest, LostMouseIsAcquiredAgainAndTheFrameHasNoMouseInput) {
    m_device.Add(5, Kind::ButtonDown, 0);
    m_device.Add(15, Kind::MouseLost, 0);
    m_device.Add(15, Kind::ButtonUp, 0);
    Frame();
    Frame();  // lost: acquired again, no change seen this frame
    EXPECT_TRUE(m_device.mouseAcquired());
    EXPECT_EQ(Pop(), Input::kMousePress);
    EXPECT_EQ(Pop(), -1);
    Frame();
    EXPECT_EQ(Pop(), Input::kMouseRelease);
}

TEST(InputInit, NullInstanceCreatesNothingAndEverythingIsSafe) {
    Input::ResetForTest();
    host::null::ScriptedInput device;
    host::SetInputDevice(&device);
    Input::Instance = nullptr;
    EXPECT_TRUE(Input::Init(true));
    EXPECT_FALSE(device.keyboardOpen());
    Input::Update();
    Input::SetAcquired(true);
    int x = 7, y = 7;
    Input::GetMousePosition(&x, &y);
    Input::Shutdown();
    host::SetInputDevice(nullptr);
}

TEST(InputInit, DeviceFailuresEndInit) {
    int instance = 0;
    Input::Instance = &instance;
    Input::ResetForTest();
    host::SetInputDevice(nullptr);
    EXPECT_FALSE(Input::Init(false));  // no input system at all

    host::null::ScriptedInput keyboardless;
    keyboardless.FailKeyboard(true);
    host::SetInputDevice(&keyboardless);
    EXPECT_FALSE(Input::Init(false));
    Input::Shutdown();

    host::null::ScriptedInput mouseless;
    mouseless.FailMouse(true);
    host::SetInputDevice(&mouseless);
    EXPECT_FALSE(Input::Init(false));
    Input::Shutdown();
    host::SetInputDevice(nullptr);
    Input::Instance = nullptr;
}

TEST(InputInit, AtMostTwoJoysticksAreSetUpAndRead) {
    host::null::ScopedManualClock clock;
    Input::ResetForTest();
    host::null::ScriptedInput device;
    for (const char* name : {"first", "second", "third"}) device.AddJoystick({name, 0x14, 6});
    host::JoystickState state;
    state.x = -10;
    state.y = 4;
    state.buttons[3] = 0x80;
    device.SetJoystickState(1, state);
    host::SetInputDevice(&device);
    int instance = 0;
    Input::Instance = &instance;
    ASSERT_TRUE(Input::Init(false));
    EXPECT_EQ(Input::JoystickCount(), 2);
    Input::Update();
    int16_t x = 0, y = 0;
    bool buttons[32] = {};
    Input::GetJoystick(1, &x, &y, buttons);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, 4);
    EXPECT_TRUE(buttons[3]);
    EXPECT_FALSE(buttons[0]);
    Input::ResetForTest();
    host::SetInputDevice(nullptr);
    Input::Instance = nullptr;
}

// The program's own devices under SDL's dummy driver, from the pointer to what the game reads: in
// a window the system cursor as it is; in full screen the sum of the motions, which puts the
// game's cursor where the pointer is on the scaled picture (the dummy desktop is 1024 x 768).
TEST(InputOverSdl, TheGamesCursorIsWhereThePointerIs) {
    testing_support::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    struct Step {
        int warpX, warpY;  // window pixels
        int x, y;          // Input::GetMousePosition
    };
    struct Case {
        bool fullscreen;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {false, {{400, 300, 400, 300}, {0, 599, 0, 599}, {799, 0, 799, 0}}},
        {true, {{512, 384, 400, 300}, {0, 767, 0, 599}, {1023, 0, 799, 0}, {100, 200, 78, 156}}},
    };
    Input::ResetForTest();
    host::sdl2::Install();
    int instance = 0;
    Input::Instance = &instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullscreen ? "full screen" : "window");
        std::unique_ptr<host::DisplayWindow> display =
            host::MakeDisplayWindow("Morvessa", 800, 600, c.fullscreen);
        ASSERT_NE(display, nullptr);
        // The dummy driver reports the pointer relative to the window and gives no window the mouse
        // focus: at the desktop's corner, both readings of it agree.
        SDL_Window* window = host::sdl2::SdlWindow::Current()->Handle();
        SDL_SetWindowPosition(window, 0, 0);
        Graphics::Fullscreen = c.fullscreen;
        ASSERT_TRUE(Input::Init(c.fullscreen));
        for (const Step& step : c.steps) {
            SDL_WarpMouseInWindow(window, step.warpX, step.warpY);
            SDL_PumpEvents();
            Input::Update();
            int x = -1, y = -1;
            Input::GetMousePosition(&x, &y);
            EXPECT_EQ(x, step.x) << step.warpX << "," << step.warpY;
            EXPECT_EQ(y, step.y) << step.warpX << "," << step.warpY;
        }
        Input::Shutdown();
    }
    Graphics::Fullscreen = 0;
    Input::ResetForTest();
    Input::Instance = nullptr;
    host::sdl2::Uninstall();
}

}  // namespace
