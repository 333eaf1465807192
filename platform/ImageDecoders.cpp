// The image decoders. Each one takes the whole file, checks that every header field it reads and
// every pixel it takes lie inside the buffer and that the image size is one a bitmap can hold,
// computing sizes in 64 bits, before it allocates. On failure the bitmap is left empty and the
// result is 0, so that no caller sees a size without pixels.

#include <cstring>

#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"

namespace {

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int16_t ReadI16(const uint8_t* p) {
    return static_cast<int16_t>(ReadU16(p));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool SaneSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
           width * height <= Bitmap::kMaxPixels;
}

int Fail(Bitmap* out) {
    out->Free();
    return 0;
}

// Converts one stored TGA pixel of `depth` bits to its bitmap form.
uint32_t TgaPixel(const uint8_t* p, int depth) {
    switch (depth) {
        case 8:
            return p[0];
        case 16: {
            const uint32_t v = ReadU16(p);
            if (Graphics::Is555) return v & 0x7FFF;
            const uint32_t r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
            return (r << 11) | (g << 6) | b;
        }
        case 24:
            return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16);
        default:
            return ReadU32(p);
    }
}

void StorePixel(Bitmap* out, int64_t index, uint32_t value) {
    switch (out->bpp) {
        case 8:
            out->pixels[index] = static_cast<uint8_t>(value);
            break;
        case 16:
            out->Pixels16()[index] = static_cast<uint16_t>(value);
            break;
        default:
            out->Pixels32()[index] = value;
            break;
    }
}

}  // namespace

int DecodeImage(const uint8_t* data, int size, Bitmap* out) {
    if (!out) return 0;
    if (!data || size <= 0) return DecodeTga(data, size, out);
    if (data[0] == 0x0A) return DecodePcx(data, size, out);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, out);
    if (size >= 10 && std::memcmp(data + 6, "JFIF", 4) == 0) return DecodeJpeg(data, size, out);
    return DecodeTga(data, size, out);
}

int DecodePcx(const uint8_t* data, int size, Bitmap* out) {
    constexpr int kHeaderSize = 128;
    constexpr int kPaletteSize = 768;
    if (!out) return 0;
    if (!data || size < kHeaderSize) return Fail(out);
    const int64_t width = static_cast<int64_t>(ReadI16(data + 8)) - ReadI16(data + 4) + 1;
    const int64_t height = static_cast<int64_t>(ReadI16(data + 10)) - ReadI16(data + 6) + 1;
    const int planes = data[65];
    // One plane of palette indexes, or planes of red, green and blue (a fourth one is not used).
    if (planes != 1 && planes != 3 && planes != 4) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);
    // The palette of a one-plane file is its last 768 bytes, after the header.
    if (planes == 1 && size < kHeaderSize + kPaletteSize) return Fail(out);
    const int64_t scanline = (width + 1) & ~int64_t{1};
    // A run of two bytes gives at most 63 bytes: a file that cannot hold the image is refused
    // before anything is allocated.
    const int64_t needed = scanline * planes * height;
    if (needed > static_cast<int64_t>(size - kHeaderSize) / 2 * 63 + 63) return Fail(out);

    if (!out->Create(static_cast<int>(width), static_cast<int>(height), planes == 1 ? 8 : 32))
        return Fail(out);
    if (planes == 1) {
        const uint8_t* p = data + size - kPaletteSize;
        for (int i = 0; i < 256; ++i)
            out->palette[i] = 0xFF000000 | (static_cast<uint32_t>(p[i * 3]) << 16) |
                              (static_cast<uint32_t>(p[i * 3 + 1]) << 8) | p[i * 3 + 2];
    }

    std::unique_ptr<uint8_t[]> line(new uint8_t[static_cast<size_t>(scanline * planes)]);
    int64_t position = kHeaderSize;
    for (int64_t y = 0; y < height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            uint8_t* dst = line.get() + plane * scanline;
            int64_t filled = 0;
            while (filled < scanline) {
                if (position >= size) return Fail(out);
                const uint8_t byte = data[position++];
                if ((byte & 0xC0) == 0xC0) {
                    if (position >= size) return Fail(out);
                    const uint8_t value = data[position++];
                    // A run that would pass the end of the scanline is cut there.
                    int64_t count = byte & 0x3F;
                    if (count > scanline - filled) count = scanline - filled;
                    std::memset(dst + filled, value, static_cast<size_t>(count));
                    filled += count;
                } else {
                    dst[filled++] = byte;
                }
            }
        }
        const int64_t rowStart = y * width;
        for (int64_t x = 0; x < width; ++x) {
            if (planes == 1) {
                out->pixels[rowStart + x] = line[x];
            } else {
                out->Pixels32()[rowStart + x] = 0xFF000000 | (static_cast<uint32_t>(line[x]) << 16) |
                                                (static_cast<uint32_t>(line[scanline + x]) << 8) |
                                                line[2 * scanline + x];
            }
        }
    }
    return 1;
}

