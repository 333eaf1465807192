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
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(reader->position);
    else if (whence == SEEK_END)
        base = static_cast<ogg_int64_t>(reader->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
    reader->position = static_cast<size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->position);
}

// Linear interpolation between neighbouring frames; effects are short and mostly at the output
// rate already, so nothing finer is needed. The source frames come in one at a time as they are
// decoded and only the output is kept: output frame i lies at source position i * step, between
// source frames k = trunc(i * step) and k + 1, and is made as soon as frame k + 1 arrives, so the
// last two source frames are all that is held.
class Resampler {
  public:
    Resampler(long inRate, int outRate, std::vector<float>* out)
        : m_inRate(static_cast<uint64_t>(inRate)),
          m_outRate(static_cast<uint64_t>(outRate)),
          m_step(static_cast<double>(inRate) / outRate),
          m_out(out) {}

    void Add(float left, float right) {
        if (m_inRate == m_outRate) {
            m_out->push_back(left);
            m_out->push_back(right);
            ++m_frames;
            return;
        }
        m_previous[0] = m_last[0];
        m_previous[1] = m_last[1];
        m_last[0] = left;
        m_last[1] = right;
        // Frames up to index m_frames are at hand; every output frame whose k + 1 is that index
        // lies between the previous and the last (those before it were made already).
        for (; m_frames > 0; ++m_next) {
            const double at = static_cast<double>(m_next) * m_step;
            const uint64_t k = static_cast<uint64_t>(at);
            if (k + 1 > m_frames) break;
            const float t = static_cast<float>(at - static_cast<double>(k));
            for (int c = 0; c < 2; ++c) m_out->push_back(m_previous[c] + (m_last[c] - m_previous[c]) * t);
        }
        ++m_frames;
    }

    // The output holds frames * outRate / inRate frames; those at or past the last source frame
    // repeat it.
    void Finish() {
        if (m_inRate == m_outRate) return;
        const uint64_t total = m_frames * m_outRate / m_inRate;
        for (; m_next < total && m_frames > 0; ++m_next) {
            m_out->push_back(m_last[0]);
            m_out->push_back(m_last[1]);
        }
        if (m_out->size() > total * 2) m_out->resize(total * 2);
    }

  private:
    uint64_t m_inRate;
    uint64_t m_outRate;
    double m_step;
    std::vector<float>* m_out;
    uint64_t m_frames = 0;  // source frames added
    uint64_t m_next = 0;    // the next output frame to make
    float m_previous[2] = {};
    float m_last[2] = {};
};

// The channel count of every part of a chained stream is known once it is opened: the parts are
// checked before anything is decoded.
bool ChannelsFit(OggVorbis_File* file) {
    const long parts = ov_streams(file);
    for (long i = 0; i < parts; ++i) {
        const vorbis_info* info = ov_info(file, static_cast<int>(i));
        if (info && info->channels > kMaxSampleChannels) return false;
    }
    return true;
}

}  // namespace

bool DecodeOgg(const uint8_t* data, size_t size, int outputRate, std::vector<float>* stereo,
               OggOutcome* outcome) {
    OggOutcome ignored = OggOutcome::Damaged;
    OggOutcome& result = outcome ? *outcome : ignored;
    result = OggOutcome::Damaged;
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
    if (!ChannelsFit(&file)) {
        ov_clear(&file);
        result = OggOutcome::TooManyChannels;
        return false;
    }
    const long rate = info->rate;
    const uint64_t maxFrames = kMaxSampleSeconds * static_cast<uint64_t>(rate);
    // The output is made in one pass; the length the stream declares, within the cap, saves its
    // growing. A false length only makes the first guess wrong.
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    if (declared > 0) {
        const uint64_t frames = std::min<uint64_t>(static_cast<uint64_t>(declared), maxFrames);
        const uint64_t outFrames = frames * static_cast<uint64_t>(outputRate) / static_cast<uint64_t>(rate);
        stereo->reserve(static_cast<size_t>(outFrames + 1) * 2);
    }
    Resampler resampler(rate, outputRate, stereo);
    uint64_t decoded = 0;
    bool ok = true;
    bool cut = false;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: what follows still plays
        if (got < 0) {
            ok = decoded > 0;
            break;
        }
        // Chained streams may change their channel count: read it for every block.
        const vorbis_info* now = ov_info(&file, section);
        const int channels = now ? now->channels : 0;
        if (channels < 1 || channels > kMaxSampleChannels || !pcm) {
            ok = false;
            if (channels > kMaxSampleChannels) result = OggOutcome::TooManyChannels;
            break;
        }
        uint64_t take = static_cast<uint64_t>(got);
        if (take > maxFrames - decoded) {
            take = maxFrames - decoded;
            cut = true;
        }
        for (uint64_t i = 0; i < take; ++i) {
            const float left = pcm[0][i];
            resampler.Add(left, channels > 1 ? pcm[1][i] : left);
        }
        decoded += take;
        if (cut) break;
    }
    ov_clear(&file);
    if (!ok) {
        stereo->clear();
        stereo->shrink_to_fit();
        return false;
    }
    resampler.Finish();
    result = cut ? OggOutcome::Cut : OggOutcome::Decoded;
    return true;
}

}  // namespace host::audio
