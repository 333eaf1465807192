// The image decoders. Each one takes the whole file and reads it through a bounded reader, so no
// header field or pixel is taken from outside the buffer; it checks that the image size is one a
// bitmap can hold and that the file can hold the image, computing sizes in 64 bits, before it
// allocates. On failure the bitmap is left empty and the result is 0, so that no caller sees a
// size without pixels.

#include <cstring>
#include <memory>

#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/ByteReader.h"
#include "platform/Graphics.h"

namespace {

bool SaneSize(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
           width * height <= Bitmap::kMaxPixels;
}

int Fail(Bitmap* out) {
    out->Free();
    return 0;
}

// Reads one stored TGA pixel of `depth` bits and gives its bitmap form; zero when the pixel
// passes the end of `pixels`.
uint32_t TgaPixel(ByteReader& pixels, int depth) {
    switch (depth) {
        case 8:
            return pixels.U8();
        case 16: {
            const uint32_t v = pixels.U16LE();
            if (Graphics::Is555) return v & 0x7FFF;
            const uint32_t r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
            return (r << 11) | (g << 6) | b;
        }
        case 24: {
            const uint32_t blue = pixels.U8();
            const uint32_t green = pixels.U8();
            const uint32_t red = pixels.U8();
            return blue | (green << 8) | (red << 16);
        }
        default:
            return pixels.U32LE();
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
    ByteReader sniff(data, size);
    const uint8_t first = sniff.U8();
    if (!sniff.Ok()) return DecodeTga(data, size, out);
    if (first == 0x0A) return DecodePcx(data, size, out);
    if (first == 'B' && sniff.U8() == 'M' && sniff.Ok()) return DecodeBmp(data, size, out);
    const uint8_t* mark = ByteReader(data, size).At(6).Run(4);
    if (mark && std::memcmp(mark, "JFIF", 4) == 0) return DecodeJpeg(data, size, out);
    return DecodeTga(data, size, out);
}

int DecodePcx(const uint8_t* data, int size, Bitmap* out) {
    constexpr int kHeaderSize = 128;
    constexpr int kPaletteSize = 768;
    if (!out) return 0;
    ByteReader file(data, size);
    ByteReader header = file.Sub(kHeaderSize);
    header.Seek(4);
    const int16_t xMin = header.I16LE();
    const int16_t yMin = header.I16LE();
    const int16_t xMax = header.I16LE();
    const int16_t yMax = header.I16LE();
    header.Seek(65);
    const int planes = header.U8();
    if (!header.Ok()) return Fail(out);
    const int64_t width = int64_t{xMax} - xMin + 1;
    const int64_t height = int64_t{yMax} - yMin + 1;
    // One plane of palette indexes, or planes of red, green and blue (a fourth one is not used).
    if (planes != 1 && planes != 3 && planes != 4) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);
    // The palette of a one-plane file is its last 768 bytes, after the header.
    if (planes == 1 && file.Remaining() < kPaletteSize) return Fail(out);
    const int64_t scanline = (width + 1) & ~int64_t{1};
    // A run of two bytes gives at most 63 bytes: a file that cannot hold the image is refused
    // before anything is allocated.
    const int64_t needed = scanline * planes * height;
    if (needed > file.Remaining() / 2 * 63 + 63) return Fail(out);

    if (!out->Create(static_cast<int>(width), static_cast<int>(height), planes == 1 ? 8 : 32))
        return Fail(out);
    if (planes == 1) {
        ByteReader palette = file.At(file.Size() - kPaletteSize);
        for (int i = 0; i < 256; ++i) {
            const uint32_t red = palette.U8();
            const uint32_t green = palette.U8();
            const uint32_t blue = palette.U8();
            out->palette[i] = 0xFF000000 | (red << 16) | (green << 8) | blue;
        }
    }

    // The coded data runs from the header to the end of the file (over the palette, if need be).
    std::unique_ptr<uint8_t[]> line(new uint8_t[static_cast<size_t>(scanline * planes)]);
    for (int64_t y = 0; y < height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            uint8_t* dst = line.get() + plane * scanline;
            int64_t filled = 0;
            while (filled < scanline) {
                const uint8_t byte = file.U8();
                if (!file.Ok()) return Fail(out);
                if ((byte & 0xC0) == 0xC0) {
                    const uint8_t value = file.U8();
                    if (!file.Ok()) return Fail(out);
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
    ByteReader file(data, size);
    ByteReader header = file.Sub(kHeaderSize);
    header.Seek(10);
    const int64_t offset = header.U32LE();
    header.Seek(18);
    const int64_t width = header.I32LE();
    const int64_t height = header.I32LE();
    header.Seek(28);
    const int bytesPerPixel = header.U16LE() / 8;
    header.Seek(46);
    const uint32_t colorsUsed = header.U32LE();
    if (!header.Ok()) return Fail(out);
    // Uncompressed bottom-up files of 8, 24 and 32 bits per pixel.
    if (bytesPerPixel != 1 && bytesPerPixel != 3 && bytesPerPixel != 4) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);
    const int64_t rowBytes = width * bytesPerPixel + ((-width * bytesPerPixel) & 3);
    ByteReader pixels = file.At(offset);
    if (!pixels.Has(rowBytes * height)) return Fail(out);

    // The colour table follows the header.
    int64_t colors = 0;
    if (bytesPerPixel == 1) {
        colors = colorsUsed;
        if (colors == 0 || colors > 256) colors = 256;
        if (!file.Has(colors * 4)) return Fail(out);
    }
    if (!out->Create(static_cast<int>(width), static_cast<int>(height), bytesPerPixel == 1 ? 8 : 32))
        return Fail(out);
    for (int64_t i = 0; i < colors; ++i) out->palette[i] = file.U32LE();

    for (int64_t fileRow = 0; fileRow < height; ++fileRow) {
        const uint8_t* src = pixels.Run(rowBytes);
        if (!src) return Fail(out);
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
    ByteReader file(data, size);
    ByteReader header = file.Sub(kHeaderSize);
    const int idLength = header.U8();
    header.Skip(1);  // colour map type
    const int type = header.U8();
    header.Skip(2);  // first colour map entry
    const int64_t mapLength = header.U16LE();
    const int entryBits = header.U8();
    header.Skip(4);  // origin
    const int64_t width = header.U16LE();
    const int64_t height = header.U16LE();
    const int depth = header.U8();
    if (!header.Ok()) return Fail(out);

    const bool mapped = type == 1 || type == 9;
    const bool trueColor = type == 2 || type == 10;
    if (!mapped && !trueColor) return Fail(out);
    if (mapped && (depth != 8 || (entryBits != 24 && entryBits != 32))) return Fail(out);
    if (trueColor && depth != 8 && depth != 16 && depth != 24 && depth != 32) return Fail(out);
    if (!SaneSize(width, height)) return Fail(out);

    // The image id, then the colour map, then the pixels to the end of the file.
    file.Skip(idLength);
    ByteReader colorMap = file.Sub(mapLength * entryBits / 8);
    if (!file.Ok()) return Fail(out);
    const int pixelBytes = depth / 8;
    const int64_t pixelCount = width * height;
    const bool runLength = type == 9 || type == 10;
    const int64_t available = file.Remaining();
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
            ByteReader entry = colorMap.Sub(entryBytes);
            const uint32_t blue = entry.U8();
            const uint32_t green = entry.U8();
            const uint32_t red = entry.U8();
            out->palette[i] = blue | (green << 8) | (red << 16);
        }
    }

    for (int64_t storedRow = 0; storedRow < height; ++storedRow) {
        // The first stored row is the bottom row.
        const int64_t rowStart = (height - 1 - storedRow) * width;
        if (!runLength) {
            ByteReader row = file.Sub(width * pixelBytes);
            if (!file.Ok()) return Fail(out);
            for (int64_t x = 0; x < width; ++x) StorePixel(out, rowStart + x, TgaPixel(row, depth));
            continue;
        }
        int64_t x = 0;
        while (x < width) {
            const uint8_t packet = file.U8();
            if (!file.Ok()) return Fail(out);
            const int64_t count = (packet & 0x7F) + 1;
            // A packet that would pass the end of the row is cut there; the rest of its stored
            // pixels is passed over.
            const int64_t written = count < width - x ? count : width - x;
            if (packet & 0x80) {
                const uint32_t value = TgaPixel(file, depth);
                if (!file.Ok()) return Fail(out);
                for (int64_t i = 0; i < written; ++i) StorePixel(out, rowStart + x + i, value);
            } else {
                ByteReader stored = file.Sub(count * pixelBytes);
                if (!file.Ok()) return Fail(out);
                for (int64_t i = 0; i < written; ++i)
                    StorePixel(out, rowStart + x + i, TgaPixel(stored, depth));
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
