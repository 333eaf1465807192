#pragma once

// OGG Vorbis encoding through libvorbisenc: variable bit rate at a fixed
// quality, a fixed stream serial number and no comments, so the same samples give the same file.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace SoundGen {

// Interleaved frames of `channels` channels.
std::vector<std::uint8_t> EncodeOgg(const Samples& interleaved, int channels, int rate, float quality);
// A mono buffer.
inline std::vector<std::uint8_t> EncodeOgg(const Samples& samples, int rate, float quality) {
    return EncodeOgg(samples, 1, rate, quality);
}

}  // namespace SoundGen
