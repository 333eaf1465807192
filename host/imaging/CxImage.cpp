#include "host/imaging/CxImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/imaging/JpegCodec.h"

namespace host {

size_t CxMemFile::Read(void* buffer, size_t itemSize, size_t count) {
    if (!buffer || itemSize == 0 || count == 0) return 0;
    const size_t left = m_size - m_position;
    const size_t items = std::min(count, left / itemSize);
    if (items > 0) {
        std::memcpy(buffer, m_data + m_position, items * itemSize);
        m_position += items * itemSize;
    }
    return items;
}

bool CxMemFile::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == 1)
        base = static_cast<int64_t>(m_position);
    else if (origin == 2)
        base = static_cast<int64_t>(m_size);
    else if (origin != 0)
        return false;
    // Both are far below the range of int64_t: sizes come from memory buffers.
    if (offset < -base || offset > static_cast<int64_t>(m_size) - base) return false;
    m_position = static_cast<size_t>(base + offset);
    return true;
}

CxImage::CxImage(const uint8_t* buffer, size_t size, int type) : m_type(type) {
    Decode(buffer, size, type);
}

bool CxImage::Decode(const uint8_t* buffer, size_t size, int type) {
    Destroy();
    if (!buffer) return false;
    if (type == kCxFormatUnknown) {
        if (size >= 4 && std::memcmp(buffer, "GIF8", 4) == 0)
            type = kCxFormatGif;
        else if (size >= 2 && buffer[0] == 0xFF && buffer[1] == 0xD8)
            type = kCxFormatJpg;
        else
            return false;
    }
    if (type == kCxFormatJpg) {
        // Kit row 0 is the bottom row: the decoder's top row goes to row height - 1 and each
        // next one a row lower.
        class KitRows : public JpegRowSink {
          public:
            explicit KitRows(CxImage& image) : m_image(image) {}
            uint8_t* Begin(int width, int height, ptrdiff_t* pitch) override {
                if (!m_image.Create(width, height, 24, kCxFormatJpg)) return nullptr;
                *pitch = -static_cast<ptrdiff_t>(width) * 4;
                return m_image.GetRow(height - 1);
            }

          private:
            CxImage& m_image;
        } rows(*this);
        if (DecodeJpegTo(buffer, size, &rows)) return true;
        Destroy();
        return false;
    }
    if (type == kCxFormatGif) {
        CxMemFile file(buffer, size);
        CxImageGIF gif;
        std::vector<CxImage*> frames;
        gif.DecodeAllFrames(&file, &frames);
        const bool ok = !frames.empty();
        if (ok) Transfer(*frames.front());
        for (CxImage* frame : frames) delete frame;
        m_type = kCxFormatGif;
        return ok;
    }
    return false;
}

bool CxImage::DecodeJpegTo(const uint8_t* buffer, size_t size, JpegRowSink* sink) {
    return DecodeJpegBytes(buffer, size, kMaxJpegSide, kMaxPixels, sink);
}

bool CxImage::Create(int width, int height, int bpp, int type) {
    Destroy();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    if (static_cast<int64_t>(width) * height > kMaxPixels) return false;
    if (bpp != 8 && bpp != 24 && bpp != 32) return false;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * (bpp == 8 ? 1 : 4);
    m_pixels.assign(bytes, 0);
    if (bpp == 8) m_palette.assign(256, CxColor{});
    m_width = width;
    m_height = height;
    m_bpp = bpp;
    m_type = type;
    return true;
}

bool CxImage::CreateFromArray(const uint8_t* pixels, int width, int height, int bpp, int bytesPerLine,
                              bool flip) {
    if (!pixels || (bpp != 24 && bpp != 32)) return false;
    const int pixelBytes = bpp / 8;
    if (bytesPerLine < 0 || static_cast<int64_t>(bytesPerLine) < static_cast<int64_t>(width) * pixelBytes)
        return false;
    const int type = m_type;
    if (!Create(width, height, bpp, type)) return false;
    for (int line = 0; line < height; ++line) {
        const uint8_t* src = pixels + static_cast<size_t>(line) * static_cast<size_t>(bytesPerLine);
        uint8_t* dst = GetRow(flip ? height - 1 - line : line);
        for (int x = 0; x < width; ++x) {
            dst[x * 4 + 0] = src[x * pixelBytes + 0];
            dst[x * 4 + 1] = src[x * pixelBytes + 1];
            dst[x * 4 + 2] = src[x * pixelBytes + 2];
            dst[x * 4 + 3] = pixelBytes == 4 ? src[x * 4 + 3] : 0xFF;
        }
    }
    return true;
}

