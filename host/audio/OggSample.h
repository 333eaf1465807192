#pragma once
// OGG Vorbis decoding from memory into interleaved stereo float frames at a given rate.
//
// Samples are the game's sound effects, a few seconds long, mono or stereo. A longer stream is cut
// to its first kMaxSampleSeconds and decoding stops there; a stream any part of which has more than
// kMaxSampleChannels channels is refused before anything is decoded. So no file, whatever its
// size and whatever its headers claim, costs more than a few megabytes and a moment to load.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::audio {

inline constexpr uint64_t kMaxSampleSeconds = 10;
inline constexpr int kMaxSampleChannels = 2;

enum class OggOutcome {
    Decoded,          // the whole stream
    Cut,              // longer than kMaxSampleSeconds: its beginning was kept
    Damaged,          // not OGG Vorbis, damaged before its first sound, or of a rate out of range
    TooManyChannels,  // more than kMaxSampleChannels channels
};

// True when the stream was decoded, whole or cut; `outcome`, when given, says what happened.
bool DecodeOgg(const uint8_t* data, size_t size, int outputRate, std::vector<float>* stereo,
               OggOutcome* outcome = nullptr);

}  // namespace host::audio
