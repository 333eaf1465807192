#include "host/audio/OggSample.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace host::audio {
namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<MemoryReader*>(source);
    if (size == 0) return 0;
    const size_t left = reader->size - reader->position;
    const size_t items = std::min(count, left / size);
    std::memcpy(out, reader->data + reader->position, items * size);
    reader->position += items * size;
    return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->position);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->size);
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->position = static_cast<size_t>(target);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

// Linear interpolation between neighbouring frames; effects are short and mostly at the output
// rate already, so nothing finer is needed.
void Resample(const std::vector<float>& in, long inRate, int outRate, std::vector<float>* out) {
    const uint64_t inFrames = in.size() / 2;
    if (inRate == outRate || inFrames == 0) {
        *out = in;
        return;
    }
    const uint64_t outFrames = inFrames * static_cast<uint64_t>(outRate) / static_cast<uint64_t>(inRate);
    out->assign(outFrames * 2, 0.0f);
    const double step = static_cast<double>(inRate) / outRate;
    for (uint64_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        const uint64_t k = std::min<uint64_t>(static_cast<uint64_t>(at), inFrames - 1);
        const uint64_t k1 = std::min<uint64_t>(k + 1, inFrames - 1);
        const float t = static_cast<float>(at - static_cast<double>(k));
        for (int c = 0; c < 2; ++c)
            (*out)[i * 2 + c] = in[k * 2 + c] + (in[k1 * 2 + c] - in[k * 2 + c]) * t;
    }
}

}  // namespace

bool DecodeOgg(const uint8_t* data, size_t size, int outputRate, std::vector<float>* stereo) {
    stereo->clear();
    if (!data || size == 0 || outputRate <= 0) return false;
    MemoryReader reader{data, size, 0};
    OggVorbis_File file;
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;

    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 192000) {
        ov_clear(&file);
        return false;
    }
    const long rate = info->rate;
    const uint64_t maxFrames = kMaxSampleSeconds * static_cast<uint64_t>(rate);
    std::vector<float> decoded;
    bool ok = true;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: what follows still plays
        if (got < 0) {
            ok = !decoded.empty();
            break;
        }
        // Chained streams may change their channel count: read it for every block.
        const vorbis_info* now = ov_info(&file, section);
        const int channels = now ? now->channels : 0;
        if (channels < 1 || !pcm) {
            ok = false;
            break;
        }
        if (decoded.size() / 2 + static_cast<uint64_t>(got) > maxFrames) {
            ok = false;
            break;
        }
        for (long i = 0; i < got; ++i) {
            const float left = pcm[0][i];
            const float right = channels > 1 ? pcm[1][i] : left;
            decoded.push_back(left);
            decoded.push_back(right);
        }
    }
    ov_clear(&file);
    if (!ok) return false;
    Resample(decoded, rate, outputRate, stereo);
    return true;
}

}  // namespace host::audio
