#pragma once
// Edits of a well-formed GIF file for the unusual files a reader must take that the data kit's
// writer does not make: giflib sizes an image's codes by its colour table and needs one, so an
// image without any table, or with indexes beyond its table, is written with a table and the
// table is cut afterwards; and an image whose codes are damaged while its records stay whole.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

// The offset of the descriptor (0x2C) of image `image` of `gif`, counted from 0, passing over
// extensions before it; 0 when the file does not hold that image.
inline size_t FindImage(const std::vector<uint8_t>& gif, int image) {
    if (gif.size() < 13) return 0;
    const auto tableBytes = [&](size_t flags) { return size_t{3} << ((gif[flags] & 7) + 1); };
    // Passes the data sub-blocks from `at`, the terminator included.
    const auto skipBlocks = [&](size_t at) {
        while (at < gif.size() && gif[at] != 0) at += gif[at] + size_t{1};
        return at + 1;
    };
    size_t at = 13 + ((gif[10] & 0x80) ? tableBytes(10) : 0);
    for (int seen = 0;; ++seen) {
        while (at + 1 < gif.size() && gif[at] == 0x21) at = skipBlocks(at + 2);
        if (at + 10 > gif.size() || gif[at] != 0x2C) return 0;
        if (seen == image) return at;
        at += 10 + ((gif[at + 9] & 0x80) ? tableBytes(at + 9) : 0);
        at = skipBlocks(at + 1);
    }
}

// `gif` with one colour table cut to `entries` colours (a power of two from 2 up, or 0 for no
// table): the global table when `image` is -1, else the local table of image `image`, counted
// from 0. The image data keep their code size, so indexes beyond the cut table stay in them.
// Empty when the file does not hold that table, or holds no more than `entries` colours in it.
inline std::vector<uint8_t> CutColourTable(const std::vector<uint8_t>& gif, int image, int entries) {
    if (gif.size() < 13) return {};
    const auto tableBytes = [&](size_t flags) { return size_t{3} << ((gif[flags] & 7) + 1); };
    size_t flags = 10;
    if (image >= 0) {
        const size_t at = FindImage(gif, image);
        if (at == 0) return {};
        flags = at + 9;
    }
    if (!(gif[flags] & 0x80)) return {};
    const size_t table = flags + (image >= 0 ? 1 : 3);
    const size_t held = tableBytes(flags) / 3;
    if (entries < 0 || static_cast<size_t>(entries) >= held || (entries & (entries - 1)) != 0 ||
        entries == 1 || table + 3 * held > gif.size())
        return {};
    std::vector<uint8_t> out(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(table + 3 * entries));
    int bits = 0;
    while ((2 << bits) < entries) ++bits;
    out[flags] = static_cast<uint8_t>(entries ? (gif[flags] & ~7) | bits : gif[flags] & ~0x87);
    out.insert(out.end(), gif.begin() + static_cast<std::ptrdiff_t>(table + 3 * held), gif.end());
    return out;
}

// `gif` with the LZW data of image `image` (counted from 0) starting with the end code, every
// record and sub-block as it was: giflib decodes no row of that image, while a reader of the
// records alone finds nothing wrong. Empty when the file does not hold that image or its data.
inline std::vector<uint8_t> EndCodeFirst(const std::vector<uint8_t>& gif, int image) {
    const size_t at = FindImage(gif, image);
    if (at == 0) return {};
    const size_t codeSizeAt = at + 10 + ((gif[at + 9] & 0x80) ? size_t{3} << ((gif[at + 9] & 7) + 1) : 0);
    // The end code takes the code size + 1 lowest bits of the first two data bytes.
    if (codeSizeAt + 3 >= gif.size() || gif[codeSizeAt + 1] < 2 || gif[codeSizeAt] > 8) return {};
    const int bits = gif[codeSizeAt] + 1;
    const uint32_t end = (1u << gif[codeSizeAt]) + 1;
    const uint32_t mask = (1u << bits) - 1;
    std::vector<uint8_t> out = gif;
    uint32_t first = out[codeSizeAt + 2] | uint32_t{out[codeSizeAt + 3]} << 8;
    first = (first & ~mask) | end;
    out[codeSizeAt + 2] = static_cast<uint8_t>(first);
    out[codeSizeAt + 3] = static_cast<uint8_t>(first >> 8);
    return out;
}

}  // namespace testing_support
