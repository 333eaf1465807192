// The OGG Vorbis sample decoder: any bytes must decode or be refused without reading outside the
// buffer, and what decodes is stereo and no longer than the sample cap at the output rate.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/audio/OggSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kOutputRate = 44100;
    std::vector<float> stereo;
    host::audio::OggOutcome outcome = host::audio::OggOutcome::Damaged;
    const bool decoded = host::audio::DecodeOgg(data, size, kOutputRate, &stereo, &outcome);
    if (decoded != (outcome == host::audio::OggOutcome::Decoded || outcome == host::audio::OggOutcome::Cut))
        std::abort();
    if (!decoded && !stereo.empty()) std::abort();
    if (stereo.size() % 2 != 0) std::abort();
    if (stereo.size() / 2 > host::audio::kMaxSampleSeconds * static_cast<uint64_t>(kOutputRate)) std::abort();
    return 0;
}
