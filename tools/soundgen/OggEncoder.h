#pragma once

// OGG Vorbis encoding of a mono buffer through libvorbisenc: variable bit rate at a fixed
// quality, a fixed stream serial number and no comments, so the same samples give the same file.

#include <cstdint>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace SoundGen {

std::vector<std::uint8_t> EncodeOgg(const Samples& samples, int rate, float quality);

}  // namespace SoundGen
