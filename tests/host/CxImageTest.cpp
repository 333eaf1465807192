#include "host/imaging/CxImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

// A width x height picture whose colour changes across and down, encoded by the kit.
std::vector<uint8_t> EncodeGradient(int width, int height) {
    std::vector<uint32_t> p(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[static_cast<size_t>(y) * width + x] =
                0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                static_cast<uint32_t>((y * 5) & 0xFF) << 8 | static_cast<uint32_t>((x + y) & 0xFF);
    CxImage image;
    EXPECT_TRUE(image.CreateFromArray(reinterpret_cast<const uint8_t*>(p.data()), width, height, 32,
                                      width * 4, true));
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(image.Encode(&jpeg, host::kCxFormatJpg));
    return jpeg;
}

// The offset of the first marker 0xFF `type`.
size_t Marker(const std::vector<uint8_t>& jpeg, uint8_t type) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == type) return i;
    ADD_FAILURE() << "no marker " << int{type};
    return 0;
}

// The frame header's size fields, whatever the data that follows holds.
std::vector<uint8_t> ClaimingSize(std::vector<uint8_t> jpeg, int width, int height) {
    const size_t frame = Marker(jpeg, 0xC0);
    jpeg[frame + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[frame + 6] = static_cast<uint8_t>(height);
    jpeg[frame + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[frame + 8] = static_cast<uint8_t>(width);
    return jpeg;
}

std::vector<uint8_t> Pixels(const CxImage& image) {
    std::vector<uint8_t> all;
    for (int y = 0; y < image.GetHeight(); ++y)
        all.insert(all.end(), image.GetRow(y), image.GetRow(y) + image.GetWidth() * 4);
    return all;
}

TEST(CxImageJpegTest, DataThatCannotBeDecodedOrIsTooLargeGivesAnEmptyImage) {
    const auto jpeg = EncodePattern(75);
    const std::string bomb = testing_support::ReadFile(std::string(MORVESSA_TEST_INPUTS) +
                                                       "/jpeg_kit/arithmetic_10496x2049_tiny_data.jpg");
    ASSERT_EQ(203u, bomb.size());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"two bytes", {jpeg.begin(), jpeg.begin() + 2}},
        {"cut inside the header", {jpeg.begin(), jpeg.begin() + 20}},
        {"not a JPEG", std::vector<uint8_t>(200, 0xAB)},
        {"claims 60000 x 60000", ClaimingSize(jpeg, 60000, 60000)},
        {"claims one pixel more than a scene's side",
         ClaimingSize(EncodeGradient(64, 16), CxImage::kMaxJpegSide + 1, 16)},
        {"claims 10496 x 2049 over a few bytes of data", {bomb.begin(), bomb.end()}},
    };
    for (const auto& c : cases) {
        CxImage image(c.bytes.data(), c.bytes.size(), host::kCxFormatJpg);
        EXPECT_FALSE(image.IsValid()) << c.name;
        EXPECT_EQ(0, image.GetWidth()) << c.name;
        EXPECT_EQ(0, image.GetHeight()) << c.name;
    }
    // A scene's side itself is not too large.
    const auto widest = EncodeGradient(CxImage::kMaxJpegSide, 8);
    CxImage image(widest.data(), widest.size(), host::kCxFormatJpg);
    EXPECT_EQ(CxImage::kMaxJpegSide, image.GetWidth());
}

TEST(CxImageJpegTest, RecoverableDamageDecodesAsLibjpegRepairsIt) {
    const auto clean = EncodeGradient(64, 48);
    const CxImage reference(clean.data(), clean.size(), host::kCxFormatJpg);
    ASSERT_EQ(64, reference.GetWidth());

    auto stray = clean;
    const size_t tables = Marker(stray, 0xDB);
    stray.insert(stray.begin() + static_cast<long>(tables), {0x12, 0x34, 0x56});
    const std::vector<uint8_t> noEnd(clean.begin(), clean.end() - 2);
    const size_t scan = Marker(clean, 0xDA);
    const std::vector<uint8_t> halfData(clean.begin(),
                                        clean.begin() + static_cast<long>(scan + (clean.size() - scan) / 2));

    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        int rowsKept;  // rows from the top that must equal the clean picture's
    } cases[] = {
        {"stray bytes between two markers", stray, 48},
        {"no end marker", noEnd, 48},
        {"data ends half way", halfData, 8},
    };
    const std::vector<uint8_t> expected = Pixels(reference);
    for (const auto& c : cases) {
        const CxImage image(c.bytes.data(), c.bytes.size(), host::kCxFormatJpg);
        ASSERT_EQ(64, image.GetWidth()) << c.name;
        ASSERT_EQ(48, image.GetHeight()) << c.name;
        const std::vector<uint8_t> got = Pixels(image);
        // Kit rows count from the bottom: the top rows are the last ones.
        const size_t kept = static_cast<size_t>(c.rowsKept) * 64 * 4;
        EXPECT_TRUE(std::equal(got.end() - static_cast<long>(kept), got.end(),
                               expected.end() - static_cast<long>(kept)))
            << c.name;
    }
}

