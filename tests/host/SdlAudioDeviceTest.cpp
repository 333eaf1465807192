// The SDL sound device: without a device the game plays silent, and the player is told so in one
// line on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "host/sdl2/SdlAudioDevice.h"

namespace {

void Silence(float*, size_t) {}

TEST(SdlAudioDevice, NoDeviceIsToldInOneLineAndADeviceSaysNothing) {
    const struct Case {
        const char* driver;
        bool opens;
    } cases[] = {{"no-such-sound-driver", false}, {"dummy", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        testing_support::ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        host::sdl2::SdlAudioDevice device;
        testing::internal::CaptureStderr();
        EXPECT_EQ(device.Open(44100, &Silence), c.opens);
        device.Close();
        const std::string told = testing::internal::GetCapturedStderr();
        if (c.opens) {
            EXPECT_EQ(told, "");
        } else {
            EXPECT_EQ(told.rfind("Morvessa plays without sound: no sound device could be opened (", 0), 0u)
                << told;
            EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
            EXPECT_EQ(told.back(), '\n');
        }
    }
}

}  // namespace
