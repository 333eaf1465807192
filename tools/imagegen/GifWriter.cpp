#include "tools/imagegen/GifWriter.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace ImageGen {

namespace {

constexpr int kMaxCodes = 4096;

int Channel(std::uint32_t rgb, int axis) {
    return static_cast<int>((rgb >> (16 - 8 * axis)) & 0xFF);
}

struct ColourCount {
    std::uint32_t rgb;
    std::uint64_t count;
};

using Box = std::vector<ColourCount>;

int LongestAxis(const Box& box, int* range) {
    int best = 0;
    *range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int low = 255;
        int high = 0;
        for (const ColourCount& c : box) {
            low = std::min(low, Channel(c.rgb, axis));
            high = std::max(high, Channel(c.rgb, axis));
        }
        if (high - low > *range) {
            *range = high - low;
            best = axis;
        }
    }
    return best;
}

std::uint32_t Average(const Box& box) {
    std::uint64_t sums[3] = {0, 0, 0};
    std::uint64_t total = 0;
    for (const ColourCount& c : box) {
        for (int axis = 0; axis < 3; ++axis) {
            sums[axis] += static_cast<std::uint64_t>(Channel(c.rgb, axis)) * c.count;
        }
        total += c.count;
    }
    std::uint32_t rgb = 0;
    for (int axis = 0; axis < 3; ++axis) {
        rgb |= static_cast<std::uint32_t>((sums[axis] + total / 2) / total) << (16 - 8 * axis);
    }
    return rgb;
}

// Up to `limit` representative colours of the histogram by median cut.
std::vector<std::uint32_t> MedianCut(const std::map<std::uint32_t, std::uint64_t>& histogram,
                                     std::size_t limit) {
    std::vector<Box> boxes(1);
    for (const auto& [rgb, count] : histogram) {
        boxes[0].push_back({rgb, count});
    }
    if (histogram.size() <= limit) {
        std::vector<std::uint32_t> exact;
        for (const auto& [rgb, count] : histogram) {
            exact.push_back(rgb);
        }
        return exact;
    }
    while (boxes.size() < limit) {
        // The box with the widest spread weighted by its pixels is split next.
        std::size_t chosen = boxes.size();
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) {
                continue;
            }
            int range = 0;
            LongestAxis(boxes[i], &range);
            std::uint64_t pixels = 0;
            for (const ColourCount& c : boxes[i]) {
                pixels += c.count;
            }
            const std::uint64_t score = static_cast<std::uint64_t>(range + 1) * (pixels + 1);
            if (score > bestScore) {
                bestScore = score;
                chosen = i;
            }
        }
        if (chosen == boxes.size()) {
            break;
        }
        Box& box = boxes[chosen];
        int range = 0;
        const int axis = LongestAxis(box, &range);
        std::sort(box.begin(), box.end(), [axis](const ColourCount& a, const ColourCount& b) {
            const int ca = Channel(a.rgb, axis);
            const int cb = Channel(b.rgb, axis);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        std::uint64_t total = 0;
        for (const ColourCount& c : box) {
            total += c.count;
        }
        std::uint64_t running = 0;
        std::size_t cut = 1;
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            running += box[i].count;
            cut = i + 1;
            if (running * 2 >= total) {
                break;
            }
        }
        Box upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        boxes.push_back(std::move(upper));
    }
    std::vector<std::uint32_t> palette;
    for (const Box& box : boxes) {
        palette.push_back(Average(box));
    }
    return palette;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int d = Channel(a, axis) - Channel(b, axis);
        sum += d * d;
    }
    return sum;
}

class BitPacker {
  public:
    void Put(int code, int width) {
        m_accumulator |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_accumulator & 0xFF));
            m_accumulator >>= 8;
            m_bits -= 8;
        }
    }
    Bytes Finish() {
        if (m_bits > 0) {
            m_out.push_back(static_cast<std::uint8_t>(m_accumulator & 0xFF));
        }
        return std::move(m_out);
    }

  private:
    Bytes m_out;
    std::uint32_t m_accumulator = 0;
    int m_bits = 0;
};

