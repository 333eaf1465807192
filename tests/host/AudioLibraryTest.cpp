#include "host/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AudioTestFiles.h"
#include "TestSupport.h"
#include "host/null/NullAudioDevice.h"
#include "host/sdl2/SdlAudioDevice.h"

namespace audio = host::audio;

namespace {

float Peak(const std::vector<float>& frames, size_t from = 0) {
    float peak = 0;
    for (size_t i = from; i < frames.size(); ++i) peak = std::max(peak, std::fabs(frames[i]));
    return peak;
}

class AudioLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio::SetDeviceFactory(&host::null::NullAudioDevice::Factory);
        ASSERT_TRUE(audio::Init(audio::kOutputRate));
        ASSERT_TRUE(audio::Start());
        m_device = host::null::NullAudioDevice::Current();
        ASSERT_NE(m_device, nullptr);
    }
    void TearDown() override {
        audio::Free();
        audio::SetDeviceFactory(nullptr);
    }
    audio::Handle Load(const std::vector<uint8_t>& file, int maxChannels = 10, uint32_t flags = 0) {
        return audio::SampleLoad(file.data(), file.size(), maxChannels, flags);
    }

    host::null::NullAudioDevice* m_device = nullptr;
};

TEST_F(AudioLibraryTest, SampleVolumeIsALinearGain) {
    const audio::Handle sample = Load(testing_support::SineOgg(0.2));
    ASSERT_NE(sample, 0u);
    const audio::Handle full = audio::SamplePlay(sample);
    const float peakFull = Peak(m_device->Render(4410));
    audio::ChannelStop(full);
    const audio::Handle half = audio::SamplePlay(sample);
    ASSERT_TRUE(audio::ChannelSetVolume(half, 50));
    const float peakHalf = Peak(m_device->Render(4410));
    EXPECT_GT(peakFull, 0.3f);
    EXPECT_NEAR(peakHalf, peakFull / 2, 1e-4);
    // Out-of-range volumes are held to 0 to 100.
    audio::ChannelSetVolume(half, 150);
    EXPECT_EQ(audio::ChannelGetVolume(half), 100);
    audio::ChannelSetVolume(half, -1);
    EXPECT_EQ(audio::ChannelGetVolume(half), 0);
}

TEST_F(AudioLibraryTest, SamplesAreResampledToTheOutputRateAndMadeStereo) {
    const audio::Handle sample = Load(testing_support::SineOgg(0.5, 22050, 1));
    ASSERT_NE(sample, 0u);
    audio::SampleInfo info;
    ASSERT_TRUE(audio::SampleGetInfo(sample, &info));
    EXPECT_NEAR(static_cast<double>(info.frames), 22050.0, 50.0);
    audio::SamplePlay(sample);
    const std::vector<float> out = m_device->Render(1000);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
    EXPECT_GT(Peak(out), 0.3f);
}

TEST_F(AudioLibraryTest, OneShotEndsLoopGoesOnAndFlagsCountForLaterChannels) {
    const audio::Handle sample = Load(testing_support::SineOgg(0.1));
    const audio::Handle once = audio::SamplePlay(sample);
    audio::SampleInfo info;
    audio::SampleGetInfo(sample, &info);
    info.flags = audio::kLoop;
    audio::SampleSetInfo(sample, info);
    const audio::Handle looped = audio::SamplePlay(sample);
    m_device->Render(44100 / 2);
    EXPECT_EQ(audio::ChannelGetState(once), audio::ChannelState::Stopped);
    EXPECT_EQ(audio::ChannelGetState(looped), audio::ChannelState::Playing);
    EXPECT_GT(Peak(m_device->Render(441)), 0.2f);

    EXPECT_TRUE(audio::ChannelPause(looped));
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);
    EXPECT_TRUE(audio::ChannelResume(looped));
    EXPECT_GT(Peak(m_device->Render(441)), 0.2f);
}

TEST_F(AudioLibraryTest, ChannelLimitAndSampleStop) {
    const audio::Handle sample = Load(testing_support::SineOgg(0.1), 2, audio::kLoop);
    const audio::Handle a = audio::SamplePlay(sample);
    const audio::Handle b = audio::SamplePlay(sample);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_EQ(audio::SamplePlay(sample), 0u);
    EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorNoChannel);
    EXPECT_TRUE(audio::SampleStop(sample));
    EXPECT_EQ(audio::ChannelGetState(a), audio::ChannelState::Stopped);
    EXPECT_EQ(audio::ChannelGetState(b), audio::ChannelState::Stopped);
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);
    // Handles are not reused: the stopped ones stay dead when new channels start.
    const audio::Handle c = audio::SamplePlay(sample);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(audio::ChannelSetVolume(a, 10));
}

TEST_F(AudioLibraryTest, DamagedDataIsRefused) {
    std::vector<uint8_t> ogg = testing_support::SineOgg(0.1);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'O', 'g', 'g', 'S'},
        std::vector<uint8_t>(ogg.begin(), ogg.begin() + 40),
        std::vector<uint8_t>(1000, 0xAB),
    };
    for (const auto& file : bad) {
        EXPECT_EQ(audio::SampleLoad(file.data(), file.size(), 10, 0), 0u) << file.size();
        EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorFormat);
        EXPECT_EQ(audio::MusicLoad(file.data(), file.size(), audio::kLoop), 0u) << file.size();
    }
    EXPECT_EQ(audio::SampleLoad(nullptr, 100, 10, 0), 0u);
}