int DecodeBmp(const uint8_t* data, int size, Bitmap* out) {
    constexpr int kHeaderSize = 54;
    if (!out) return 0;
    if (!data || size < kHeaderSize) return Fail(out);
    const int64_t offset = ReadU32(data + 10);
    const int64_t width = static_cast<int32_t>(ReadU32(data + 18));
    const int64_t height = static_cast<int32_t>(ReadU32(data + 22));
    const int bytesPerPixel = ReadU16(data + 28) / 8;
    // Uncompressed bottom-up files of 8, 24 and 32 bits per pixel.
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);
    const int64_t rowBytes = width * bytesPerPixel + ((-width * bytesPerPixel) & 3);
    if (offset + rowBytes * height > size) return Fail(out);

    int64_t colors = 0;
    if (bytesPerPixel == 1) {
        colors = ReadU32(data + 46);
        if (colors == 0 || colors > 256) colors = 256;
        if (kHeaderSize + colors * 4 > size) return Fail(out);
    }
    if (!out->Create(static_cast<int>(width), static_cast<int>(height), bytesPerPixel == 1 ? 8 : 32))
        return Fail(out);
    for (int64_t i = 0; i < colors; ++i) out->palette[i] = ReadU32(data + kHeaderSize + i * 4);

    for (int64_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint8_t* src = data + offset + fileRow * rowBytes;
        const int64_t rowStart = (height - 1 - fileRow) * width;
        for (int64_t x = 0; x < width; ++x) {
            if (bytesPerPixel == 1) {
                out->pixels[rowStart + x] = src[x];
            } else {
                const uint8_t* p = src + x * bytesPerPixel;
                out->Pixels32()[rowStart + x] = static_cast<uint32_t>(p[0]) |
                                                (static_cast<uint32_t>(p[1]) << 8) |
                                                (static_cast<uint32_t>(p[2]) << 16);
            }
        }
    }
    return 1;
}

int DecodeTga(const uint8_t* data, int size, Bitmap* out) {
    constexpr int kHeaderSize = 18;
    if (!out) return 0;
    if (!data || size < kHeaderSize) return Fail(out);
    const int idLength = data[0];
    const int type = data[2];
    const int64_t mapLength = ReadU16(data + 5);
    const int entryBits = data[7];
    const int64_t width = ReadU16(data + 12);
    const int64_t height = ReadU16(data + 14);
    const int depth = data[16];

    const bool mapped = type == 1 || type == 9;
    const bool trueColor = type == 2 || type == 10;
    if (!mapped && !trueColor) return Fail(out);
    if (mapped && (depth != 8 || (entryBits != 24 && entryBits != 32))) return Fail(out);
    if (trueColor && depth != 8 && depth != 16 && depth != 24 && depth != 32) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);

    const int64_t mapStart = kHeaderSize + idLength;
    const int64_t dataStart = mapStart + mapLength * entryBits / 8;
    if (dataStart > size) return Fail(out);
    const int pixelBytes = depth / 8;
    const int64_t pixelCount = width * height;
    const bool runLength = type == 9 || type == 10;
    const int64_t available = size - dataStart;
    // Uncompressed: every pixel stored. Run-length coded: one packet of 1 + pixelBytes bytes
    // gives at most 128 pixels. Either way the size is known to fit the file before allocating.
    if (!runLength && pixelCount * pixelBytes > available) return Fail(out);
    if (runLength && pixelCount > available / (1 + pixelBytes) * 128 + 128) return Fail(out);

    if (!out->Create(static_cast<int>(width), static_cast<int>(height), mapped ? 8 : (depth <= 16 ? 16 : 32)))
        return Fail(out);
    if (mapped) {
        // Entries past the end of the colour map stay zero.
        const int entryBytes = entryBits / 8;
        for (int64_t i = 0; i < 256 && i < mapLength; ++i) {
            const uint8_t* p = data + mapStart + i * entryBytes;
            out->palette[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16);
        }
    }

    int64_t position = dataStart;
    for (int64_t storedRow = 0; storedRow < height; ++storedRow) {
        // The first stored row is the bottom row.
        const int64_t rowStart = (height - 1 - storedRow) * width;
        if (!runLength) {
            for (int64_t x = 0; x < width; ++x, position += pixelBytes)
                StorePixel(out, rowStart + x, TgaPixel(data + position, depth));
            continue;
        }
        int64_t x = 0;
        while (x < width) {
            if (position >= size) return Fail(out);
            const uint8_t header = data[position++];
            const int64_t count = (header & 0x7F) + 1;
            // A packet that would pass the end of the row is cut there; the rest of its stored
            // pixels is passed over.
            const int64_t written = count < width - x ? count : width - x;
            if (header & 0x80) {
                if (position + pixelBytes > size) return Fail(out);
                const uint32_t value = TgaPixel(data + position, depth);
                position += pixelBytes;
                for (int64_t i = 0; i < written; ++i) StorePixel(out, rowStart + x + i, value);
            } else {
                if (position + count * pixelBytes > size) return Fail(out);
                for (int64_t i = 0; i < written; ++i)
                    StorePixel(out, rowStart + x + i, TgaPixel(data + position + i * pixelBytes, depth));
                position += count * pixelBytes;
            }
            x += written;
        }
    }
    return 1;
}

int DecodeJpeg(const uint8_t* data, int size, Bitmap* out) {
    if (!out) return 0;
    out->colorKey = Bitmap::kDefaultColorKey;
    if (!data || size <= 0) return Fail(out);
    host::CxImage image(data, static_cast<size_t>(size), host::kCxFormatJpg);
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (!image.IsValid() || !out->Create(width, height, 32)) return Fail(out);
    uint32_t* dst = out->Pixels32();
    // Kit rows count from the bottom: its top row is height - 1. The alpha is the grey level, so
    // that a JPEG can serve as an alpha mask.
    for (int kitRow = height - 1; kitRow >= 0; --kitRow) {
        for (int x = 0; x < width; ++x) {
            const host::CxColor c = image.GetPixelColor(x, kitRow, true);
            const uint32_t alpha = (static_cast<uint32_t>(c.red) + c.green + c.blue) / 3;
            *dst++ = (alpha << 24) | (static_cast<uint32_t>(c.red) << 16) |
                     (static_cast<uint32_t>(c.green) << 8) | c.blue;
        }
    }
    return 1;
}
