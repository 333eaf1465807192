// The bitmap's vector paths, kind by kind: on inputs long enough to reach the vector loops, with
// every value around each threshold at every lane, each kind must give the plain loop's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "VectorKinds.h"
#include "platform/Bitmap.h"

namespace {

using testing_support::EveryValueAtEveryLane;
using testing_support::Noise;
using testing_support::VectorKindTest;

// Adds nothing to its base; it gives these tests a suite name of their own, which TEST_P and the
// instantiation at the end must share.
class BitmapVectorTest : public VectorKindTest {};

// Copies the pixels out as one run of width * height words, so rows must follow each other without
// padding. A vector lets ASSERT_EQ compare sizes and contents at once.
std::vector<uint32_t> PixelsOf(const Bitmap& bitmap) {
    return {bitmap.Pixels32(), bitmap.Pixels32() + static_cast<size_t>(bitmap.width) * bitmap.height};
}

// Bitmaps of 1 to 40 columns and rows enough for `pixels` and an odd tail.
template <class Check>
void ForEverySize(int pixels, Check&& check) {
    // The + 1 makes up for the rounded-down division, so every size holds more than `pixels`
    // pixels: 2048 at width 40 gives 51 + 1 + 1 = 53 rows, or 2120 pixels.
    for (int width = 1; width <= 40; ++width) check(width, pixels / width + 1 + width % 3);
}

TEST_P(BitmapVectorTest, ColorKeyFromAlphaKeysThePixelsThePlainLoopKeys) {
    Noise noise;
    ForEverySize(8 * 256, [&](int width, int height) {
        Bitmap source(width, height, 32);
        uint32_t* p = source.Pixels32();
        for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k)
            p[k] = EveryValueAtEveryLane(k, 256) << 24 | (noise.Word() & 0x00FFFFFF);
        // Alpha is a byte, so -1 and 256 put the threshold below and above every possible value.
        for (int threshold : {-1, 0, 1, 127, 128, 129, 254, 255, 256})
            for (uint32_t key : {0x00FF00FFu, 0xAB123456u}) {
                Bitmap plain(width, height, 32), kind(width, height, 32);
                plain.colorKey = kind.colorKey = key;
                RunPlain([&] { plain.ColorKeyFromAlpha(source, threshold); });
                RunKind([&] { kind.ColorKeyFromAlpha(source, threshold); });
                // A failed ASSERT returns only from this lambda, so the remaining sizes still run.
                ASSERT_EQ(PixelsOf(kind), PixelsOf(plain))
                    << width << " x " << height << ", threshold " << threshold << ", key " << key;
            }
    });
}

TEST_P(BitmapVectorTest, SetAlphaGivesThePlainLoopsPixels) {
    Noise noise;
    ForEverySize(16, [&](int width, int height) {
        Bitmap start(width, height, 32);
        for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k) start.Pixels32()[k] = noise.Word();
        for (int alpha : {0, 1, 127, 128, 255, 256, -1}) {
            // SetAlpha works in place, so both bitmaps are copied afresh for each alpha; otherwise
            // one round's result would feed the next.
            Bitmap plain, kind;
            plain.CopyFrom(start);
            kind.CopyFrom(start);
            RunPlain([&] { plain.SetAlpha(alpha); });
            RunKind([&] { kind.SetAlpha(alpha); });
            ASSERT_EQ(PixelsOf(kind), PixelsOf(plain)) << width << " x " << height << ", alpha " << alpha;
        }
    });
}

// Every sum of red, green and blue (0 to 765), shared among the channels in turn, under random
// alphas; the rows outside the range asked keep their pixels.
TEST_P(BitmapVectorTest, GreyToAlphaGivesThePlainLoopsGreyOfEverySum) {
    Noise noise;
    ForEverySize(8 * 766, [&](int width, int height) {
        Bitmap start(width, height, 32);
        for (size_t k = 0; k < static_cast<size_t>(width) * height; ++k) {
            uint32_t sum = EveryValueAtEveryLane(k, 766);
            uint32_t channels[3];
            // Fills greedily up to 255 each: a sum of 300 gives 255, 45, 0. With k % 3 == 1 the
            // rotation below makes that red 45, green 0, blue 255.
            for (uint32_t& channel : channels) {
                channel = std::min(sum, 255u);
                sum -= channel;
            }
            std::rotate(channels, channels + k % 3, channels + 3);
            start.Pixels32()[k] =
                (noise.Next() & 0xFF000000u) | channels[0] << 16 | channels[1] << 8 | channels[2];
        }
        // The second range leaves out the first and last rows; the sizes used here are tall enough
        // for height - 2 to stay positive.
        for (const auto& [first, rows] : {std::pair{0, height}, std::pair{1, height - 2}}) {
            Bitmap plain, kind;
            plain.CopyFrom(start);
            kind.CopyFrom(start);
            RunPlain([&] { plain.GreyToAlpha(first, rows); });
            RunKind([&] { kind.GreyToAlpha(first, rows); });
            ASSERT_EQ(PixelsOf(kind), PixelsOf(plain)) << width << " x " << height << ", rows from " << first;
            const size_t before = static_cast<size_t>(first) * width;
            const size_t after = static_cast<size_t>(first + rows) * width;
            const std::vector<uint32_t> original = PixelsOf(start), result = PixelsOf(kind);
            // Comparing with the plain loop would miss a stray write that both make, so the rows
            // outside the range are also checked against the starting pixels.
            ASSERT_TRUE(std::equal(original.begin(), original.begin() + before, result.begin()));
            ASSERT_TRUE(std::equal(original.begin() + after, original.end(), result.begin() + after));
        }
    });
}

// TEST_P bodies run only through this, once for each entry of kVectorCpuKinds.
INSTANTIATE_TEST_SUITE_P(EveryVectorKind, BitmapVectorTest,
                         testing::ValuesIn(testing_support::kVectorCpuKinds),
                         testing_support::CpuKindTestName);

}  // namespace
