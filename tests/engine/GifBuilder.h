#pragma once
// Writes small GIF files for tests: a logical screen, an optional global colour table and a list
// of images, each with an optional graphic control extension and local colour table. The LZW
// stream sends every pixel as a literal code and restarts the table before the code width would
// grow, which every decoder must read.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace gif_builder {

struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indexes;  // width * height, rows top-down in display order
    bool control = false;          // write a graphic control extension
    int disposal = 0;
    int transparent = -1;                // -1: no transparent index
    std::vector<uint32_t> localPalette;  // 0xRRGGBB entries; empty: none
    bool interlaced = false;
    int minCodeSize = 8;
};

struct File {
    int width = 0, height = 0;
    std::vector<uint32_t> globalPalette;  // 0xRRGGBB entries; empty: none
    std::vector<Image> images;
    bool trailer = true;
};

inline void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Writes the table padded to a power of two of at least 2 entries; gives the size bits.
inline int PutPalette(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette, bool write) {
    int bits = 0;
    while ((2 << bits) < static_cast<int>(palette.size())) ++bits;
    if (write) {
        for (int i = 0; i < (2 << bits); ++i) {
            const uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
            out.push_back(static_cast<uint8_t>(c >> 16));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c));
        }
    }
    return bits;
}

inline std::vector<uint8_t> Lzw(const std::vector<uint8_t>& indexes, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    std::vector<uint8_t> bytes;
    uint32_t buffer = 0;
    int bitCount = 0;
    auto put = [&](int code) {
        buffer |= static_cast<uint32_t>(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));
            buffer >>= 8;
            bitCount -= 8;
        }
    };
    const int perClear = clear - 2;
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % perClear == 0) put(clear);
        put(indexes[i]);
    }
    put(clear + 1);
    if (bitCount > 0) bytes.push_back(static_cast<uint8_t>(buffer & 0xFF));
    std::vector<uint8_t> out;
    out.push_back(static_cast<uint8_t>(minCodeSize));
    for (size_t i = 0; i < bytes.size(); i += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - i);
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + n);
    }
    out.push_back(0);
    return out;
}

inline std::vector<uint8_t> Build(const File& file) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(out, file.width);
    Put16(out, file.height);
    const bool global = !file.globalPalette.empty();
    const int globalBits = PutPalette(out, file.globalPalette, false);
    out.push_back(static_cast<uint8_t>((global ? 0x80 : 0) | 0x70 | (global ? globalBits : 0)));
    out.push_back(0);
    out.push_back(0);
    if (global) PutPalette(out, file.globalPalette, true);
    for (const Image& image : file.images) {
        if (image.control) {
            out.insert(out.end(), {0x21, 0xF9, 0x04});
            out.push_back(static_cast<uint8_t>((image.disposal << 2) | (image.transparent >= 0 ? 1 : 0)));
            Put16(out, 10);
            out.push_back(static_cast<uint8_t>(image.transparent >= 0 ? image.transparent : 0));
            out.push_back(0);
        }
        out.push_back(0x2C);
        Put16(out, image.left);
        Put16(out, image.top);
        Put16(out, image.width);
        Put16(out, image.height);
        const bool local = !image.localPalette.empty();
        const int localBits = PutPalette(out, image.localPalette, false);
        out.push_back(static_cast<uint8_t>((local ? 0x80 | localBits : 0) | (image.interlaced ? 0x40 : 0)));
        if (local) PutPalette(out, image.localPalette, true);
        std::vector<uint8_t> stored;
        if (image.interlaced) {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < image.height; y += kStep[pass])
                    stored.insert(stored.end(), image.indexes.begin() + y * image.width,
                                  image.indexes.begin() + (y + 1) * image.width);
        } else {
            stored = image.indexes;
        }
        const std::vector<uint8_t> data = Lzw(stored, image.minCodeSize);
        out.insert(out.end(), data.begin(), data.end());
    }
    if (file.trailer) out.push_back(0x3B);
    return out;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace gif_builder