void PutU16(Bytes& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

Bytes LzwEncode(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker packer;
    std::unordered_map<std::uint32_t, int> table;
    int nextCode = endCode + 1;
    int width = minCodeSize + 1;
    packer.Put(clearCode, width);
    if (indices.empty()) {
        packer.Put(endCode, width);
        return packer.Finish();
    }
    int prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | indices[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        packer.Put(prefix, width);
        if (nextCode < kMaxCodes) {
            table.emplace(key, nextCode);
            // The decoder widens its codes once the code just added no longer fits.
            if (nextCode == (1 << width) && width < 12) {
                ++width;
            }
            ++nextCode;
        } else {
            packer.Put(clearCode, width);
            table.clear();
            nextCode = endCode + 1;
            width = minCodeSize + 1;
        }
        prefix = indices[i];
    }
    packer.Put(prefix, width);
    packer.Put(endCode, width);
    return packer.Finish();
}

Bytes EncodeGif(const std::vector<Image>& frames, const GifOptions& options) {
    if (frames.empty()) {
        return {};
    }
    const int width = frames[0].Width();
    const int height = frames[0].Height();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        return {};
    }
    for (const Image& frame : frames) {
        if (frame.Width() != width || frame.Height() != height) {
            return {};
        }
    }
    const std::uint32_t key = options.keyRgb & 0xFFFFFF;
    if (frames[0].Pixel(0, 0) != key) {
        return {};
    }

    std::map<std::uint32_t, std::uint64_t> histogram;
    for (const Image& frame : frames) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint32_t rgb = frame.Pixel(x, y);
                if (rgb != key) {
                    ++histogram[rgb];
                }
            }
        }
    }
    std::vector<std::uint32_t> palette = {key};
    for (std::uint32_t rgb : MedianCut(histogram, 255)) {
        // A representative that lands on the key would make visible pixels transparent.
        palette.push_back(rgb == key ? (key ^ 0x000100) : rgb);
    }
    int tableBits = 1;
    while ((1 << tableBits) < static_cast<int>(palette.size())) {
        ++tableBits;
    }
    palette.resize(static_cast<std::size_t>(1) << tableBits, 0);
    const int minCodeSize = std::max(2, tableBits);

    std::map<std::uint32_t, std::uint8_t> nearest;
    nearest[key] = 0;
    const std::size_t used = 1 + std::min<std::size_t>(histogram.size(), 255);
    auto indexOf = [&](std::uint32_t rgb) {
        const auto found = nearest.find(rgb);
        if (found != nearest.end()) {
            return found->second;
        }
        std::size_t best = 1;
        int bestDistance = Distance(rgb, palette[1]);
        for (std::size_t i = 2; i < used; ++i) {
            const int d = Distance(rgb, palette[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest[rgb] = static_cast<std::uint8_t>(best);
        return static_cast<std::uint8_t>(best);
    };

    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    PutU16(out, width);
    PutU16(out, height);
    out.push_back(static_cast<std::uint8_t>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    out.push_back(0);  // background colour index: the key
    out.push_back(0);  // no aspect ratio
    for (std::uint32_t rgb : palette) {
        out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
    }
    if (options.loop && frames.size() > 1) {
        const std::uint8_t netscape[] = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                                         'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
        out.insert(out.end(), std::begin(netscape), std::end(netscape));
    }
    for (const Image& frame : frames) {
        // Graphic control: disposal 0, transparent index 0.
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x01});
        PutU16(out, std::clamp(options.delayCentiseconds, 0, 65535));
        out.insert(out.end(), {0x00, 0x00});
        out.push_back(0x2C);
        PutU16(out, 0);
        PutU16(out, 0);
        PutU16(out, width);
        PutU16(out, height);
        out.push_back(0x00);
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                indices.push_back(indexOf(frame.Pixel(x, y)));
            }
        }
        out.push_back(static_cast<std::uint8_t>(minCodeSize));
        const Bytes code = LzwEncode(indices, minCodeSize);
        for (std::size_t at = 0; at < code.size(); at += 255) {
            const std::size_t chunk = std::min<std::size_t>(255, code.size() - at);
            out.push_back(static_cast<std::uint8_t>(chunk));
            out.insert(out.end(), code.begin() + static_cast<std::ptrdiff_t>(at),
                       code.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        }
        out.push_back(0x00);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace ImageGen
