// The OGG Vorbis sample decoder: any bytes must decode or be refused, within its length cap,
// without reading outside the buffer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/audio/OggSample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<float> stereo;
    if (host::audio::DecodeOgg(data, size, 44100, &stereo)) {
        if (stereo.size() % 2 != 0) std::abort();
        if (stereo.size() / 2 > (host::audio::kMaxSampleSeconds + 1) * 44100 * 5) std::abort();
    }
    return 0;
}
