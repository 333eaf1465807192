// The bounded reader: little-endian values, reads at and past the end, the sticky failure, and
// offsets and counts that would wrap a careless sum.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/ByteReader.h"

namespace {

constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();

enum class Op { kU8, kU16, kI16, kU32, kI32, kF32, kRun, kSkip, kSeek };

struct Step {
    Op op;
    int64_t arg;       // the count or offset of kRun, kSkip and kSeek
    int64_t value;     // a number read (a float's bits), the first byte of a run, or 1 for success
    int64_t position;  // after the step
    bool ok;           // Ok() after the step
};

struct ReaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<Step> steps;
};

// gtest reports a case by its name.
void PrintTo(const ReaderCase& c, std::ostream* out) {
    *out << c.name;
}

int64_t Apply(ByteReader& reader, const Step& step) {
    switch (step.op) {
        case Op::kU8:
            return reader.U8();
        case Op::kU16:
            return reader.U16LE();
        case Op::kI16:
            return reader.I16LE();
        case Op::kU32:
            return reader.U32LE();
        case Op::kI32:
            return reader.I32LE();
        case Op::kF32:
            return std::bit_cast<uint32_t>(reader.F32LE());
        case Op::kRun: {
            const uint8_t* run = reader.Run(step.arg);
            return run ? (step.arg > 0 ? run[0] : 1) : 0;
        }
        case Op::kSkip:
            return reader.Skip(step.arg);
        case Op::kSeek:
            return reader.Seek(step.arg);
    }
    return -1;
}

const std::vector<uint8_t> kCounting = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

const ReaderCase kCases[] = {
    {"ValuesAreLittleEndian",
     kCounting,
     {{Op::kU8, 0, 0x01, 1, true},
      {Op::kU16, 0, 0x0302, 3, true},
      {Op::kU32, 0, 0x07060504, 7, true},
      {Op::kU16, 0, 0x0908, 9, true}}},
    {"SignedValuesKeepTheirSign",
     {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80},
     {{Op::kI32, 0, -1, 4, true}, {Op::kI16, 0, -32768, 6, true}, {Op::kI32, 0, INT32_MIN, 10, true}}},
    {"FloatsAreTheirBits", {0x00, 0x00, 0x80, 0x3F}, {{Op::kF32, 0, 0x3F800000, 4, true}}},
    {"ReadingExactlyToTheEnd", kCounting, {{Op::kSeek, 5, 1, 5, true}, {Op::kU32, 0, 0x09080706, 9, true}}},
    {"AShortReadTakesNothing", kCounting, {{Op::kSeek, 6, 1, 6, true}, {Op::kU32, 0, 0, 6, false}}},
    {"TheFailureIsSticky",
     kCounting,
     {{Op::kSeek, 8, 1, 8, true},
      {Op::kU16, 0, 0, 8, false},
      {Op::kU8, 0, 0, 8, false},
      {Op::kSeek, 0, 0, 8, false},
      {Op::kRun, 0, 0, 8, false}}},
    {"SeekToTheEndButNotPast", kCounting, {{Op::kSeek, 9, 1, 9, true}, {Op::kU8, 0, 0, 9, false}}},
    {"SeekPastTheEnd", kCounting, {{Op::kSeek, 10, 0, 0, false}}},
    {"SeekBeforeTheStart", kCounting, {{Op::kSeek, -1, 0, 0, false}}},
    {"SeekBackAndReadAgain",
     kCounting,
     {{Op::kU32, 0, 0x04030201, 4, true}, {Op::kSeek, 1, 1, 1, true}, {Op::kU8, 0, 0x02, 2, true}}},
    {"SkipWithinAndToTheEnd",
     kCounting,
     {{Op::kSkip, 4, 1, 4, true}, {Op::kU8, 0, 0x05, 5, true}, {Op::kSkip, 4, 1, 9, true}}},
    {"SkipThatWouldWrapThePosition",
     kCounting,
     {{Op::kSeek, 2, 1, 2, true}, {Op::kSkip, kHuge - 1, 0, 2, false}}},
    {"SkipBackwardsIsRefused", kCounting, {{Op::kSeek, 4, 1, 4, true}, {Op::kSkip, -2, 0, 4, false}}},
    {"RunInPlace", kCounting, {{Op::kSkip, 3, 1, 3, true}, {Op::kRun, 6, 0x04, 9, true}}},
    {"RunLongerThanWhatIsLeft", kCounting, {{Op::kSkip, 3, 1, 3, true}, {Op::kRun, 7, 0, 3, false}}},
    {"RunOfNegativeLength", kCounting, {{Op::kRun, -1, 0, 0, false}}},
    {"EmptyRunAtTheEnd", kCounting, {{Op::kSeek, 9, 1, 9, true}, {Op::kRun, 0, 1, 9, true}}},
    {"EmptyBuffer", {}, {{Op::kRun, 0, 1, 0, true}, {Op::kSeek, 0, 1, 0, true}, {Op::kU8, 0, 0, 0, false}}},
};

