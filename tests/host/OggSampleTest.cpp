/*
 * Checks the Ogg decoder on sine files made in memory. One test feeds it sounds of different
 * lengths and channel counts, plus bytes that are no sound, and compares outcome, return value and
 * length kept. To get a stream whose channel count changes midway, two files are joined after the
 * second has its pages renumbered and summed again. The other test decodes one file at three rates
 * and uses the decode at the file's own rate as the reference for the other two.
 */
#include "host/audio/OggSample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AudioTestFiles.h"

namespace audio = host::audio;

namespace {

// The file with every page given another stream serial number, its checksum made again: two such
// files one after the other are one chained stream.
std::vector<uint8_t> WithSerial(std::vector<uint8_t> file, uint32_t serial) {
    // Ogg's page checksum takes the highest bit first, starts from zero and has no final
    // inversion, so the usual zlib CRC-32 would not match it.
    auto crc = [](const uint8_t* bytes, size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            value ^= static_cast<uint32_t>(bytes[i]) << 24;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
        }
        return value;
    };
    // A page is a 27-byte header, a table of segment lengths, then the segments: a table of 255
    // and 10 makes 27 + 2 + 265 = 294 bytes.
    for (size_t at = 0; at + 27 <= file.size();) {
        uint8_t* page = file.data() + at;
        const size_t segments = page[26];
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s) size += page[27 + s];
        for (int i = 0; i < 4; ++i) page[14 + i] = static_cast<uint8_t>(serial >> (8 * i));
        // The sum covers the whole page with its own field as zero, so this comes after the serial
        // is written and before the sum is taken.
        for (int i = 0; i < 4; ++i) page[22 + i] = 0;
        const uint32_t sum = crc(page, size);
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(sum >> (8 * i));
        at += size;
    }
    return file;
}

std::vector<uint8_t> Chained(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
    std::vector<uint8_t> file = first;
    const std::vector<uint8_t> next = WithSerial(second, 0x1234);
    file.insert(file.end(), next.begin(), next.end());
    return file;
}

TEST(OggSample, EffectsAreBoundedInChannelsAndLength) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        audio::OggOutcome outcome;
        double seconds;  // of what is kept
    };
    const std::vector<uint8_t> stereo = testing_support::SineOgg(0.2, 44100, 2);
    const Case cases[] = {
        {"stereo", stereo, audio::OggOutcome::Decoded, 0.2},
        {"ten seconds, no more", testing_support::SineOgg(10.0, 8000), audio::OggOutcome::Decoded, 10.0},
        {"a little longer", testing_support::SineOgg(10.1, 8000), audio::OggOutcome::Cut, 10.0},
        {"three channels", testing_support::SineOgg(0.2, 44100, 3), audio::OggOutcome::TooManyChannels, 0},
        {"a second part of three channels", Chained(stereo, testing_support::SineOgg(0.2, 44100, 3)),
         audio::OggOutcome::TooManyChannels, 0},
        {"not a sound", std::vector<uint8_t>(500, 'x'), audio::OggOutcome::Damaged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> out = {1.0f};
        audio::OggOutcome outcome = audio::OggOutcome::Damaged;
        const bool decoded = audio::DecodeOgg(c.file.data(), c.file.size(), 44100, &out, &outcome);
        EXPECT_EQ(outcome, c.outcome);
        // A cut sound still counts as decoded.
        EXPECT_EQ(decoded, c.outcome == audio::OggOutcome::Decoded || c.outcome == audio::OggOutcome::Cut);
        // Output is interleaved stereo, so half its size is frames: 0.2 seconds is 8820, give or
        // take 50.
        EXPECT_NEAR(static_cast<double>(out.size() / 2), c.seconds * 44100, 50.0);
    }
}

// Made at twice the rate, a sample keeps every source frame and puts the midpoint between each two;
// the last source frame ends it. At another rate the length follows the ratio of the rates.
TEST(OggSample, ResamplingInterpolatesBetweenTheSourceFrames) {
    const std::vector<uint8_t> file = testing_support::SineOgg(0.3, 22050, 2);
    std::vector<float> source, twice, down;
    ASSERT_TRUE(audio::DecodeOgg(file.data(), file.size(), 22050, &source));
    ASSERT_TRUE(audio::DecodeOgg(file.data(), file.size(), 44100, &twice));
    ASSERT_TRUE(audio::DecodeOgg(file.data(), file.size(), 16000, &down));
    const size_t frames = source.size() / 2;
    ASSERT_GT(frames, 1000u);
    // Also keeps the indexes into twice below within bounds.
    ASSERT_EQ(twice.size(), source.size() * 2);
    // The division rounds down: 6616 frames would give 4800, not 4801.
    EXPECT_EQ(down.size() / 2, frames * 16000 / 22050);
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < 2; ++c) {
            const float here = source[i * 2 + c];
            // The last frame has no successor and is repeated: 0.25, 0.75 becomes 0.25, 0.5, 0.75,
            // 0.75.
            const float next = i + 1 < frames ? source[(i + 1) * 2 + c] : here;
            ASSERT_EQ(twice[i * 4 + c], here) << i;
            ASSERT_EQ(twice[i * 4 + 2 + c], here + (next - here) * 0.5f) << i;
        }
    }
}

}  // namespace
