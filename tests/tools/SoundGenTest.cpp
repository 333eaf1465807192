#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/audio/OggSample.h"
#include "host/audio/TrackerModule.h"
#include "tools/soundgen/ItWriter.h"
#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/Synth.h"

namespace {

SoundGen::ItSample Tone(bool loop) {
    SoundGen::ItSample sample;
    sample.name = loop ? "looped" : "plucked";
    for (int i = 0; i < 2000; ++i) {
        sample.data.push_back(static_cast<std::int16_t>(12000.0 * std::sin(i * 0.0745)));
    }
    sample.loop = loop;
    sample.loopBegin = 0;
    sample.loopEnd = 2000;
    return sample;
}

TEST(ItWriter, ModuleLoadsWithTheLengthOfItsRowsAndSounds) {
    SoundGen::ItModule module;
    module.title = "test";
    module.speed = 6;
    module.tempo = 125;  // 0.12 s a row
    module.channelPan = {16, 48};
    module.samples = {Tone(true), Tone(false)};
    for (int rows : {64, 32}) {
        SoundGen::ItPattern pattern;
        pattern.rows = rows;
        pattern.cells.assign(static_cast<std::size_t>(rows), std::vector<SoundGen::ItCell>(2));
        pattern.cells[0][0] = {60, 1, 40};
        pattern.cells[8][1] = {67, 2, 64};
        pattern.cells[16][0] = {SoundGen::kItNoteCut, 0, -1};
        module.patterns.push_back(pattern);
    }
    module.orders = {0, 1, 0};
    const std::vector<std::uint8_t> file = SoundGen::WriteIt(module);
    std::unique_ptr<host::audio::TrackerModule> loaded =
        host::audio::TrackerModule::Load(file.data(), file.size());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NEAR(loaded->Length(), (64 + 32 + 64) * 0.12, 0.05);
    std::vector<float> stereo(44100 * 2);
    ASSERT_EQ(loaded->Render(44100, stereo.data(), 44100), 44100u);
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        left = std::max(left, std::fabs(stereo[i]));
        right = std::max(right, std::fabs(stereo[i + 1]));
    }
    EXPECT_GT(left, 0.01f);
    EXPECT_GT(right, 0.01f);
}

TEST(OggEncoder, SamplesComeBackThroughTheGameDecoderAtTheirLength) {
    SoundGen::Samples samples = SoundGen::Silence(0.5);
    SoundGen::Note note;
    note.length = 0.5;
    note.frequency = 440.0;
    note.decay = 0.0;
    note.volume = 0.5;
    SoundGen::AddNote(samples, note);
    const std::vector<std::uint8_t> file = SoundGen::EncodeOgg(samples, SoundGen::kRate, 0.3f);
    EXPECT_EQ(file, SoundGen::EncodeOgg(samples, SoundGen::kRate, 0.3f)) << "the same samples, the same file";
    std::vector<float> stereo;
    ASSERT_TRUE(host::audio::DecodeOgg(file.data(), file.size(), SoundGen::kRate, &stereo));
    ASSERT_EQ(stereo.size(), samples.size() * 2);
    double error = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        error += std::fabs(stereo[2 * i] - samples[i]);
    }
    EXPECT_LT(error / static_cast<double>(samples.size()), 0.02);
}

TEST(Synth, LoopEndRunsIntoItsStart) {
    SoundGen::Samples samples = SoundGen::Silence(1.0);
    SoundGen::NoiseBurst noise;
    noise.length = 1.0;
    noise.decay = 0.0;
    noise.attack = 0.0;
    noise.cutoff = 200.0;
    SoundGen::AddNoise(samples, noise);
    const std::size_t before = samples.size();
    SoundGen::MakeLoop(samples, 0.2);
    ASSERT_EQ(samples.size(), before - static_cast<std::size_t>(0.2 * SoundGen::kRate));
    // The loop's first sample takes over from where the cut end was heading.
    EXPECT_LT(std::fabs(samples.front() - samples.back()), 0.2f);
}

}  // namespace
