#include "host/imaging/CxImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "GifEdits.h"
#include "TestSupport.h"
#include "tools/imagegen/GifWriter.h"

namespace {

using host::CxColor;
using host::CxImage;
using host::CxImageGIF;
using host::CxMemFile;

// An 8 x 4 picture, top-down: the top row red, the bottom row blue, grey between.
std::vector<uint32_t> Pattern() {
    std::vector<uint32_t> p(32, 0xFF808080);
    for (int x = 0; x < 8; ++x) p[x] = 0xFFFF0000, p[24 + x] = 0xFF0000FF;
    return p;
}

std::vector<uint8_t> EncodePattern(int quality) {
    const auto pattern = Pattern();
    CxImage image;
    EXPECT_TRUE(image.CreateFromArray(reinterpret_cast<const uint8_t*>(pattern.data()), 8, 4, 32, 32, true));
    image.SetJpegQuality(quality);
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(image.Encode(&jpeg, host::kCxFormatJpg));
    return jpeg;
}

TEST(CxImageJpegTest, RoundTripStandsUprightInKitRows) {
    const auto jpeg = EncodePattern(100);
    ASSERT_GT(jpeg.size(), 10u);
    EXPECT_EQ(0, std::memcmp(jpeg.data() + 6, "JFIF", 4));
    CxImage image(jpeg.data(), jpeg.size(), host::kCxFormatJpg);
    ASSERT_EQ(8, image.GetWidth());
    ASSERT_EQ(4, image.GetHeight());
    // Row height - 1 is the top row.
    const CxColor top = image.GetPixelColor(3, 3);
    const CxColor bottom = image.GetPixelColor(3, 0);
    // Chroma is subsampled, so the thin rows blur; the order of the rows is what counts.
    EXPECT_GT(top.red, bottom.red + 60);
    EXPECT_GT(bottom.blue, top.blue + 60);
}

TEST(CxImageJpegTest, DamagedDataDecodesToAnEmptyImage) {
    const auto jpeg = EncodePattern(75);
    std::vector<std::vector<uint8_t>> cases;
    cases.emplace_back(jpeg.begin(), jpeg.begin() + 2);
    cases.emplace_back(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
    cases.emplace_back(jpeg.begin(), jpeg.end() - 3);
    cases.emplace_back(std::vector<uint8_t>(200, 0xAB));
    auto huge = jpeg;
    for (size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0xEA;  // 60000 x 60000
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    }
    cases.push_back(huge);
    for (const auto& bytes : cases) {
        CxImage image(bytes.data(), bytes.size(), host::kCxFormatJpg);
        EXPECT_FALSE(image.IsValid());
        EXPECT_EQ(0, image.GetWidth());
        EXPECT_EQ(0, image.GetHeight());
    }
}

TEST(CxImageJpegTest, SaveWritesAJfifFile) {
    testing_support::TempDir dir;
    const auto pattern = Pattern();
    CxImage image(0);
    ASSERT_TRUE(image.CreateFromArray(reinterpret_cast<const uint8_t*>(pattern.data()), 8, 4, 32, 32, true));
    EXPECT_EQ(CxImage::kDefaultJpegQuality, image.GetJpegQuality());
    const std::string path = (dir / "screen0000.jpg").string();
    ASSERT_TRUE(image.Save(path.c_str(), host::kCxFormatJpg));
    const std::string bytes = testing_support::ReadFile(path);
    ASSERT_GT(bytes.size(), 10u);
    EXPECT_EQ("JFIF", bytes.substr(6, 4));
    CxImage back;
    EXPECT_TRUE(
        back.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), host::kCxFormatUnknown));
    EXPECT_EQ(8, back.GetWidth());
    EXPECT_FALSE(image.Save((dir / "no" / "such" / "dir.jpg").string().c_str(), host::kCxFormatJpg));
}

// Palette: 0 black, 1 red, 2 green, 3 blue.
const std::vector<uint32_t> kGlobal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

