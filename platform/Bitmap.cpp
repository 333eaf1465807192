#include "platform/Bitmap.h"

#include <cstring>
#include <memory>
#include <utility>

#include "host/Cpu.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Log.h"

int Bitmap::ReportMissing = 1;

Bitmap::Bitmap(int width, int height, int bpp) {
    Create(width, height, bpp);
}

Bitmap::Bitmap(Bitmap&& other) noexcept {
    *this = std::move(other);
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        Free();
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        bpp = std::exchange(other.bpp, 0);
        palette = std::exchange(other.palette, nullptr);
        pixels = std::exchange(other.pixels, nullptr);
        size = std::exchange(other.size, 0);
        colorKey = std::exchange(other.colorKey, kDefaultColorKey);
    }
    return *this;
}

void Bitmap::Free() {
    // Pixels are held as 32-bit words so that every depth's pixels are aligned.
    delete[] reinterpret_cast<uint32_t*>(pixels);
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
    width = height = bpp = size = 0;
}

bool Bitmap::Create(int newWidth, int newHeight, int newBpp) {
    Free();
    colorKey = kDefaultColorKey;
    if (newWidth < 0 || newHeight < 0 || newWidth > kMaxSide || newHeight > kMaxSide) return false;
    if (newBpp != 8 && newBpp != 16 && newBpp != 24 && newBpp != 32) return false;
    const int64_t bytes = static_cast<int64_t>(newWidth) * (newBpp / 8) * newHeight;
    if (static_cast<int64_t>(newWidth) * newHeight > kMaxPixels) return false;
    width = newWidth;
    height = newHeight;
    bpp = newBpp;
    size = static_cast<int>(bytes);
    if (bytes > 0) pixels = reinterpret_cast<uint8_t*>(new uint32_t[static_cast<size_t>((bytes + 3) / 4)]);
    if (newBpp == 8) palette = new uint32_t[256]();
    return true;
}

void Bitmap::CopyFrom(const Bitmap& other) {
    if (&other == this) return;
    Free();
    width = other.width;
    height = other.height;
    bpp = other.bpp;
    size = other.size;
    colorKey = other.colorKey;
    if (other.pixels && other.size > 0) {
        pixels = reinterpret_cast<uint8_t*>(new uint32_t[static_cast<size_t>((other.size + 3) / 4)]);
        std::memcpy(pixels, other.pixels, static_cast<size_t>(other.size));
    }
    if (other.palette) {
        palette = new uint32_t[256];
        std::memcpy(palette, other.palette, 256 * sizeof(uint32_t));
    }
}

void Bitmap::Clear() {
    if (pixels) std::memset(pixels, 0, static_cast<size_t>(size));
}

void Bitmap::SetAlpha(int alpha) {
    if (bpp != 32 || !pixels) return;
    const uint32_t top = static_cast<uint32_t>(alpha & 0xFF) << 24;
    uint32_t* p = Pixels32();
    const int64_t count = static_cast<int64_t>(width) * height;
    int64_t i = 0;
#if MORVESSA_X86_VECTORS
    if (host::VectorKind() >= host::CpuKind::Sse2) {
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i alphas = _mm_set1_epi32(static_cast<int>(top));
        for (; i + 4 <= count; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                             _mm_or_si128(_mm_and_si128(v, colour), alphas));
        }
    }
#endif
    for (; i < count; ++i) p[i] = (p[i] & 0x00FFFFFF) | top;
}

void Bitmap::AlphaFromMask(const Bitmap& mask) {
    // The mask must have this bitmap's size: anything else would read past one of the two.
    if (bpp != 32 || !pixels || !mask.pixels || mask.width != width || mask.height != height) return;
    uint32_t* p = Pixels32();
    const int64_t count = static_cast<int64_t>(width) * height;
    if (mask.bpp == 8 && mask.palette) {
        for (int64_t i = 0; i < count; ++i) {
            const uint32_t entry = mask.palette[mask.pixels[i]];
            const uint32_t grey = ((entry & 0xFF) + ((entry >> 8) & 0xFF) + ((entry >> 16) & 0xFF)) / 3;
            p[i] = (p[i] & 0x00FFFFFF) | (grey << 24);
        }
    } else if (mask.bpp == 32) {
        const uint32_t* m = mask.Pixels32();
        for (int64_t i = 0; i < count; ++i) p[i] = (p[i] & 0x00FFFFFF) | (m[i] & 0xFF000000);
    }
}

namespace {

// Each pixel's alpha becomes (red + green + blue) / 3. The sum is below 2^16, where sum / 3
// equals (sum * 0xAAAB) >> 17: in a 32-bit lane whose high half is 0, the unsigned 16-bit high
// product with 0xAAAB is (sum * 0xAAAB) >> 16 in the low half and 0 above it.
void GreyToAlphaPlain(uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = p[i];
        const uint32_t grey = ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) / 3;
        p[i] = (v & 0x00FFFFFF) | (grey << 24);
    }
}

