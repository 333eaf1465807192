#include "host/sdl2/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <set>

#include "TestSupport.h"

namespace {

using host::sdl2::ScanCodeFromSdl;

TEST(SdlInput, ScanCodeTableCoversTheKeysTheGameReads) {
    struct Case {
        SDL_Scancode sdl;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_MINUS, 0x0C},    {SDL_SCANCODE_EQUALS, 0x0D},    {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},      {SDL_SCANCODE_Q, 0x10},         {SDL_SCANCODE_T, 0x14},
        {SDL_SCANCODE_P, 0x19},        {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_SLASH, 0x35},    {SDL_SCANCODE_RSHIFT, 0x36},    {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_PAGEUP, 0xC9},   {SDL_SCANCODE_LEFT, 0xCB},      {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_PAGEDOWN, 0xD1},  {SDL_SCANCODE_UNKNOWN, 0},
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
        ASSERT_TRUE(input.ReadKeyboard(keys));
        for (int k = 0; k < host::kKeyCount; ++k) EXPECT_EQ(keys[k], 0) << k;
        host::MouseState mouse;
        EXPECT_EQ(input.ReadMouse(&mouse), host::MouseRead::Ok);
        EXPECT_EQ(mouse.buttons[0], 0);
        host::JoystickInfo sticks[host::kMaxJoysticks];
        EXPECT_LE(input.OpenJoysticks(sticks), host::kMaxJoysticks);
        input.Close();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
