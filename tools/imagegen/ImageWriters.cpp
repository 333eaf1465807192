#include "tools/imagegen/ImageWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <zlib.h>

namespace ImageGen {

namespace {

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutBgr(Bytes& out, std::uint32_t rgb) {
    out.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
    out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
}

// One TGA row as packets of at most 128 pixels: a run packet for two or more equal pixels,
// literal packets for the rest.
void PutTgaRow(Bytes& out, const Image& image, int y) {
    const int width = image.Width();
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 && image.Pixel(x + run, y) == image.Pixel(x, y)) {
            ++run;
        }
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            PutBgr(out, image.Pixel(x, y));
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 128 &&
               !(x + literal + 1 < width && image.Pixel(x + literal, y) == image.Pixel(x + literal + 1, y))) {
            ++literal;
        }
        out.push_back(static_cast<std::uint8_t>(literal - 1));
        for (int i = 0; i < literal; ++i) {
            PutBgr(out, image.Pixel(x + i, y));
        }
        x += literal;
    }
}

// One PCX scanline: runs of at most 63; a single byte with both top bits set is written as a
// run of one so that it is not read as a count.
void PutPcxLine(Bytes& out, const std::vector<std::uint8_t>& line) {
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        if (run > 1 || (line[i] & 0xC0) == 0xC0) {
            out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        }
        out.push_back(line[i]);
        i += run;
    }
}

Bytes PcxHeader(const Image& image, int planes) {
    Bytes out;
    out.push_back(0x0A);  // manufacturer
    out.push_back(5);     // version
    out.push_back(1);     // run-length coding
    out.push_back(8);     // bits per pixel per plane
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(image.Width() - 1));
    Put16(out, static_cast<std::uint32_t>(image.Height() - 1));
    Put16(out, 72);
    Put16(out, 72);
    out.resize(out.size() + 48, 0);  // 16-colour palette, unused
    out.push_back(0);                // reserved
    out.push_back(static_cast<std::uint8_t>(planes));
    Put16(out, static_cast<std::uint32_t>((image.Width() + 1) & ~1));  // bytes per scanline
    Put16(out, 1);                                                     // colour palette
    out.resize(128, 0);
    return out;
}

constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;

constexpr std::array<int, 16> kBayer4 = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

int Quantise(double value, int levels, double threshold) {
    const double scaled = value / 255.0 * (levels - 1) + threshold;
    return std::clamp(static_cast<int>(std::floor(scaled)), 0, levels - 1);
}

int LevelValue(int level, int levels) {
    return static_cast<int>(std::lround(level * 255.0 / (levels - 1)));
}

void PutBigEndian32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
    }
}

void PutPngChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

Bytes EncodeTga(const Image& image, bool runLength) {
    Bytes out;
    out.push_back(0);                   // identification length
    out.push_back(0);                   // no colour map
    out.push_back(runLength ? 10 : 2);  // true colour
    out.resize(out.size() + 5, 0);      // colour-map first entry, length and entry size
    Put16(out, 0);                      // x origin
    Put16(out, 0);                      // y origin
    Put16(out, static_cast<std::uint32_t>(image.Width()));
    Put16(out, static_cast<std::uint32_t>(image.Height()));
    out.push_back(24);  // pixel depth
    out.push_back(0);   // bottom-left origin, no alpha bits
    for (int y = image.Height() - 1; y >= 0; --y) {
        if (runLength) {
            PutTgaRow(out, image, y);
        } else {
            for (int x = 0; x < image.Width(); ++x) {
                PutBgr(out, image.Pixel(x, y));
            }
        }
    }
    return out;
}

Bytes EncodeBmp(const Image& image) {
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.Width()) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(image.Height());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);  // file size
    Put32(out, 0);                // reserved
    Put32(out, 54);               // offset of the pixels
    Put32(out, 40);               // information header size
    Put32(out, static_cast<std::uint32_t>(image.Width()));
    Put32(out, static_cast<std::uint32_t>(image.Height()));  // positive: bottom-up
    Put16(out, 1);                                           // planes
    Put16(out, 24);                                          // bits per pixel
    Put32(out, 0);                                           // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // important colours
    for (int y = image.Height() - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.Width(); ++x) {
            PutBgr(out, image.Pixel(x, y));
        }
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

Bytes EncodePcx24(const Image& image) {
    Bytes out = PcxHeader(image, 3);
    const std::size_t lineBytes = static_cast<std::size_t>((image.Width() + 1) & ~1);
    std::vector<std::uint8_t> line(lineBytes, 0);
    for (int y = 0; y < image.Height(); ++y) {
        for (int shift : {16, 8, 0}) {
            for (int x = 0; x < image.Width(); ++x) {
                line[static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>((image.Pixel(x, y) >> shift) & 0xFF);
            }
            PutPcxLine(out, line);
        }
    }
    return out;
}

Bytes EncodePcx8(const Image& image) {
    Bytes out = PcxHeader(image, 1);
    const std::size_t lineBytes = static_cast<std::size_t>((image.Width() + 1) & ~1);
    std::vector<std::uint8_t> line(lineBytes, 0);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const double threshold = (kBayer4[static_cast<std::size_t>((y & 3) * 4 + (x & 3))] + 0.5) / 16.0;
            const Rgb c = image.Get(x, y);
            const int r = Quantise(c.r, kRedLevels, threshold);
            const int g = Quantise(c.g, kGreenLevels, threshold);
            const int b = Quantise(c.b, kBlueLevels, threshold);
            line[static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((r * kGreenLevels + g) * kBlueLevels + b);
        }
        PutPcxLine(out, line);
    }
    out.push_back(0x0C);  // palette marker
    for (int index = 0; index < 256; ++index) {
        int r = 0;
        int g = 0;
        int b = 0;
        if (index < kRedLevels * kGreenLevels * kBlueLevels) {
            r = LevelValue(index / (kGreenLevels * kBlueLevels), kRedLevels);
            g = LevelValue((index / kBlueLevels) % kGreenLevels, kGreenLevels);
            b = LevelValue(index % kBlueLevels, kBlueLevels);
        }
        out.push_back(static_cast<std::uint8_t>(r));
        out.push_back(static_cast<std::uint8_t>(g));
        out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

Bytes EncodeTga32(const ArgbImage& image) {
    Bytes out(18, 0);
    out[2] = 2;  // true colour, plain
    out[12] = static_cast<std::uint8_t>(image.width & 0xFF);
    out[13] = static_cast<std::uint8_t>(image.width >> 8);
    out[14] = static_cast<std::uint8_t>(image.height & 0xFF);
    out[15] = static_cast<std::uint8_t>(image.height >> 8);
    out[16] = 32;
    out[17] = 8;  // eight alpha bits, first row at the bottom
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            Put32(out, image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                    static_cast<std::size_t>(x)]);
        }
    }
    return out;
}

Bytes EncodePng(const ArgbImage& image) {
    Bytes header;
    PutBigEndian32(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters 0, no interlace
    // Every row with filter 0 (none) before its pixels.
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (static_cast<std::size_t>(image.width) * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t argb =
                image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)];
            raw.insert(raw.end(),
                       {static_cast<std::uint8_t>((argb >> 16) & 0xFF),
                        static_cast<std::uint8_t>((argb >> 8) & 0xFF), static_cast<std::uint8_t>(argb & 0xFF),
                        static_cast<std::uint8_t>(argb >> 24)});
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutPngChunk(out, "IHDR", header);
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return out;
}

}  // namespace ImageGen
