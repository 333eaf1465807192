#pragma once
// OGG Vorbis decoding from memory into interleaved stereo float frames at a given rate.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::audio {

// Decoded sounds longer than this are refused: they are effects, and a small damaged file can
// claim hours of silence.
inline constexpr uint64_t kMaxSampleSeconds = 120;

// False for data that is not OGG Vorbis, is damaged before its first sound, or decodes too long.
bool DecodeOgg(const uint8_t* data, size_t size, int outputRate, std::vector<float>* stereo);

}  // namespace host::audio
