// Checks the sounds and the music of the built run folder through the game's own readers: every
// sound the game plays is found by the sound server's enumeration under its name and decodes,
// short and audible, the loops without a jump where they restart; every music module loads,
// plays for a pass of reasonable length and is neither silent nor clipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/RunFolder.h"
#include "game/DataNames.h"
#include "host/audio/OggSample.h"
#include "host/audio/TrackerModule.h"
#include "platform/Files.h"

namespace {

constexpr int kOutputRate = 44100;

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The file's name without folder and extension, as the sound server records it.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::string> s_found;

void Collect(const char* name, int32_t) {
    s_found.emplace_back(name);
}

// Every file that the sound server's enumeration of the folder finds, by lower-case base name.
std::multimap<std::string, std::string> Enumerate(const char* folder, const char* extensions) {
    s_found.clear();
    Files::Enumerate(folder, extensions, Collect, 0);
    std::multimap<std::string, std::string> byName;
    for (const std::string& path : s_found) {
        byName.emplace(Lower(BaseName(path)), path);
    }
    return byName;
}

class RunFolderSoundTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(run_folder::Open()) << run_folder::Path(); }
};

TEST_F(RunFolderSoundTest, EverySoundIsFoundOnceAndDecodesShortAndAudible) {
    const std::multimap<std::string, std::string> sounds =
        Enumerate(DataNames::kSoundFolder, DataNames::kSoundExtensions);
    for (const DataNames::SoundUse& use : DataNames::kSounds) {
        SCOPED_TRACE(use.name);
        ASSERT_EQ(sounds.count(Lower(use.name)), 1u) << "the sound server plays the first of several";
        const std::string path = sounds.find(Lower(use.name))->second;
        std::string bytes;
        ASSERT_TRUE(run_folder::LoadFile(path, &bytes)) << path;
        std::vector<float> stereo;
        ASSERT_TRUE(host::audio::DecodeOgg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           kOutputRate, &stereo));
        const double seconds = static_cast<double>(stereo.size() / 2) / kOutputRate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 2.5) << "an effect, not a track";
        float peak = 0.0f;
        for (float s : stereo) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.2f) << "too quiet to hear";
        EXPECT_LE(peak, 1.0f) << "clipped";
        if (use.looping) {
            // Where the loop restarts the wave goes on without a jump.
            ASSERT_GE(stereo.size(), 4u);
            EXPECT_LT(std::fabs(stereo.front() - stereo[stereo.size() - 2]), 0.1f);
        }
    }
}

TEST_F(RunFolderSoundTest, EverySoundFileIsOneTheGamePlays) {
    std::set<std::string> played;
    for (const DataNames::SoundUse& use : DataNames::kSounds) {
        played.insert(Lower(use.name));
    }
    for (const auto& [name, path] : Enumerate(DataNames::kSoundFolder, DataNames::kSoundExtensions)) {
        EXPECT_EQ(played.count(name), 1u) << "unused sound " << path;
    }
}

TEST_F(RunFolderSoundTest, EveryTrackLoadsAndPlaysAPassOfCalmMusic) {
    const std::multimap<std::string, std::string> music =
        Enumerate(DataNames::kMusicFolder, DataNames::kMusicExtensions);
    std::set<std::string> expected;
    for (const char* track : DataNames::kMusicTracks) {
        expected.insert(Lower(track));
    }
    std::set<std::string> found;
    for (const auto& [name, path] : music) {
        found.insert(name);
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(music.size(), expected.size()) << "a track found twice plays twice";
    for (const auto& [name, path] : music) {
        SCOPED_TRACE(path);
        std::string bytes;
        ASSERT_TRUE(run_folder::LoadFile(path, &bytes));
        std::unique_ptr<host::audio::TrackerModule> module =
            host::audio::TrackerModule::Load(bytes.data(), bytes.size());
        ASSERT_NE(module, nullptr);
        // The playlist plays one pass and fades over the last two seconds.
        EXPECT_GE(module->Length(), 20.0);
        EXPECT_LE(module->Length(), 120.0);
        // A whole pass, second by second: never silent, never clipped.
        module->SetLooping(false);
        std::vector<float> stereo(static_cast<std::size_t>(kOutputRate) * 2);
        int seconds = 0;
        for (;;) {
            const std::size_t frames = module->Render(kOutputRate, stereo.data(), stereo.size() / 2);
            if (frames < stereo.size() / 2) {
                break;
            }
            float peak = 0.0f;
            double energy = 0.0;
            for (float s : stereo) {
                peak = std::max(peak, std::fabs(s));
                energy += static_cast<double>(s) * s;
            }
            EXPECT_LT(peak, 1.0f) << "clipped in second " << seconds;
            EXPECT_GT(std::sqrt(energy / static_cast<double>(stereo.size())), 0.01)
                << "silent in second " << seconds;
            ++seconds;
        }
        EXPECT_NEAR(seconds, module->Length(), 1.0);
    }
}

TEST_F(RunFolderSoundTest, SoundsAndMusicAreFoundBothPackedAndLoose) {
    int loose = 0;
    int packed = 0;
    for (const auto* folder : {&DataNames::kSoundFolder, &DataNames::kMusicFolder}) {
        const char* extensions =
            folder == &DataNames::kSoundFolder ? DataNames::kSoundExtensions : DataNames::kMusicExtensions;
        for (const auto& [name, path] : Enumerate(*folder, extensions)) {
            (run_folder::IsLoose(path) ? loose : packed) += 1;
        }
    }
    EXPECT_GE(loose, 2);
    EXPECT_GE(packed, 2);
}

}  // namespace
