#pragma once
// Writes small GIF files for tests. The LZW data uses only literal codes with a clear code often
// enough that the code width never grows, which every decoder reads.

#include <cstdint>
#include <vector>

namespace gif_writer {

using Bytes = std::vector<uint8_t>;

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indexes;  // rows top-down, in display order
    int disposal = 0;
    int transparent = -1;  // -1: no graphic control transparency
    bool control = true;   // write a graphic control extension
    bool interlaced = false;
    std::vector<uint8_t> localTable;  // r, g, b triples (a power of two of them), or empty
};

inline void Put16(Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline int TableBits(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries) ++bits;
    return bits;
}

inline void PutLzw(Bytes& out, const std::vector<uint8_t>& indexes) {
    const int minCode = 8, clear = 256, end = 257, width = 9;
    Bytes packed;
    uint32_t acc = 0;
    int bits = 0;
    auto emit = [&](int code) {
        acc |= static_cast<uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed.push_back(static_cast<uint8_t>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    emit(clear);
    int sinceClear = 0;
    for (uint8_t index : indexes) {
        if (sinceClear == 250) emit(clear), sinceClear = 0;
        emit(index);
        ++sinceClear;
    }
    emit(end);
    if (bits > 0) packed.push_back(static_cast<uint8_t>(acc & 0xFF));
    out.push_back(minCode);
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = packed.size() - i < 255 ? packed.size() - i : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<long>(i), packed.begin() + static_cast<long>(i + n));
    }
    out.push_back(0);
}

inline Bytes Write(int screenWidth, int screenHeight, const std::vector<uint8_t>& globalTable,
                   const std::vector<Frame>& frames) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, screenWidth);
    Put16(b, screenHeight);
    b.push_back(globalTable.empty() ? 0 : static_cast<uint8_t>(0x80 | (TableBits(globalTable.size() / 3) - 1)));
    b.push_back(0);
    b.push_back(0);
    b.insert(b.end(), globalTable.begin(), globalTable.end());
    for (const Frame& f : frames) {
        if (f.control) {
            b.insert(b.end(), {0x21, 0xF9, 4});
            b.push_back(static_cast<uint8_t>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
            b.insert(b.end(), {10, 0});
            b.push_back(static_cast<uint8_t>(f.transparent >= 0 ? f.transparent : 0));
            b.push_back(0);
        }
        b.push_back(0x2C);
        Put16(b, f.left);
        Put16(b, f.top);
        Put16(b, f.width);
        Put16(b, f.height);
        uint8_t flags = f.interlaced ? 0x40 : 0;
        if (!f.localTable.empty()) flags |= static_cast<uint8_t>(0x80 | (TableBits(f.localTable.size() / 3) - 1));
        b.push_back(flags);
        b.insert(b.end(), f.localTable.begin(), f.localTable.end());
        std::vector<uint8_t> stored = f.indexes;
        if (f.interlaced) {
            stored.clear();
            const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = starts[pass]; row < f.height; row += steps[pass])
                    stored.insert(stored.end(), f.indexes.begin() + row * f.width,
                                  f.indexes.begin() + (row + 1) * f.width);
        }
        PutLzw(b, stored);
    }
    b.push_back(0x3B);
    return b;
}

}  // namespace gif_writer