#if MORVESSA_X86_VECTORS
void GreyToAlphaSse2(uint32_t* p, size_t n) {
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i third = _mm_set1_epi32(0xAAAB);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i sum =
            _mm_add_epi32(_mm_add_epi32(_mm_and_si128(v, low), _mm_and_si128(_mm_srli_epi32(v, 8), low)),
                          _mm_and_si128(_mm_srli_epi32(v, 16), low));
        const __m128i grey = _mm_srli_epi32(_mm_mulhi_epu16(sum, third), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i),
                         _mm_or_si128(_mm_and_si128(v, colour), _mm_slli_epi32(grey, 24)));
    }
    GreyToAlphaPlain(p + i, n - i);
}

__attribute__((target("avx2"))) void GreyToAlphaAvx2(uint32_t* p, size_t n) {
    const __m256i low = _mm256_set1_epi32(0xFF);
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i third = _mm256_set1_epi32(0xAAAB);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i sum = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_and_si256(v, low), _mm256_and_si256(_mm256_srli_epi32(v, 8), low)),
            _mm256_and_si256(_mm256_srli_epi32(v, 16), low));
        const __m256i grey = _mm256_srli_epi32(_mm256_mulhi_epu16(sum, third), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                            _mm256_or_si256(_mm256_and_si256(v, colour), _mm256_slli_epi32(grey, 24)));
    }
    GreyToAlphaSse2(p + i, n - i);
}
#endif

}  // namespace

void Bitmap::GreyToAlpha(int firstRow, int rowCount) {
    if (bpp != 32 || !pixels || firstRow < 0 || rowCount <= 0 || firstRow >= height) return;
    const int rows = rowCount < height - firstRow ? rowCount : height - firstRow;
    uint32_t* p = Pixels32() + static_cast<size_t>(firstRow) * static_cast<size_t>(width);
    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(width);
    switch (host::VectorKind()) {
#if MORVESSA_X86_VECTORS
        case host::CpuKind::Avx2:
            return GreyToAlphaAvx2(p, count);
        case host::CpuKind::Sse2:
            return GreyToAlphaSse2(p, count);
#endif
        default:
            return GreyToAlphaPlain(p, count);
    }
}

