#pragma once

// A writer of Impulse Tracker modules in sample mode (no instruments): 16-bit signed samples,
// optionally looped, patterns of rows with one cell per channel (note, sample, volume column,
// effect), and an order list. Only what the data set's music uses is written: the header, the
// sample headers with their data, and the packed patterns.

#include <cstdint>
#include <string>
#include <vector>

namespace SoundGen {

struct ItSample {
    std::string name;  // at most 25 characters are kept
    std::vector<std::int16_t> data;
    bool loop = false;
    std::uint32_t loopBegin = 0;
    std::uint32_t loopEnd = 0;
    std::uint32_t c5Speed = 22050;  // the rate at which the note C-5 plays the sample
    int volume = 64;                // 0 to 64
};

inline constexpr int kItNoteCut = 254;

struct ItCell {
    int note = -1;    // 0 to 119 (60 is C-5), kItNoteCut, or -1 for none
    int sample = 0;   // 1-based; 0 for none
    int volume = -1;  // 0 to 64, or -1 for none
};

struct ItPattern {
    int rows = 64;
    std::vector<std::vector<ItCell>> cells;  // [row][channel]
};

struct ItModule {
    std::string title;
    int speed = 6;
    int tempo = 125;
    int globalVolume = 128;
    int mixVolume = 48;
    std::vector<int> channelPan;  // one per channel used, 0 (left) to 64 (right)
    std::vector<ItSample> samples;
    std::vector<ItPattern> patterns;
    std::vector<int> orders;  // pattern numbers in play order
};

std::vector<std::uint8_t> WriteIt(const ItModule& module);

}  // namespace SoundGen
