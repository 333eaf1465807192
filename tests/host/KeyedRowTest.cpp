#include "host/KeyedRow.h"

#include <gtest/gtest.h>

#include <vector>

#include "VectorKinds.h"

namespace {

using testing_support::VectorKindTest;

class KeyedRowTest : public VectorKindTest {};

// Rows of every length up to a few vectors, at every start within a vector's alignment, with
// the key's colour scattered under random fourth bytes: each kind must give what the rule gives,
// pixel for pixel, and leave the pixels around the row alone.
TEST_P(KeyedRowTest, GivesThePixelsOfTheRuleAndNothingBeyondTheRow) {
    struct Case {
        const char* name;
        uint32_t key;        // as set: only its low 24 bits count
        uint32_t keyColour;  // the colour that is the key
    };
    const Case cases[] = {
        {"black", 0x00000000, 0x000000},
        {"key with a fourth byte", 0xAA123456, 0x123456},
        {"white", 0x00FFFFFF, 0xFFFFFF},
    };
    constexpr uint32_t kGuard = 0x5A5A5A5A;
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (const Case& c : cases)
        for (int count = 0; count <= 40; ++count)
            for (int start = 0; start < 8; ++start) {
                std::vector<uint32_t> src(64), dst(64, kGuard), expected(64, kGuard);
                for (int i = 0; i < count; ++i) {
                    const uint32_t top = (next() >> 8) & 0xFF000000u;
                    src[start + i] = top | ((next() >> 16) % 3 == 0 ? c.keyColour : (next() >> 8) & 0xFFFFFF);
                    dst[start + i] = expected[start + i] = next();
                    if ((src[start + i] & 0x00FFFFFF) != c.keyColour) expected[start + i] = src[start + i];
                }
                RunKind([&] { host::CopyKeyedRow(dst.data() + start, src.data() + start, count, c.key); });
                ASSERT_EQ(dst, expected) << c.name << ", " << count << " pixels from " << start;
            }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KeyedRowTest, testing::ValuesIn(testing_support::kEveryCpuKind),
                         testing_support::CpuKindTestName);

}  // namespace
