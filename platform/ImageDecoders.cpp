// The image decoders. Each one takes the whole file and reads it through a bounded reader, so no
// header field or pixel is taken from outside the buffer, and checks the image size before it
// allocates: each side at most Bitmap::kMaxDecodedSide, and no more pixels than the file's bytes,
// header included, could code at the format's densest coding, so that the memory a picture takes
// stays in proportion to its file. A header that cannot be read, or an image that cannot be
// held, is refused: the bitmap is left empty and the result is 0, so that no caller sees a size
// without pixels. Pixel data that stops early is decoded as far as it goes: a PCX run, a TGA
// packet or a BMP row is cut at the end of the data, and the rows never reached stay zero, so a
// damaged picture keeps what it holds instead of going missing.

#include <cstring>
#include <memory>

#include "host/imaging/CxImage.h"
#include "platform/Bitmap.h"
#include "platform/ByteReader.h"
#include "platform/Graphics.h"

namespace {

// The densest coding of a format: at most `pixels` pixels for every `bytes` bytes of the file.
struct Density {
    int64_t pixels;
    int64_t bytes;
};

// A picture of width x height is one to decode from a file of fileSize bytes: positive sides no
// larger than a scene, and a pixel count the file could hold. The density is that of the format,
// not of the file's own coding, so that a file cut short still decodes at its full size as long
// as its bytes could have coded it.
bool SaneSize(int64_t width, int64_t height, int64_t fileSize, Density densest) {
    return width > 0 && height > 0 && width <= Bitmap::kMaxDecodedSide && height <= Bitmap::kMaxDecodedSide &&
           width * height * densest.bytes <= fileSize * densest.pixels;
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
    // Densest: a run of two bytes fills 63 bytes of one plane's scanline, one byte per pixel.
    if (!SaneSize(width, height, size, Density{63, 2 * planes})) return Fail(out);

    if (!out->Create(static_cast<int>(width), static_cast<int>(height), planes == 1 ? 8 : 32))
        return Fail(out);
    out->Clear();
    // The palette of a one-plane file is its last 768 bytes, after the header; a file too short to
    // hold one keeps the zero palette.
    if (planes == 1 && file.Remaining() >= kPaletteSize) {
        ByteReader palette = file.At(file.Size() - kPaletteSize);
        for (int i = 0; i < 256; ++i) {
            const uint32_t red = palette.U8();
            const uint32_t green = palette.U8();
            const uint32_t blue = palette.U8();
            out->palette[i] = 0xFF000000 | (red << 16) | (green << 8) | blue;
        }
    }

    // The coded data runs from the header to the end of the file (over the palette, if need be).
    const int64_t scanline = (width + 1) & ~int64_t{1};
    std::unique_ptr<uint8_t[]> line(new uint8_t[static_cast<size_t>(scanline * planes)]);
    for (int64_t y = 0; y < height && file.Has(1); ++y) {
        // A row that the data leaves unfinished keeps zero in the bytes it does not reach.
        std::memset(line.get(), 0, static_cast<size_t>(scanline * planes));
        bool cut = false;
        for (int plane = 0; plane < planes && !cut; ++plane) {
            uint8_t* dst = line.get() + plane * scanline;
            int64_t filled = 0;
            while (filled < scanline) {
                if (!file.Has(1)) {
                    cut = true;
                    break;
                }
                const uint8_t byte = file.U8();
                if ((byte & 0xC0) != 0xC0) {
                    dst[filled++] = byte;
                    continue;
                }
                if (!file.Has(1)) {
                    cut = true;
                    break;
                }
                const uint8_t value = file.U8();
                // A run that would pass the end of the scanline is cut there.
                int64_t count = byte & 0x3F;
                if (count > scanline - filled) count = scanline - filled;
                std::memset(dst + filled, value, static_cast<size_t>(count));
                filled += count;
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
    // The format's densest coding is 8-bit run-length coding, two bytes for a run of 255 pixels.
    // Only uncompressed files are read, but their own density would refuse every file cut short.
    if (!SaneSize(width, height, size, Density{255, 2})) return Fail(out);
    if (!out->Create(static_cast<int>(width), static_cast<int>(height), bytesPerPixel == 1 ? 8 : 32))
        return Fail(out);
    out->Clear();

    // The colour table follows the header; the entries past the end of the file stay zero.
    if (bytesPerPixel == 1) {
        int64_t colors = colorsUsed;
        if (colors == 0 || colors > 256) colors = 256;
        for (int64_t i = 0; i < colors && file.Has(4); ++i) out->palette[i] = file.U32LE();
    }

    // A pixel offset past the end leaves no pixel data at all.
    ByteReader pixels = file.At(offset < file.Size() ? offset : file.Size());
    const int64_t rowBytes = width * bytesPerPixel + ((-width * bytesPerPixel) & 3);
    for (int64_t fileRow = 0; fileRow < height && pixels.Remaining() > 0; ++fileRow) {
        // The last row the data reaches keeps the whole pixels it holds.
        const int64_t stored = pixels.Remaining() < rowBytes ? pixels.Remaining() : rowBytes;
        const uint8_t* src = pixels.Run(stored);
        const int64_t count = stored / bytesPerPixel < width ? stored / bytesPerPixel : width;
        const int64_t rowStart = (height - 1 - fileRow) * width;
        for (int64_t x = 0; x < count; ++x) {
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
    // Densest: a run packet, its header byte and one stored pixel, gives 128 pixels.
    if (!SaneSize(width, height, size, Density{128, 1 + depth / 8})) return Fail(out);
    if (!out->Create(static_cast<int>(width), static_cast<int>(height), mapped ? 8 : (depth <= 16 ? 16 : 32)))
        return Fail(out);
    out->Clear();

    // The image id, then the colour map, then the pixels to the end of the file. A part that
    // starts past the end holds nothing.
    auto from = [&file](int64_t offset) { return file.At(offset < file.Size() ? offset : file.Size()); };
    const int64_t mapStart = kHeaderSize + idLength;
    const int64_t mapBytes = mapLength * entryBits / 8;
    if (mapped) {
        // Entries past the end of the colour map, or of the file, stay zero.
        ByteReader colorMap = from(mapStart);
        const int entryBytes = entryBits / 8;
        for (int64_t i = 0; i < 256 && i < mapLength && colorMap.Has(entryBytes); ++i) {
            ByteReader entry = colorMap.Sub(entryBytes);
            const uint32_t blue = entry.U8();
            const uint32_t green = entry.U8();
            const uint32_t red = entry.U8();
            out->palette[i] = blue | (green << 8) | (red << 16);
        }
    }
    ByteReader pixels = from(mapStart + mapBytes);
    const int pixelBytes = depth / 8;
    const bool runLength = type == 9 || type == 10;

    for (int64_t storedRow = 0; storedRow < height; ++storedRow) {
        // The first stored row is the bottom row.
        const int64_t rowStart = (height - 1 - storedRow) * width;
        if (!runLength) {
            const int64_t whole = pixels.Remaining() / pixelBytes;
            const int64_t count = whole < width ? whole : width;
            for (int64_t x = 0; x < count; ++x) StorePixel(out, rowStart + x, TgaPixel(pixels, depth));
            if (count < width) break;
            continue;
        }
        int64_t x = 0;
        while (x < width && pixels.Has(1)) {
            const uint8_t packet = pixels.U8();
            const int64_t count = (packet & 0x7F) + 1;
            // A packet that would pass the end of the row is cut there; the rest of its stored
            // pixels is passed over. One that passes the end of the data is cut there too.
            const int64_t written = count < width - x ? count : width - x;
            if (packet & 0x80) {
                if (!pixels.Has(pixelBytes)) break;
                const uint32_t value = TgaPixel(pixels, depth);
                for (int64_t i = 0; i < written; ++i) StorePixel(out, rowStart + x + i, value);
                x += written;
                continue;
            }
            const int64_t whole = pixels.Remaining() / pixelBytes;
            const int64_t stored = whole < count ? whole : count;
            ByteReader literal = pixels.Sub(stored * pixelBytes);
            const int64_t kept = stored < written ? stored : written;
            for (int64_t i = 0; i < kept; ++i) StorePixel(out, rowStart + x + i, TgaPixel(literal, depth));
            x += kept;
            if (stored < count) break;
        }
        if (x < width) break;
    }
    return 1;
}

namespace {

// The kit decodes into the bitmap's own rows, top-down, in their final order; each band of rows
// then gets its alpha while it is still in the cache: the grey level (red + green + blue) / 3, so
// that a JPEG can serve as an alpha mask.
class BitmapRows : public host::JpegRowSink {
  public:
    explicit BitmapRows(Bitmap* bitmap) : m_bitmap(bitmap) {}
    uint8_t* Begin(int width, int height, ptrdiff_t* pitch) override {
        if (!m_bitmap->Create(width, height, 32) || m_bitmap->IsEmpty()) return nullptr;
        *pitch = static_cast<ptrdiff_t>(width) * 4;
        return m_bitmap->pixels;
    }
    void RowsDone(int first, int count) override { m_bitmap->GreyToAlpha(first, count); }

  private:
    Bitmap* m_bitmap;
};

}  // namespace

int DecodeJpeg(const uint8_t* data, int size, Bitmap* out) {
    if (!out) return 0;
    out->colorKey = Bitmap::kDefaultColorKey;
    if (!data || size <= 0) return Fail(out);
    BitmapRows rows(out);
    if (!host::CxImage::DecodeJpegTo(data, static_cast<size_t>(size), &rows)) return Fail(out);
    // Create set the key back to its default, which a JPEG bitmap keeps.
    return 1;
}