namespace {

struct Channels {
    uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

Channels SourceChannels(const Bitmap& source, int64_t index) {
    Channels c;
    switch (source.bpp) {
        case 8: {
            const uint32_t entry = source.palette ? source.palette[source.pixels[index]] : 0;
            c.red = (entry >> 16) & 0xFF;
            c.green = (entry >> 8) & 0xFF;
            c.blue = entry & 0xFF;
            break;
        }
        case 16: {
            const uint32_t p = source.Pixels16()[index];
            if (Graphics::Is555) {
                c.red = (p >> 7) & 0xF8;
                c.green = (p >> 2) & 0xF8;
            } else {
                c.red = (p >> 8) & 0xF8;
                c.green = (p >> 3) & 0xFC;
            }
            c.blue = (p & 0x1F) << 3;
            break;
        }
        case 32: {
            const uint32_t p = source.Pixels32()[index];
            c.blue = p & 0xFF;
            c.green = (p >> 8) & 0xFF;
            c.red = (p >> 16) & 0xFF;
            c.alpha = p >> 24;
            break;
        }
        default:
            break;
    }
    return c;
}

// Writes a destination pixel of a 16 or 32 bpp bitmap from its channels.
void StoreChannels(Bitmap& bitmap, const Channels& c, int64_t index) {
    if (bitmap.bpp == 16) {
        bitmap.Pixels16()[index] = static_cast<uint16_t>(
            Graphics::Is555 ? ((c.red & 0xF8) << 7) | ((c.green & 0xF8) << 2) | (c.blue >> 3)
                            : ((c.red & 0xF8) << 8) | ((c.green & 0xFC) << 3) | (c.blue >> 3));
    } else {
        bitmap.Pixels32()[index] = (c.alpha << 24) | (c.red << 16) | (c.green << 8) | c.blue;
    }
}

}  // namespace

void Bitmap::ResampleFrom(const Bitmap& source) {
    if (!pixels || &source == this) return;
    if (source.bpp == bpp && source.width == width && source.height == height) {
        if (source.pixels) std::memcpy(pixels, source.pixels, static_cast<size_t>(size));
        return;
    }
    if (bpp != 16 && bpp != 32) return;

    const int64_t count = static_cast<int64_t>(width) * height;
    if (source.width == width && source.height == height) {
        // At equal size every pixel falls into its own place alone: its channels divided by a
        // count of 1, which is each channel as it is.
        if (!source.pixels) {
            std::memset(pixels, 0, static_cast<size_t>(size));
            return;
        }
        if (source.bpp == 8 && bpp == 32) {
            uint32_t colours[256] = {};
            if (source.palette)
                for (int i = 0; i < 256; ++i) colours[i] = source.palette[i] & 0x00FFFFFF;
            uint32_t* out = Pixels32();
            for (int64_t i = 0; i < count; ++i) out[i] = colours[source.pixels[i]];
            return;
        }
        for (int64_t i = 0; i < count; ++i) StoreChannels(*this, SourceChannels(source, i), i);
        return;
    }
    auto red = std::make_unique<uint32_t[]>(static_cast<size_t>(count));
    auto green = std::make_unique<uint32_t[]>(static_cast<size_t>(count));
    auto blue = std::make_unique<uint32_t[]>(static_cast<size_t>(count));
    auto alpha = std::make_unique<uint32_t[]>(static_cast<size_t>(count));
    auto samples = std::make_unique<float[]>(static_cast<size_t>(count));

    if (source.pixels && source.width > 0 && source.height > 0) {
        const float rx = static_cast<float>(width) / static_cast<float>(source.width);
        const float ry = static_cast<float>(height) / static_cast<float>(source.height);
        long double fy = 0;
        for (int y = 0; y < source.height; ++y, fy += ry) {
            // Rounding of the running sums can reach the far edge: keep the index inside.
            int64_t ty = static_cast<int64_t>(fy);
            if (ty >= height) ty = height - 1;
            long double fx = 0;
            for (int x = 0; x < source.width; ++x, fx += rx) {
                int64_t tx = static_cast<int64_t>(fx);
                if (tx >= width) tx = width - 1;
                const int64_t target = ty * width + tx;
                const Channels c = SourceChannels(source, static_cast<int64_t>(y) * source.width + x);
                red[target] += c.red;
                green[target] += c.green;
                blue[target] += c.blue;
                alpha[target] += c.alpha;
                samples[target] += 1.0f;
            }
        }
    }

    for (int64_t i = 0; i < count; ++i) {
        uint32_t r = 0, g = 0, b = 0, a = 0;
        if (samples[i] > 0.0f) {
            const float scale = 1.0f / samples[i];
            r = static_cast<uint32_t>(static_cast<float>(red[i]) * scale);
            g = static_cast<uint32_t>(static_cast<float>(green[i]) * scale);
            b = static_cast<uint32_t>(static_cast<float>(blue[i]) * scale);
            a = static_cast<uint32_t>(static_cast<float>(alpha[i]) * scale);
        }
        StoreChannels(*this, Channels{r, g, b, a}, i);
    }
}

void Bitmap::ColorKeyFromAlpha(const Bitmap& source, int threshold) {
    // The source must have this bitmap's size: anything else would read past one of the two.
    if (source.bpp != 32 || !source.pixels || !pixels || source.width != width || source.height != height)
        return;
    const int64_t count = static_cast<int64_t>(width) * height;
    const uint32_t* src = source.Pixels32();
    const uint32_t keyRed = (colorKey >> 16) & 0xFF, keyGreen = (colorKey >> 8) & 0xFF,
                   keyBlue = colorKey & 0xFF;
    if (bpp == 32) {
        const uint32_t key = colorKey & 0x00FFFFFF;
        uint32_t* dst = Pixels32();
        int64_t i = 0;
#if MORVESSA_X86_VECTORS
        if (host::VectorKind() >= host::CpuKind::Sse2) {
            // Alphas are 0 to 255, so the signed 32-bit compare is the same test.
            const __m128i limit = _mm_set1_epi32(threshold);
            const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
            const __m128i keyColour = _mm_set1_epi32(static_cast<int>(key));
            const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
            for (; i + 4 <= count; i += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                const __m128i keyed = _mm_cmplt_epi32(_mm_srli_epi32(v, 24), limit);
                const __m128i rgb = _mm_or_si128(_mm_and_si128(keyed, keyColour),
                                                 _mm_andnot_si128(keyed, _mm_and_si128(v, colour)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(rgb, opaque));
            }
        }
#endif
        for (; i < count; ++i) {
            const bool keyed = static_cast<int>(src[i] >> 24) < threshold;
            dst[i] = 0xFF000000 | (keyed ? key : (src[i] & 0x00FFFFFF));
        }
    } else if (bpp == 16) {
        const uint32_t key16 =
            Graphics::RedTo16[keyRed] | Graphics::GreenTo16[keyGreen] | Graphics::BlueTo16[keyBlue];
        colorKey = key16;
        uint16_t* dst = Pixels16();
        for (int64_t i = 0; i < count; ++i) {
            const bool keyed = static_cast<int>(src[i] >> 24) < threshold;
            const uint32_t p = src[i];
            dst[i] = static_cast<uint16_t>(keyed ? key16
                                                 : Graphics::RedTo16[(p >> 16) & 0xFF] |
                                                       Graphics::GreenTo16[(p >> 8) & 0xFF] |
                                                       Graphics::BlueTo16[p & 0xFF]);
        }
    }
}

int Bitmap::Load(const char* path) {
    Free();
    uint8_t* buffer = path ? Files::Load(path) : nullptr;
    if (!buffer) {
        if (ReportMissing) Log::Printf("Bitmap::Load( %s ). File not found\n", path ? path : "");
        ReportMissing = 1;
        return 0;
    }
    const int result = DecodeImage(buffer, Files::GetLastSize(), this);
    ReportMissing = 1;
    Files::Release(buffer);
    return result;
}
