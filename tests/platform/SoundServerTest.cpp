#include "platform/SoundServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "host/audio/AudioLibrary.h"
#include "host/null/ManualClock.h"
#include "host/null/NullAudioDevice.h"
#include "host/sdl2/SdlAudioDevice.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace audio = host::audio;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// How many logged lines are exactly `text`.
int CountLines(const std::string& text) {
    const std::vector<std::string>& lines = testing_support::LogCapture::Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

float Peak(const std::vector<float>& frames) {
    float peak = 0;
    for (float f : frames) peak = std::max(peak, std::fabs(f));
    return peak;
}

// A run folder with sounds and two modules of 64 rows (7.68 s a pass), the settings store in a
// folder of its own, and the null audio device rendered by hand.
class SoundServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(m_dir / "Data/Library/Sound/beep.ogg", testing_support::SineOgg(0.3));
        WriteFile(m_dir / "Data/Library/Sound/ALERT.ogg", testing_support::SineOgg(0.2));
        WriteFile(m_dir / "Data/Library/Sound/broken.ogg", std::string(300, 'x'));
        WriteFile(m_dir / "Data/Library/Sound/notes.txt", std::string("not a sound"));
        m_itFile = testing_support::MakeItModule(64);
        SoundServer::SoundVolume = 100;
        SoundServer::MusicVolume = 100;
        audio::SetDeviceFactory(&host::null::NullAudioDevice::Factory);
    }
    void TearDown() override {
        SoundServer::Shutdown();
        audio::SetDeviceFactory(nullptr);
    }
    void WriteMusic(const std::vector<std::string>& names) {
        for (const auto& name : names) WriteFile(m_dir / ("Data/Library/Music/" + name), m_itFile);
    }
    void Start() {
        ASSERT_TRUE(Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
        Files::MountPack("game.dat", "", 1);  // no pack: only the working directory is kept
        ASSERT_TRUE(SoundServer::Init());
        m_device = host::null::NullAudioDevice::Current();
    }
    std::vector<float> Render(size_t frames = 2205) { return m_device->Render(frames); }
    const SoundServer::MusicTrack& Current() { return *SoundServer::CurrentTrack; }
    int TrackIndex() {
        int i = 0;
        for (const auto& t : SoundServer::Playlist) {
            if (&t == SoundServer::CurrentTrack) return i;
            ++i;
        }
        return -1;
    }

    testing_support::LogCapture m_log;
    TempDir m_dir;
    TempDir m_config;
    testing_support::ScopedEnv m_configHome{"XDG_CONFIG_HOME", m_config.str()};
    testing_support::ScopedWorkingDirectory m_cwd{m_dir.path()};
    std::vector<uint8_t> m_itFile;
    host::null::NullAudioDevice* m_device = nullptr;
};