// Samples are effects: one of more than two channels is refused, and a long one keeps only its
// first ten seconds, whatever its rate.
TEST_F(AudioLibraryTest, SamplesAreBoundedInChannelsAndLength) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool loads;
        uint64_t frames;  // at the output rate
        bool cut;
    };
    const Case cases[] = {
        {"mono, one second", testing_support::SineOgg(1.0), true, 44100, false},
        {"stereo at 11025 Hz, 10.5 s", testing_support::SineOgg(10.5, 11025, 2), true, 441000, true},
        {"mono, 10.2 s", testing_support::SineOgg(10.2), true, 441000, true},
        {"three channels", testing_support::SineOgg(0.2, 44100, 3), false, 0, false},
        {"eight channels", testing_support::SineOgg(0.2, 44100, 8), false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        const audio::Handle sample = Load(c.file);
        if (!c.loads) {
            EXPECT_EQ(sample, 0u);
            EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorSampleChannels);
            continue;
        }
        ASSERT_NE(sample, 0u);
        audio::SampleInfo info;
        ASSERT_TRUE(audio::SampleGetInfo(sample, &info));
        EXPECT_NEAR(static_cast<double>(info.frames), static_cast<double>(c.frames), c.cut ? 0.0 : 50.0);
        EXPECT_EQ(info.cut, c.cut);
    }
}

TEST_F(AudioLibraryTest, ModulePlaysAndLoopsWithPositionInItsPass) {
    const std::vector<uint8_t> it = testing_support::MakeItModule(8);  // 0.96 s a pass
    const audio::Handle music = audio::MusicLoad(it.data(), it.size(), audio::kLoop);
    ASSERT_NE(music, 0u);
    EXPECT_NEAR(audio::ChannelGetLength(music), 0.96, 0.01);
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);  // loaded, not playing
    ASSERT_TRUE(audio::MusicPlay(music));
    const std::vector<float> first = m_device->Render(44100 / 2);
    EXPECT_GT(Peak(first), 0.01f);
    EXPECT_NEAR(audio::ChannelGetPosition(music), 0.5, 0.05);
    m_device->Render(44100);  // past the end of the pass: it loops
    EXPECT_EQ(audio::ChannelGetState(music), audio::ChannelState::Playing);
    EXPECT_LT(audio::ChannelGetPosition(music), 0.96);
    EXPECT_GT(Peak(m_device->Render(4410)), 0.01f);

    audio::ChannelSetVolume(music, 0);
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);
    audio::ChannelSetVolume(music, 100);
    EXPECT_TRUE(audio::ChannelStop(music));
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);
    EXPECT_TRUE(audio::ChannelSetPosition(music, 0));
    EXPECT_NEAR(audio::ChannelGetPosition(music), 0.0, 1e-6);
}

TEST_F(AudioLibraryTest, StoppedOutputIsSilent) {
    const audio::Handle sample = Load(testing_support::SineOgg(0.2), 1, audio::kLoop);
    audio::SamplePlay(sample);
    audio::Stop();
    EXPECT_EQ(Peak(m_device->Render(441)), 0.0f);
    audio::Start();
    EXPECT_GT(Peak(m_device->Render(441)), 0.2f);
}

TEST(AudioLibraryInit, WithoutADeviceInitFails) {
    audio::SetDeviceFactory(nullptr);
    EXPECT_FALSE(audio::Init(audio::kOutputRate));
    EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorDevice);
    audio::SetDeviceFactory(&host::null::NullAudioDevice::FailingFactory);
    EXPECT_FALSE(audio::Init(audio::kOutputRate));
    EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorDevice);
    EXPECT_EQ(audio::SampleLoad("x", 1, 1, 0), 0u);
    EXPECT_EQ(audio::ErrorGetCode(), audio::kErrorInit);
    audio::SetDeviceFactory(nullptr);
}

TEST(AudioLibrarySdl, RunsOnTheDummyDriver) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio::SetDeviceFactory(&host::sdl2::SdlAudioDevice::Factory);
    ASSERT_TRUE(audio::Init(audio::kOutputRate)) << SDL_GetError();
    ASSERT_TRUE(audio::Start());
    const std::vector<uint8_t> ogg = testing_support::SineOgg(2.0);
    const audio::Handle sample = audio::SampleLoad(ogg.data(), ogg.size(), 10, 0);
    ASSERT_NE(sample, 0u);
    const audio::Handle channel = audio::SamplePlay(sample);
    // The dummy driver pulls frames on its own thread at the output's pace.
    for (int i = 0; i < 200 && audio::ChannelGetPosition(channel) <= 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(audio::ChannelGetPosition(channel), 0.0);
    audio::Free();
    audio::SetDeviceFactory(nullptr);
}

}  // namespace