std::vector<uint8_t> Gif(int width, int height, const std::vector<uint32_t>& palette,
                         const std::vector<ImageGen::GifImage>& images) {
    ImageGen::GifFile file;
    file.width = width;
    file.height = height;
    file.palette = palette;
    file.images = images;
    return ImageGen::WriteGif(file);
}

struct Frames {
    std::vector<CxImage*> list;
    bool result = false;
    ~Frames() {
        for (CxImage* f : list) delete f;
    }
};

void DecodeGif(const std::vector<uint8_t>& bytes, Frames* out) {
    CxMemFile file(bytes.data(), bytes.size());
    CxImageGIF gif;
    out->result = gif.DecodeAllFrames(&file, &out->list);
}

// The colour at column x and row r counted from the top.
CxColor At(const CxImage* image, int x, int r) {
    return image->GetPixelColor(x, image->GetHeight() - 1 - r);
}

// Images with a graphic control extension: the full screen, and a patch in its top row.
ImageGen::GifImage Full(int disposal, int transparent) {
    ImageGen::GifImage f;
    f.control = true;
    f.width = 4;
    f.height = 2;
    f.indexes = {1, 1, 1, 1, 2, 2, 2, 2};
    f.disposal = disposal;
    f.transparent = transparent;
    return f;
}

ImageGen::GifImage Patch(int disposal, int transparent) {
    ImageGen::GifImage f;
    f.control = true;
    f.left = 1;
    f.top = 0;
    f.width = 2;
    f.height = 1;
    f.indexes = {3, 0};  // index 0 is the transparent one
    f.disposal = disposal;
    f.transparent = transparent;
    return f;
}

TEST(CxImageGifTest, LaterFramesComposeOverThePreviousWithDisposalOne) {
    const auto bytes = Gif(4, 2, kGlobal, {Full(0, 0), Patch(1, 0), Patch(2, 0)});
    Frames frames;
    DecodeGif(bytes, &frames);
    EXPECT_TRUE(frames.result);
    ASSERT_EQ(3u, frames.list.size());
    for (const CxImage* f : frames.list) {
        EXPECT_EQ(4, f->GetWidth());
        EXPECT_EQ(2, f->GetHeight());
    }
    const CxImage* second = frames.list[1];
    EXPECT_EQ(255, At(second, 0, 0).red);   // the frame before shows through
    EXPECT_EQ(255, At(second, 1, 0).blue);  // the patch's own pixel
    EXPECT_EQ(255, At(second, 2, 0).red);   // transparent in the patch
    EXPECT_EQ(255, At(second, 3, 1).green);
}

TEST(CxImageGifTest, WithoutCompositionEachFrameHasItsOwnSize) {
    // Disposal 0 or 3: the patch alone, its transparent pixel in its palette colour.
    for (int disposal : {0, 3}) {
        const auto bytes = Gif(4, 2, kGlobal, {Full(0, 0), Patch(disposal, 0)});
        Frames frames;
        DecodeGif(bytes, &frames);
        ASSERT_EQ(2u, frames.list.size()) << disposal;
        EXPECT_EQ(2, frames.list[1]->GetWidth());
        EXPECT_EQ(1, frames.list[1]->GetHeight());
        EXPECT_EQ(255, At(frames.list[1], 0, 0).blue);
        EXPECT_EQ(0, At(frames.list[1], 1, 0).red);
        // The palette of 4 colours was extended to 256 white ones for the transparent index.
        EXPECT_EQ(256, frames.list[1]->GetNumColors());
        EXPECT_EQ(255, frames.list[1]->GetPalette()[200].green);
    }

    // No global colour table and a first image smaller than the screen both ways: nothing composes.
    ImageGen::GifImage first = Full(0, 0);
    first.palette = kGlobal;
    ImageGen::GifImage patch = Patch(1, 0);
    patch.palette = kGlobal;
    const auto bytes = testing_support::CutColourTable(Gif(8, 8, {}, {first, patch}), 1, 0);
    ASSERT_FALSE(bytes.empty());
    Frames frames;
    DecodeGif(bytes, &frames);
    ASSERT_EQ(2u, frames.list.size());
    EXPECT_EQ(2, frames.list[1]->GetWidth());
    // Transparent index 0 set and no table at all: the palette is 256 white entries.
    EXPECT_EQ(255, At(frames.list[1], 0, 0).red);
}