class ByteReaderSteps : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ByteReaderSteps, ReadsInsideTheBufferOnly) {
    const ReaderCase& c = GetParam();
    ByteReader reader(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Apply(reader, step), step.value);
        EXPECT_EQ(reader.Position(), step.position);
        EXPECT_EQ(reader.Ok(), step.ok);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ByteReaderSteps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ByteReader, NullDataOrNegativeSizeReadsAsEmpty) {
    const uint8_t bytes[4] = {1, 2, 3, 4};
    for (ByteReader reader : {ByteReader(nullptr, 4), ByteReader(bytes, -4)}) {
        EXPECT_EQ(reader.Size(), 0);
        EXPECT_EQ(reader.U8(), 0);
        EXPECT_FALSE(reader.Ok());
    }
}

TEST(ByteReader, BytesCopiesOrLeavesTheTargetAlone) {
    ByteReader reader(kCounting.data(), static_cast<int64_t>(kCounting.size()));
    uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ASSERT_TRUE(reader.Skip(6));
    EXPECT_TRUE(reader.Bytes(out, 3));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0x07, 0x08, 0x09, 0xEE}));
    ASSERT_TRUE(reader.Seek(7));
    uint8_t untouched[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_FALSE(reader.Bytes(untouched, 4));
    EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 4), (std::vector<uint8_t>(4, 0xEE)));
}

TEST(ByteReader, SubReaderEndsWhereItsBytesEnd) {
    ByteReader reader(kCounting.data(), static_cast<int64_t>(kCounting.size()));
    ASSERT_TRUE(reader.Skip(1));
    ByteReader part = reader.Sub(4);
    EXPECT_EQ(reader.Position(), 5);
    EXPECT_EQ(part.Size(), 4);
    EXPECT_EQ(part.U32LE(), 0x05040302u);
    // The parent has bytes left, the part does not.
    EXPECT_EQ(part.U8(), 0);
    EXPECT_FALSE(part.Ok());
    EXPECT_EQ(reader.U8(), 0x06);

    ByteReader tooLong = reader.Sub(4);
    EXPECT_FALSE(tooLong.Ok());
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(reader.Position(), 6);
}

TEST(ByteReader, AtReadsAFieldAndLeavesThePosition) {
    ByteReader reader(kCounting.data(), static_cast<int64_t>(kCounting.size()));
    ASSERT_TRUE(reader.Skip(2));
    EXPECT_EQ(reader.At(5).U32LE(), 0x09080706u);
    EXPECT_EQ(reader.At(6).U32LE(), 0u);
    EXPECT_EQ(reader.At(-1).U8(), 0);
    EXPECT_TRUE(reader.At(9).Ok());
    EXPECT_FALSE(reader.At(10).Ok());
    // None of the copies moved or failed the reader itself.
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(reader.U8(), 0x03);
}

}  // namespace