TEST_F(SoundServerTest, StoredVolumesAreClamped) {
    struct Case {
        int64_t stored;  // -1000 for absent
        int expected;
    };
    const Case cases[] = {{150, 100}, {100, 100}, {99, 99}, {1, 1}, {0, 0}, {-5, 0}, {-1000, 100}};
    for (const auto& c : cases) {
        TempDir config;
        testing_support::ScopedEnv home("XDG_CONFIG_HOME", config.str());
        IniFile store;
        ASSERT_TRUE(store.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
        if (c.stored != -1000) {
            store.WriteRegistryDword(static_cast<uint32_t>(c.stored), "SoundVolume");
            store.WriteRegistryDword(static_cast<uint32_t>(c.stored), "MusicVolume");
        }
        SoundServer::SoundVolume = 100;
        SoundServer::MusicVolume = 100;
        ASSERT_TRUE(Settings.OpenRegistryKey(RegistryRoot::CurrentUser, kOptionsKeyPath));
        ASSERT_TRUE(SoundServer::Init());
        EXPECT_EQ(SoundServer::SoundVolume, c.expected) << c.stored;
        EXPECT_EQ(SoundServer::MusicVolume, c.expected) << c.stored;
        SoundServer::Shutdown();
    }
}

TEST_F(SoundServerTest, SoundsAreFoundByBaseNameWithoutCase) {
    Start();
    ASSERT_EQ(SoundServer::Sounds.size(), 3u);  // the text file is not a sound
    EXPECT_NE(SoundServer::FindSound("alert"), nullptr);
    EXPECT_NE(SoundServer::FindSound("BEEP"), nullptr);
    EXPECT_EQ(SoundServer::FindSound("missing"), nullptr);
    SoundServer::PlaySound("missing", nullptr);
    EXPECT_EQ(CountLines("Sound Server: File not found missing\n"), 2);
    SoundServer::PlaySound("beep", nullptr);
    EXPECT_GT(Peak(Render()), 0.3f);
}

TEST_F(SoundServerTest, VolumeFiftyHalvesTheAmplitude) {
    Start();
    SoundServer::PlaySound("beep", nullptr);
    const float full = Peak(Render(4410));
    Render(44100);  // the sample ends
    SoundServer::SoundVolume = 50;
    SoundServer::PlaySound("beep", nullptr);
    const float half = Peak(Render(4410));
    EXPECT_GT(full, 0.3f);
    EXPECT_NEAR(half, full / 2, 1e-4);
}

TEST_F(SoundServerTest, LoopStopsInTheFrameAfterItsFlagGoesFalseWithOneShotsOfItsSample) {
    Start();
    bool keepPlaying = true;
    SoundServer::PlaySound("ALERT", &keepPlaying);
    SoundServer::PlaySound("alert", nullptr);  // clears the loop for later channels only
    SoundServer::Update(0.01f);
    Render(44100);  // longer than the sample: the loop goes on
    EXPECT_GT(Peak(Render()), 0.2f);
    keepPlaying = false;
    EXPECT_GT(Peak(Render()), 0.2f);  // until the next update
    SoundServer::PlaySound("alert", nullptr);
    SoundServer::Update(0.01f);
    EXPECT_TRUE(SoundServer::LoopingSounds.empty());
    EXPECT_EQ(Peak(Render()), 0.0f);
}

TEST_F(SoundServerTest, AnOwnerEndsItsLoopBeforeItsFlagGoes) {
    Start();
    auto owner = std::make_unique<bool>(true);
    bool other = true;
    SoundServer::PlaySound("alert", owner.get());
    SoundServer::PlaySound("beep", &other);
    SoundServer::EndLoop(owner.get());
    owner.reset();  // the flag is gone; Update must not read it
    SoundServer::Update(0.01f);
    ASSERT_EQ(SoundServer::LoopingSounds.size(), 1u);
    EXPECT_EQ(SoundServer::LoopingSounds.front().keepPlaying, &other);
    SoundServer::StopAllSounds();
    EXPECT_TRUE(SoundServer::LoopingSounds.empty());
    EXPECT_EQ(Peak(Render()), 0.0f);
}

TEST_F(SoundServerTest, PauseAndResumeTouchOnlyLoops) {
    Start();
    bool keepPlaying = true;
    SoundServer::PlaySound("alert", &keepPlaying);
    const audio::Handle loop = SoundServer::LoopingSounds.front().channel;
    SoundServer::PauseAllSounds();
    EXPECT_EQ(audio::ChannelGetState(loop), audio::ChannelState::Paused);
    SoundServer::PlaySound("beep", nullptr);
    EXPECT_GT(Peak(Render()), 0.3f);  // the one-shot plays under the paused loop
    SoundServer::ResumeAllSounds();
    EXPECT_EQ(audio::ChannelGetState(loop), audio::ChannelState::Playing);
    keepPlaying = false;
    SoundServer::Update(0.01f);
}

TEST_F(SoundServerTest, BrokenSampleIsLoggedOnEveryPlayAndNothingSounds) {
    Start();
    for (int i = 0; i < 3; ++i) SoundServer::PlaySound("broken", nullptr);
    EXPECT_EQ(CountLines("Error loading sound: Data\\Library\\Sound\\broken.ogg (41)\n"), 3);
    EXPECT_EQ(SoundServer::FindSound("broken")->sample, 0u);
    EXPECT_EQ(Peak(Render()), 0.0f);
}

// A sound of more than two channels is refused, a long one cut to its first ten seconds, and the
// log says so: at each play for the one that never loads, once for the one kept.
TEST_F(SoundServerTest, ASoundRefusedOrCutIsLogged) {
    WriteFile(m_dir / "Data/Library/Sound/surround.ogg", testing_support::SineOgg(0.2, 44100, 8));
    WriteFile(m_dir / "Data/Library/Sound/long.ogg", testing_support::SineOgg(10.5, 8000));
    Start();
    for (int i = 0; i < 2; ++i) {
        SoundServer::PlaySound("surround", nullptr);
        SoundServer::PlaySound("long", nullptr);
    }
    EXPECT_EQ(CountLines("Error loading sound: Data\\Library\\Sound\\surround.ogg (6)\n"), 2);
    EXPECT_EQ(
        CountLines("Sound Server: Data\\Library\\Sound\\surround.ogg has more than 2 channels: refused\n"),
        2);
    EXPECT_EQ(
        CountLines(
            "Sound Server: Data\\Library\\Sound\\long.ogg is longer than 10 s: cut to its first 10 s\n"),
        1);
    EXPECT_EQ(SoundServer::FindSound("surround")->sample, 0u);
    EXPECT_GT(Peak(Render()), 0.2f) << "the cut sound plays";
}

TEST_F(SoundServerTest, PlaylistFadesInPlaysFadesOutAndWraps) {
    WriteMusic({"a.it", "b.it"});
    Start();
    ASSERT_EQ(SoundServer::Playlist.size(), 2u);
    EXPECT_EQ(TrackIndex(), 0);
    EXPECT_EQ(Current().state, SoundServer::Start);

    for (int lap = 0; lap < 2; ++lap) {
        for (int track = 0; track < 2; ++track) {
            SoundServer::Update(0.25f);
            ASSERT_EQ(TrackIndex(), track);
            ASSERT_EQ(Current().state, SoundServer::FadeIn);
            const audio::Handle channel = Current().channel;
            ASSERT_NE(channel, 0u);
            EXPECT_EQ(audio::ChannelGetState(channel), audio::ChannelState::Playing);
            for (int v : {25, 50, 75}) {
                SoundServer::Update(0.25f);
                EXPECT_EQ(audio::ChannelGetVolume(channel), v);
            }
            Render(44100 / 2);  // half a second has been heard
            SoundServer::Update(0.25f);
            ASSERT_EQ(Current().state, SoundServer::Playing);
            EXPECT_EQ(audio::ChannelGetVolume(channel), 100);
            EXPECT_NEAR(Current().time, 7.68 - 0.5, 0.05);  // the rest of the pass
            int frames = 0;
            while (Current().state == SoundServer::Playing && frames < 100) {
                SoundServer::Update(0.25f);
                ++frames;
            }
            EXPECT_EQ(frames, 21);  // from 7.18 s down below 2 s
            ASSERT_EQ(Current().state, SoundServer::FadeOut);
            EXPECT_EQ(audio::ChannelGetVolume(channel), 100);
            for (int v : {75, 50, 25}) {
                SoundServer::Update(0.25f);
                EXPECT_EQ(audio::ChannelGetVolume(channel), v);
            }
            SoundServer::Update(0.25f);
            EXPECT_EQ(audio::ChannelGetState(channel), audio::ChannelState::Stopped);
            EXPECT_EQ(TrackIndex(), (track + 1) % 2);
            EXPECT_EQ(Current().state, SoundServer::Start);
        }
    }
}

TEST_F(SoundServerTest, FadesThatPassTheirEndKeepVolumesInRange) {
    WriteMusic({"a.it"});
    SoundServer::MusicVolume = 60;
    Start();
    SoundServer::Update(0.3f);
    const audio::Handle channel = Current().channel;
    for (int i = 0; i < 4; ++i) {
        SoundServer::Update(0.3f);  // 0.3, 0.6, 0.9, then 1.2: past the end
        EXPECT_LE(audio::ChannelGetVolume(channel), 60);
    }
    EXPECT_EQ(Current().state, SoundServer::Playing);
    EXPECT_EQ(audio::ChannelGetVolume(channel), 60);
    while (Current().state == SoundServer::Playing) SoundServer::Update(0.3f);
    for (int i = 0; i < 4; ++i) {
        SoundServer::Update(0.3f);
        EXPECT_GE(audio::ChannelGetVolume(channel), 0);
    }
    // One track: it fades out and starts again from the beginning.
    EXPECT_EQ(TrackIndex(), 0);
    EXPECT_EQ(Current().state, SoundServer::Start);
    Render(44100);
    SoundServer::Update(0.3f);
    EXPECT_NEAR(audio::ChannelGetPosition(channel), 0.0, 1e-6);
}

TEST_F(SoundServerTest, LosingAndRegainingTheForegroundRestartsTheFirstTrack) {
    WriteMusic({"a.it", "b.it"});
    Start();
    while (TrackIndex() != 1 || Current().state != SoundServer::Playing) SoundServer::Update(0.25f);
    const audio::Handle second = Current().channel;
    SoundServer::PauseAllSounds();
    SoundServer::StopMusic();
    EXPECT_EQ(audio::ChannelGetState(second), audio::ChannelState::Stopped);
    EXPECT_EQ(Current().state, SoundServer::Playing);  // the state stays
    SoundServer::ResumeAllSounds();
    SoundServer::RestartMusic();
    EXPECT_EQ(TrackIndex(), 0);
    EXPECT_EQ(Current().state, SoundServer::Start);
    SoundServer::Update(0.25f);
    EXPECT_EQ(Current().state, SoundServer::FadeIn);
    EXPECT_EQ(audio::ChannelGetState(Current().channel), audio::ChannelState::Playing);
}

TEST_F(SoundServerTest, ARestartStopsTheTrackThatPlays) {
    WriteMusic({"a.it", "b.it"});
    Start();
    while (TrackIndex() != 1 || Current().state != SoundServer::Playing) SoundServer::Update(0.25f);
    const audio::Handle second = Current().channel;
    SoundServer::RestartMusic();  // no StopMusic before it
    EXPECT_EQ(audio::ChannelGetState(second), audio::ChannelState::Stopped);
    SoundServer::Update(0.25f);
    EXPECT_EQ(TrackIndex(), 0);
    EXPECT_EQ(audio::ChannelGetState(Current().channel), audio::ChannelState::Playing);
    EXPECT_EQ(audio::ChannelGetState(second), audio::ChannelState::Stopped);
}

TEST_F(SoundServerTest, WithoutMusicTheFocusCallsDoNothing) {
    Start();
    EXPECT_TRUE(SoundServer::Playlist.empty());
    EXPECT_EQ(SoundServer::CurrentTrack, nullptr);
    SoundServer::StopMusic();
    SoundServer::RestartMusic();
    SoundServer::Update(0.25f);
    EXPECT_EQ(SoundServer::CurrentTrack, nullptr);
}

// A damaged module is logged once; a track without a file is logged by the lookup.
TEST_F(SoundServerTest, UnreadableOrDamagedMusicIsSkippedAfterItsFades) {
    WriteFile(m_dir / "Data/Library/Music/1bad.it", std::string(500, 'z'));
    WriteMusic({"2good.it"});
    Start();
    SoundServer::AddTrack("ghost");  // a track that no file has
    ASSERT_EQ(SoundServer::Playlist.size(), 3u);
    for (int lap = 0; lap < 3; ++lap) {
        // The damaged track: no channel, through its fades in about two seconds.
        int frames = 0;
        while (TrackIndex() == 0 && frames < 100) {
            SoundServer::Update(0.25f);
            if (TrackIndex() == 0) {
                EXPECT_EQ(Current().channel, 0u);
            }
            ++frames;
        }
        EXPECT_LE(frames, 10);
        while (TrackIndex() == 1) SoundServer::Update(0.25f);
        frames = 0;
        while (TrackIndex() == 2 && frames < 100) {
            SoundServer::Update(0.25f);
            ++frames;
        }
        EXPECT_LE(frames, 10);
    }
    EXPECT_EQ(SoundServer::FindMusic("1bad")->music, 0u);
    // Said once, though it is tried again on every lap.
    EXPECT_EQ(CountLines("Error loading music: Data\\Library\\Music\\1bad.it (41)\n"), 1);
}

TEST_F(SoundServerTest, NoAudioDeviceSilencesTheGame) {
    WriteMusic({"a.it"});
    audio::SetDeviceFactory(&host::null::NullAudioDevice::FailingFactory);
    Start();
    EXPECT_EQ(SoundServer::SoundEnabled, 0);
    EXPECT_EQ(SoundServer::MusicEnabled, 0);
    EXPECT_EQ(CountLines("Sound Server: BASS failed: 23\n"), 1);
    bool keepPlaying = true;
    SoundServer::PlaySound("beep", &keepPlaying);
    EXPECT_TRUE(SoundServer::LoopingSounds.empty());
    EXPECT_EQ(SoundServer::PlayMusic("a"), 0u);
    SoundServer::StopMusic();
    SoundServer::RestartMusic();
    SoundServer::PauseAllSounds();
    SoundServer::ResumeAllSounds();
    SoundServer::Update(0.25f);
    EXPECT_EQ(SoundServer::CurrentTrack, nullptr);
}

TEST_F(SoundServerTest, StartsOnTheSdlDummyDriver) {
    WriteMusic({"a.it"});
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    audio::SetDeviceFactory(&host::sdl2::SdlAudioDevice::Factory);
    Start();
    EXPECT_EQ(SoundServer::SoundEnabled, 1);
    EXPECT_EQ(SoundServer::MusicEnabled, 1);
    SoundServer::PlaySound("beep", nullptr);
    SoundServer::Update(0.25f);
    EXPECT_NE(Current().channel, 0u);
}

}  // namespace
