#include "host/KeyedRow.h"

#include "host/Cpu.h"

namespace host {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFF;

// Without a branch on the pixel, so that scattered key pixels cost nothing extra.
void PlainRow(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = src[i];
        const uint32_t take = 0u - static_cast<uint32_t>((pixel & kColourBits) != key);
        dst[i] = (pixel & take) | (dst[i] & ~take);
    }
}

#if MORVESSA_X86_VECTORS

// Where the colour equals the key the mask is all ones and the target's pixel is kept, elsewhere
// the source's is taken; every target pixel is written back. Copying a pixel twice gives what
// copying it once gave, so a row's first and last vectors are placed unaligned at its ends and
// may overlap the aligned vectors between them.
//
// Four pixels to a vector.
void Sse2Row(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key) {
    if (count < 4) return PlainRow(dst, src, count, key);
    const __m128i colour = _mm_set1_epi32(static_cast<int>(kColourBits));
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(key));
    auto select = [&](size_t i) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(s, colour), wanted);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s)));
    };
    select(0);
    size_t i = ((16 - (reinterpret_cast<uintptr_t>(dst) & 15)) & 15) / 4;
    for (; i + 8 <= count; i += 8) {
        select(i);
        select(i + 4);
    }
    if (i + 4 <= count) select(i);
    select(count - 4);
}

// Eight pixels to a vector.
__attribute__((target("avx2"))) void Avx2Row(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key) {
    if (count < 8) return Sse2Row(dst, src, count, key);
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(kColourBits));
    const __m256i wanted = _mm256_set1_epi32(static_cast<int>(key));
    auto select = [&](size_t i) __attribute__((target("avx2"))) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(s, colour), wanted);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(s, d, keep));
    };
    select(0);
    size_t i = ((32 - (reinterpret_cast<uintptr_t>(dst) & 31)) & 31) / 4;
    for (; i + 16 <= count; i += 16) {
        select(i);
        select(i + 8);
    }
    if (i + 8 <= count) select(i);
    select(count - 8);
}

#endif

}  // namespace

void CopyKeyedRow(uint32_t* dst, const uint32_t* src, size_t count, uint32_t key) {
    key &= kColourBits;
    switch (VectorKind()) {
#if MORVESSA_X86_VECTORS
        case CpuKind::Avx2:
            return Avx2Row(dst, src, count, key);
        case CpuKind::Sse2:
            return Sse2Row(dst, src, count, key);
#endif
        default:
            return PlainRow(dst, src, count, key);
    }
}

}  // namespace host