TEST(CxImageGifTest, AnImageOutsideTheScreenYieldsNoFrame) {
    ImageGen::GifImage outside = Patch(0, -1);
    outside.left = 3;  // 3 + 2 > 4
    const auto bytes = Gif(4, 2, kGlobal, {Full(0, -1), outside, Patch(0, -1)});
    Frames frames;
    DecodeGif(bytes, &frames);
    EXPECT_TRUE(frames.result);
    ASSERT_EQ(2u, frames.list.size());
    EXPECT_EQ(2, frames.list[1]->GetWidth());
    EXPECT_EQ(255, At(frames.list[1], 0, 0).blue);
}

TEST(CxImageGifTest, InterlacedImageEqualsItsPlainTwin) {
    ImageGen::GifImage plain;
    plain.width = 3;
    plain.height = 11;
    for (int i = 0; i < 33; ++i) plain.indexes.push_back(static_cast<uint8_t>(i % 4));
    ImageGen::GifImage interlaced = plain;
    interlaced.interlaced = true;
    Frames a, b;
    DecodeGif(Gif(3, 11, kGlobal, {plain}), &a);
    DecodeGif(Gif(3, 11, kGlobal, {interlaced}), &b);
    ASSERT_EQ(1u, a.list.size());
    ASSERT_EQ(1u, b.list.size());
    for (int r = 0; r < 11; ++r)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(a.list[0]->GetPixelIndex(x, r), b.list[0]->GetPixelIndex(x, r));
            EXPECT_EQ(plain.indexes[r * 3 + x], a.list[0]->GetPixelIndex(x, 10 - r));
        }
}

TEST(CxImageGifTest, RefusedAndDamagedFiles) {
    Frames none;
    CxImageGIF gif;
    EXPECT_FALSE(gif.DecodeAllFrames(nullptr, &none.list));

    auto bytes = Gif(4, 2, kGlobal, {Full(0, -1), Full(0, -1)});
    auto badSignature = bytes;
    badSignature[3] = '7';
    Frames refused;
    DecodeGif(badSignature, &refused);
    EXPECT_FALSE(refused.result);
    EXPECT_TRUE(refused.list.empty());

    Frames empty;
    DecodeGif(Gif(4, 2, kGlobal, {}), &empty);
    EXPECT_FALSE(empty.result);

    // Cut inside the second image: it is not counted, and the first frame is all there is.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 8);
    Frames partial;
    DecodeGif(cut, &partial);
    EXPECT_TRUE(partial.result);
    EXPECT_EQ(1u, partial.list.size());

    // A second image whose LZW code size is impossible: decoding fails there, the first frame stays.
    auto badCode = bytes;
    size_t second = 0;
    for (size_t i = 0, seen = 0; i + 2 < badCode.size(); ++i)
        if (badCode[i] == 0x21 && badCode[i + 1] == 0xF9 && badCode[i + 2] == 4 && ++seen == 2) second = i;
    ASSERT_NE(0u, second);
    ASSERT_EQ(0x2C, badCode[second + 8]);
    badCode[second + 8 + 10] = 12;
    Frames failed;
    DecodeGif(badCode, &failed);
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(1u, failed.list.size());

    // Every shorter prefix decodes without reading out of bounds.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
        Frames f;
        DecodeGif(prefix, &f);
    }
}

TEST(CxImageGifTest, DecodeDetectsGifAndKeepsTheFirstFrame) {
    const auto bytes = Gif(4, 2, kGlobal, {Full(0, -1), Patch(0, -1)});
    CxImage image;
    ASSERT_TRUE(image.Decode(bytes.data(), bytes.size(), host::kCxFormatUnknown));
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(8, image.GetBpp());
}

}  // namespace
