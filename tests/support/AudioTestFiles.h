#pragma once
// Sound files made by the tests themselves: OGG Vorbis samples made with the data kit's encoder, and a
// tiny Impulse Tracker module with one looped square-wave sample played on one channel.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/soundgen/OggEncoder.h"

namespace testing_support {

// Frames of a sine tone, interleaved when there are two channels.
inline std::vector<float> SineFrames(double seconds, int rate, int channels, double hz = 440.0,
                                     float amplitude = 0.5f) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * i / rate));
    return out;
}

inline std::vector<uint8_t> SineOgg(double seconds, int rate = 44100, int channels = 1) {
    return SoundGen::EncodeOgg(SineFrames(seconds, rate, channels), channels, rate, 0.4f);
}

// An IT module in sample mode: one order, one pattern of `rows` rows at speed 6, tempo 125
// (0.12 s a row), a C-5 on row 0 of channel 1 with sample 1, a looped 8-bit square wave.
inline std::vector<uint8_t> MakeItModule(int rows = 16) {
    std::vector<uint8_t> f;
    auto u8 = [&](int v) { f.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(static_cast<int>(v & 0xFFFF)), u16(static_cast<int>(v >> 16)); };
    auto text = [&](const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) u8(i < std::strlen(s) ? s[i] : 0);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const int orders = 2;  // the pattern, then the end marker
    text("IMPM", 4);
    text("test", 26);
    u16(0x1004);
    u16(orders), u16(0), u16(1), u16(1);  // orders, instruments, samples, patterns
    u16(0x0214), u16(0x0200);
    u16(0x0009), u16(0);  // stereo, linear slides
    u8(128), u8(48), u8(6), u8(125), u8(128), u8(0);
    u16(0), u32(0), u32(0);
    for (int c = 0; c < 64; ++c) u8(c == 0 ? 32 : 32 + 128);
    for (int c = 0; c < 64; ++c) u8(64);
    u8(0), u8(255);
    const size_t sampleOffsetAt = f.size();
    u32(0);
    const size_t patternOffsetAt = f.size();
    u32(0);

    put32(sampleOffsetAt, static_cast<uint32_t>(f.size()));
    const uint32_t length = 64;
    text("IMPS", 4);
    text("square", 12);
    u8(0), u8(64), u8(0x01 | 0x10), u8(64);
    text("square", 26);
    u8(0x01), u8(32);
    u32(length), u32(0), u32(length), u32(8363 * 4), u32(0), u32(0);
    const size_t dataPointerAt = f.size();
    u32(0);
    u8(0), u8(0), u8(0), u8(0);

    put32(patternOffsetAt, static_cast<uint32_t>(f.size()));
    std::vector<uint8_t> packed = {0x81, 0x03, 60, 1, 0};
    for (int r = 1; r < rows; ++r) packed.push_back(0);
    u16(static_cast<int>(packed.size())), u16(rows), u32(0);
    f.insert(f.end(), packed.begin(), packed.end());

    put32(dataPointerAt, static_cast<uint32_t>(f.size()));
    for (uint32_t i = 0; i < length; ++i) u8(i < length / 2 ? 96 : static_cast<uint8_t>(-96));
    return f;
}

}  // namespace testing_support