void CxImage::Destroy() {
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_palette.clear();
    m_width = m_height = m_bpp = 0;
}

uint8_t* CxImage::GetRow(int y) {
    if (y < 0 || y >= m_height) return nullptr;
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width) * (m_bpp == 8 ? 1 : 4);
}

const uint8_t* CxImage::GetRow(int y) const {
    return const_cast<CxImage*>(this)->GetRow(y);
}

CxColor CxImage::GetPixelColor(int x, int y, bool withAlpha) const {
    CxColor color;
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return color;
    const uint8_t* row = GetRow(y);
    if (m_bpp == 8) {
        const uint8_t index = row[x];
        if (index < m_palette.size()) color = m_palette[index];
    } else {
        color = CxColor{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    if (!withAlpha) color.alpha = 0;
    return color;
}

void CxImage::SetPixelColor(int x, int y, CxColor color, bool withAlpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* row = GetRow(y);
    if (m_bpp == 8) {
        int best = 0;
        int bestDistance = 1 << 30;
        for (size_t i = 0; i < m_palette.size(); ++i) {
            const int db = m_palette[i].blue - color.blue;
            const int dg = m_palette[i].green - color.green;
            const int dr = m_palette[i].red - color.red;
            const int distance = db * db + dg * dg + dr * dr;
            if (distance < bestDistance) bestDistance = distance, best = static_cast<int>(i);
        }
        row[x] = static_cast<uint8_t>(best);
        return;
    }
    row[x * 4 + 0] = color.blue;
    row[x * 4 + 1] = color.green;
    row[x * 4 + 2] = color.red;
    if (withAlpha) row[x * 4 + 3] = color.alpha;
}

uint8_t CxImage::GetPixelIndex(int x, int y) const {
    if (m_bpp != 8 || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return GetRow(y)[x];
}

void CxImage::SetPalette(const CxColor* colors, int count) {
    if (m_bpp != 8) return;
    count = std::clamp(count, 0, 256);
    if (colors)
        m_palette.assign(colors, colors + count);
    else
        m_palette.assign(static_cast<size_t>(count), CxColor{});
}

void CxImage::Copy(const CxImage& source) {
    if (&source == this) return;
    m_width = source.m_width;
    m_height = source.m_height;
    m_bpp = source.m_bpp;
    m_type = source.m_type;
    m_jpegQuality = source.m_jpegQuality;
    m_pixels = source.m_pixels;
    m_palette = source.m_palette;
}

void CxImage::Transfer(CxImage& from) {
    if (&from == this) return;
    m_width = from.m_width;
    m_height = from.m_height;
    m_bpp = from.m_bpp;
    m_pixels = std::move(from.m_pixels);
    m_palette = std::move(from.m_palette);
    from.Destroy();
}

void CxImage::SetJpegQuality(int quality) {
    m_jpegQuality = std::clamp(quality, 1, 100);
}

bool CxImage::Encode(std::vector<uint8_t>* out, int type) const {
    if (!out || type != kCxFormatJpg || !IsValid()) return false;
    // The encoder takes rows top-down: the top row is row height - 1.
    std::vector<uint8_t> rgb(static_cast<size_t>(m_width) * m_height * 3);
    for (int r = 0; r < m_height; ++r) {
        uint8_t* dst = rgb.data() + static_cast<size_t>(r) * m_width * 3;
        for (int x = 0; x < m_width; ++x) {
            const CxColor c = GetPixelColor(x, m_height - 1 - r, false);
            dst[x * 3 + 0] = c.red;
            dst[x * 3 + 1] = c.green;
            dst[x * 3 + 2] = c.blue;
        }
    }
    return EncodeJpegBytes(rgb.data(), m_width, m_height, m_jpegQuality, out);
}

bool CxImage::Save(const char* diskPath, int type) {
    if (!diskPath) return false;
    std::vector<uint8_t> bytes;
    if (!Encode(&bytes, type)) return false;
    std::FILE* file = std::fopen(diskPath, "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace host
