#include "tools/soundgen/ItWriter.h"

#include <algorithm>

namespace SoundGen {

namespace {

class Writer {
  public:
    void U8(int v) { m_out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void U16(int v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
    void Text(const std::string& text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            U8(i + 1 < width && i < text.size() ? text[i] : 0);
        }
    }
    std::size_t Size() const { return m_out.size(); }
    void Patch32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            m_out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    std::vector<std::uint8_t> Take() { return std::move(m_out); }

  private:
    std::vector<std::uint8_t> m_out;
};

}  // namespace

std::vector<std::uint8_t> WriteIt(const ItModule& module) {
    const int orderCount = static_cast<int>(module.orders.size()) + 1;  // and the end mark
    Writer out;
    for (char c : {'I', 'M', 'P', 'M'}) {
        out.U8(c);
    }
    out.Text(module.title, 26);
    out.U16(0x1004);  // row highlights
    out.U16(orderCount);
    out.U16(0);  // instruments
    out.U16(static_cast<int>(module.samples.size()));
    out.U16(static_cast<int>(module.patterns.size()));
    out.U16(0x0214);  // made with
    out.U16(0x0200);  // compatible with
    out.U16(0x0009);  // stereo, linear slides, sample mode
    out.U16(0);       // no message
    out.U8(module.globalVolume);
    out.U8(module.mixVolume);
    out.U8(module.speed);
    out.U8(module.tempo);
    out.U8(128);  // separation
    out.U8(0);
    out.U16(0);  // message length
    out.U32(0);  // message offset
    out.U32(0);  // reserved
    for (int c = 0; c < 64; ++c) {
        out.U8(c < static_cast<int>(module.channelPan.size()) ? module.channelPan[static_cast<std::size_t>(c)]
                                                              : 32 + 128);
    }
    for (int c = 0; c < 64; ++c) {
        out.U8(64);
    }
    for (int order : module.orders) {
        out.U8(order);
    }
    out.U8(255);
    const std::size_t sampleTable = out.Size();
    for (std::size_t i = 0; i < module.samples.size(); ++i) {
        out.U32(0);
    }
    const std::size_t patternTable = out.Size();
    for (std::size_t i = 0; i < module.patterns.size(); ++i) {
        out.U32(0);
    }

    std::vector<std::size_t> dataPointers;
    for (std::size_t i = 0; i < module.samples.size(); ++i) {
        const ItSample& sample = module.samples[i];
        out.Patch32(sampleTable + 4 * i, static_cast<std::uint32_t>(out.Size()));
        out.U8('I');
        out.U8('M');
        out.U8('P');
        out.U8('S');
        out.Text(sample.name, 13);  // DOS file name and its zero
        out.U8(64);                 // global volume
        out.U8(0x01 | 0x02 | (sample.loop ? 0x10 : 0));
        out.U8(std::clamp(sample.volume, 0, 64));
        out.Text(sample.name, 26);
        out.U8(0x01);  // signed samples
        out.U8(32);    // default pan, not used
        out.U32(static_cast<std::uint32_t>(sample.data.size()));
        out.U32(sample.loopBegin);
        out.U32(sample.loop ? sample.loopEnd : 0);
        out.U32(sample.c5Speed);
        out.U32(0);
        out.U32(0);
        dataPointers.push_back(out.Size());
        out.U32(0);
        out.U32(0);  // no vibrato
    }

    for (std::size_t i = 0; i < module.patterns.size(); ++i) {
        const ItPattern& pattern = module.patterns[i];
        out.Patch32(patternTable + 4 * i, static_cast<std::uint32_t>(out.Size()));
        Writer packed;
        for (int row = 0; row < pattern.rows; ++row) {
            if (row < static_cast<int>(pattern.cells.size())) {
                const std::vector<ItCell>& cells = pattern.cells[static_cast<std::size_t>(row)];
                for (std::size_t channel = 0; channel < cells.size() && channel < 64; ++channel) {
                    const ItCell& cell = cells[channel];
                    const int mask =
                        (cell.note >= 0 ? 1 : 0) | (cell.sample > 0 ? 2 : 0) | (cell.volume >= 0 ? 4 : 0);
                    if (mask == 0) {
                        continue;
                    }
                    packed.U8(static_cast<int>(channel + 1) | 0x80);
                    packed.U8(mask);
                    if (cell.note >= 0) {
                        packed.U8(cell.note);
                    }
                    if (cell.sample > 0) {
                        packed.U8(cell.sample);
                    }
                    if (cell.volume >= 0) {
                        packed.U8(std::clamp(cell.volume, 0, 64));
                    }
                }
            }
            packed.U8(0);
        }
        const std::vector<std::uint8_t> bytes = packed.Take();
        out.U16(static_cast<int>(bytes.size()));
        out.U16(pattern.rows);
        out.U32(0);
        for (std::uint8_t b : bytes) {
            out.U8(b);
        }
    }

    for (std::size_t i = 0; i < module.samples.size(); ++i) {
        out.Patch32(dataPointers[i], static_cast<std::uint32_t>(out.Size()));
        for (std::int16_t v : module.samples[i].data) {
            out.U16(static_cast<std::uint16_t>(v));
        }
    }
    return out.Take();
}

}  // namespace SoundGen