// A progressive file of `scans` scans that each repeat the first DC scan over a few bytes: every
// repeat is only a warning, so each one costs a pass of its own.
std::vector<uint8_t> ProgressiveWithScans(int scans) {
    const auto clean = EncodeGradient(64, 48);
    const size_t frame = Marker(clean, 0xC0);
    const size_t scan = Marker(clean, 0xDA);
    std::vector<uint8_t> bytes(clean.begin(), clean.begin() + static_cast<long>(scan));
    bytes[frame + 1] = 0xC2;
    const size_t headerLength = static_cast<size_t>(clean[scan + 2]) << 8 | clean[scan + 3];
    std::vector<uint8_t> header(clean.begin() + static_cast<long>(scan),
                                clean.begin() + static_cast<long>(scan + 2 + headerLength));
    header[header.size() - 2] = 0;  // the spectral band ends at 0: a DC scan
    for (int i = 0; i < scans; ++i) {
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), {0x00, 0x00, 0x00, 0x00});
    }
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

TEST(CxImageJpegTest, AFileOfMoreScansThanAnEncoderWritesIsRefused) {
    for (const auto& [scans, decodes] :
         {std::pair{10, true}, std::pair{100, true}, std::pair{101, false}, std::pair{5000, false}}) {
        const auto bytes = ProgressiveWithScans(scans);
        const CxImage image(bytes.data(), bytes.size(), host::kCxFormatJpg);
        EXPECT_EQ(decodes, image.IsValid()) << scans;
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

// Codes of `bits` bits packed least significant bit first, as GIF stores them.
class CodePacker {
  public:
    void Put(int code, int bits) {
        m_buffer |= static_cast<uint32_t>(code) << m_count;
        for (m_count += bits; m_count >= 8; m_count -= 8, m_buffer >>= 8)
            m_bytes.push_back(static_cast<uint8_t>(m_buffer));
    }
    std::vector<uint8_t> Bytes() {
        if (m_count > 0) m_bytes.push_back(static_cast<uint8_t>(m_buffer));
        m_count = 0;
        m_buffer = 0;
        return m_bytes;
    }

  private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_buffer = 0;
    int m_count = 0;
};

// The LZW codes of `indexes` at code size `codeSize`: a clear code, then the longest strings the
// table holds. The table grows until it is full and is then used as it stands, with no clear
// code (giflib's encoder clears it instead, so the files it writes never hold this). Codes are as
// wide as a decoder reads them; `trailing` codes of 0 follow the last string in place of the end
// code when it is not -1.
std::vector<uint8_t> LzwCodes(const std::vector<uint8_t>& indexes, int codeSize, int trailing = -1) {
    const int clear = 1 << codeSize, end = clear + 1;
    CodePacker packer;
    // The decoder's side: the width of the next code and the next code it defines.
    int bits = codeSize + 1, next = end + 1, received = 0;
    const auto emit = [&](int code) {
        packer.Put(code, bits);
        if (++received >= 2 && next < 4096 && ++next == 1 << bits && bits < 12) ++bits;
    };
    packer.Put(clear, bits);
    std::map<std::pair<int, uint8_t>, int> table;
    int defined = end + 1;
    int prefix = indexes.front();
    for (size_t i = 1; i < indexes.size(); ++i) {
        const auto found = table.find({prefix, indexes[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (defined < 4096) table[{prefix, indexes[i]}] = defined++;
        prefix = indexes[i];
    }
    emit(prefix);
    if (trailing < 0)
        packer.Put(end, bits);
    else
        for (int i = 0; i < trailing; ++i) packer.Put(0, bits);
    return packer.Bytes();
}

// A GIF of one width x height image over a global table of 2 to the code size colours, its
// image data the given bytes in sub-blocks of up to 255.
std::vector<uint8_t> GifOfCodes(int width, int height, int codeSize, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    const auto size = [&gif, width, height] {
        for (const int side : {width, height})
            gif.insert(gif.end(), {static_cast<uint8_t>(side), static_cast<uint8_t>(side >> 8)});
    };
    size();
    gif.insert(gif.end(), {static_cast<uint8_t>(0x80 | (codeSize - 1)), 0, 0});
    for (int i = 0; i < 1 << codeSize; ++i)
        gif.insert(gif.end(),
                   {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 7)});
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0});
    size();
    gif.insert(gif.end(), {0, static_cast<uint8_t>(codeSize)});
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        gif.push_back(static_cast<uint8_t>(n));
        gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

// Indexes below `colours` that vary from pixel to pixel, the same on every run.
std::vector<uint8_t> Noise(size_t count, int colours) {
    std::vector<uint8_t> out(count);
    uint32_t state = 12345;
    for (uint8_t& index : out) {
        state = state * 1103515245u + 12345u;
        index = static_cast<uint8_t>((state >> 16) % static_cast<uint32_t>(colours));
    }
    return out;
}

int DecodedFrames(const std::vector<uint8_t>& bytes) {
    Frames frames;
    DecodeGif(bytes, &frames);
    return static_cast<int>(frames.list.size());
}

TEST(CxImageGifTest, CountingFramesGivesWhatDecodingGives) {
    ImageGen::GifImage outside = Patch(0, -1);
    outside.left = 3;
    ImageGen::GifImage interlaced = Full(0, -1);
    interlaced.interlaced = true;
    ImageGen::GifImage wide = Full(0, -1);
    wide.width = 5;  // wider than the screen
    wide.indexes.assign(10, 1);
    const auto two = Gif(4, 2, kGlobal, {Full(0, -1), Full(0, -1)});
    const auto three = Gif(4, 2, kGlobal, {Full(0, 0), Patch(1, 0), Patch(2, 0)});
    auto badSignature = two;
    badSignature[3] = '7';
    // The second image's LZW code size is impossible.
    auto badCode = two;
    size_t second = 0;
    for (size_t i = 0, seen = 0; i + 2 < badCode.size(); ++i)
        if (badCode[i] == 0x21 && badCode[i + 1] == 0xF9 && badCode[i + 2] == 4 && ++seen == 2) second = i;
    ASSERT_NE(0u, second);
    badCode[second + 8 + 10] = 12;
    // 3 x 1 at code size 2: a clear code, pixel 1, then code 7 where the next code to define is 6;
    // giflib makes pixels of it, and the records alone no longer tell the count.
    CodePacker beyond;
    for (const int code : {4, 1, 7, 5}) beyond.Put(code, 3);
    // Codes that grow from 5 to 8 bits wide.
    std::vector<uint32_t> sixteen(16);
    for (uint32_t i = 0; i < 16; ++i) sixteen[i] = i * 0x0F0F0F;
    ImageGen::GifImage noise;
    noise.width = 24;
    noise.height = 16;
    noise.indexes = Noise(24 * 16, 16);

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int counted;
    } cases[] = {
        {"composed frames", three, 3},
        {"frames of their own size", Gif(4, 2, kGlobal, {Full(0, -1), Patch(0, -1), Patch(3, -1)}), 3},
        {"an image outside the screen", Gif(4, 2, kGlobal, {Full(0, -1), outside, Patch(0, -1)}), 2},
        {"an image wider than the screen", Gif(4, 2, kGlobal, {wide, Full(0, -1)}), 1},
        {"interlaced", Gif(4, 2, kGlobal, {interlaced, Full(0, -1)}), 2},
        {"cut inside the second image", {two.begin(), two.end() - 8}, 1},
        {"no trailer", {two.begin(), two.end() - 1}, 2},
        {"no image", Gif(4, 2, kGlobal, {}), 0},
        {"not GIF8", badSignature, 0},
        {"an impossible code size", badCode, 1},
        {"the second image's codes end at once, its records whole", testing_support::EndCodeFirst(three, 1),
         1},
        {"the first image's codes end at once", testing_support::EndCodeFirst(three, 0), 0},
        {"a code above the next one to define", GifOfCodes(3, 1, 2, beyond.Bytes()), 1},
        {"codes of many widths", Gif(24, 16, sixteen, {noise}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        CxMemFile file(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.counted, CxImageGIF::CountFrames(&file));
        EXPECT_EQ(0, file.Tell());
        EXPECT_EQ(c.counted, DecodedFrames(c.bytes));
    }
    EXPECT_EQ(0, CxImageGIF::CountFrames(nullptr));

    // Three whole-screen frames of 8192 x 8192, each with a single byte of image data: no frame
    // decodes from it, so none is counted.
    std::vector<uint8_t> huge = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x00};
    for (int i = 0; i < 3; ++i)
        huge.insert(huge.end(), {0x2C, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0x00, 8, 1, 0, 0});
    huge.push_back(0x3B);
    CxMemFile hugeFile(huge.data(), huge.size());
    EXPECT_EQ(0, CxImageGIF::CountFrames(&hugeFile));

    // Each file above cut at every length and with every byte changed in turn: the count is what
    // decoding gives, and where the records tell it, they tell the same.
    for (const auto& c : cases) {
        const auto same = [&](const std::vector<uint8_t>& bytes, const std::string& how) {
            CxMemFile counted(bytes.data(), bytes.size()), fast(bytes.data(), bytes.size());
            const int decoded = DecodedFrames(bytes);
            ASSERT_EQ(decoded, CxImageGIF::CountFrames(&counted)) << c.name << how;
            const int records = CxImageGIF::CountFramesFromRecords(&fast);
            ASSERT_TRUE(records == -1 || records == decoded) << c.name << how << ": " << records;
        };
        for (size_t length = 0; length <= c.bytes.size(); ++length)
            same({c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length)},
                 " cut at " + std::to_string(length));
        for (size_t at = 0; at < c.bytes.size(); ++at)
            for (const uint8_t value :
                 {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x3B}, uint8_t{0x80}, uint8_t{0xFF}}) {
                std::vector<uint8_t> changed = c.bytes;
                changed[at] = value;
                same(changed, " with byte " + std::to_string(at) + " := " + std::to_string(value));
            }
    }
}

TEST(CxImageGifTest, TheRecordsTellTheCountOfEveryWholeFile) {
    // Files whose images all decode whole are counted from their records: giflib's own files of
    // every code size, with and without interlacing and local tables, with a table that fills
    // up, and streams giflib does not write but decodes.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> whole;
    for (int bits = 1; bits <= 8; ++bits) {
        std::vector<uint32_t> palette(size_t{1} << bits);
        for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint32_t>(i * 0x010203);
        ImageGen::GifImage image;
        image.width = 96;
        image.height = 64;
        image.indexes = Noise(96 * 64, 1 << bits);
        ImageGen::GifImage local = image;
        local.interlaced = true;
        local.palette = palette;
        local.indexes = Noise(96 * 64, 2);
        // A patch composed over the frame before it.
        ImageGen::GifImage patch = Patch(1, 0);
        patch.left = 8;
        patch.top = 4;
        patch.width = 16;
        patch.height = 8;
        patch.indexes = Noise(16 * 8, 1 << bits);
        // The image with a local table comes last: giflib's encoder does not free a local table
        // that an image without one follows.
        whole.emplace_back("code size of " + std::to_string(bits) + " bits",
                           Gif(96, 64, palette, {image, patch, local}));
    }
    const std::vector<uint8_t> noise = Noise(128 * 128, 16);
    whole.emplace_back("a full table that is never cleared", GifOfCodes(128, 128, 4, LzwCodes(noise, 4)));
    whole.emplace_back("codes after the last pixel instead of the end code",
                       GifOfCodes(128, 128, 4, LzwCodes(noise, 4, 40)));
    whole.emplace_back("a single pixel", GifOfCodes(1, 1, 2, LzwCodes({3}, 2)));
    for (const auto& [name, bytes] : whole) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        CxMemFile file(bytes.data(), bytes.size());
        const int decoded = DecodedFrames(bytes);
        EXPECT_GT(decoded, 0);
        EXPECT_EQ(decoded, CxImageGIF::CountFramesFromRecords(&file));
    }

    // Where the records say nothing is wrong and the codes break off, they do not tell the count.
    const std::vector<uint8_t> codes = LzwCodes(noise, 4);
    const std::vector<uint8_t> shortOfPixels = GifOfCodes(128, 128, 4, {codes.begin(), codes.end() - 200});
    const auto three = Gif(4, 2, kGlobal, {Full(0, 0), Patch(1, 0), Patch(2, 0)});
    for (const auto& bytes : {testing_support::EndCodeFirst(three, 2), shortOfPixels}) {
        CxMemFile file(bytes.data(), bytes.size());
        EXPECT_EQ(-1, CxImageGIF::CountFramesFromRecords(&file));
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
