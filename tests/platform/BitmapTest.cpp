#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "TestSupport.h"
#include "host/imaging/CxImage.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Vector2.h"

namespace {

using testing_support::LogCapture;
using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A BMP with the 40-byte header; rows are given bottom-up as stored, without padding.
Bytes BuildBmp(int width, int height, int bits, const Bytes& rowsWithoutPadding, uint32_t colorsUsed = 0,
               const std::vector<uint32_t>& palette = {}) {
    const int bytesPerPixel = bits / 8;
    const int pad = (-width * bytesPerPixel) & 3;
    const size_t offset = 54 + palette.size() * 4;
    Bytes b(offset);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(bits));
    Put32(b, 46, colorsUsed);
    for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + i * 4, palette[i]);
    const size_t rowBytes = static_cast<size_t>(width * bytesPerPixel);
    for (int r = 0; r < height; ++r) {
        b.insert(b.end(), rowsWithoutPadding.begin() + r * rowBytes,
                 rowsWithoutPadding.begin() + (r + 1) * rowBytes);
        b.insert(b.end(), static_cast<size_t>(pad), 0xEE);
    }
    return b;
}

Bytes TgaHeader(int type, int width, int height, int depth, int descriptor = 0, int mapLength = 0,
                int entryBits = 0) {
    Bytes b(18);
    b[1] = mapLength ? 1 : 0;
    b[2] = static_cast<uint8_t>(type);
    Put16(b, 5, static_cast<uint32_t>(mapLength));
    b[7] = static_cast<uint8_t>(entryBits);
    Put16(b, 12, static_cast<uint32_t>(width));
    Put16(b, 14, static_cast<uint32_t>(height));
    b[16] = static_cast<uint8_t>(depth);
    b[17] = static_cast<uint8_t>(descriptor);
    return b;
}

Bytes PcxHeader(int width, int height, int planes) {
    Bytes b(128);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    Put16(b, 8, static_cast<uint32_t>(width - 1));
    Put16(b, 10, static_cast<uint32_t>(height - 1));
    b[65] = static_cast<uint8_t>(planes);
    Put16(b, 66, static_cast<uint32_t>((width + 1) & ~1));
    return b;
}

int Decode(const Bytes& bytes, Bitmap* out) {
    return DecodeImage(bytes.data(), static_cast<int>(bytes.size()), out);
}

class BitmapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_is555 = Graphics::Is555;
        Graphics::FillColorTables(0);
    }
    void TearDown() override { Graphics::Is555 = m_is555; }
    int m_is555 = 0;
};

TEST_F(BitmapTest, SniffingPicksTheDecoderByTheFirstBytes) {
    // A PCX marker byte wins whatever follows, even "BM".
    Bytes pcx = PcxHeader(2, 1, 3);
    pcx[1] = 'M';
    pcx.insert(pcx.end(), {1, 2, 3, 4, 5, 6});
    Bitmap bitmap;
    EXPECT_EQ(1, Decode(pcx, &bitmap));
    EXPECT_EQ(32, bitmap.bpp);

    // A JPEG that carries "Exif" at offset 6 goes to the TGA decoder, which refuses it.
    Bytes exif = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, Decode(exif, &bitmap));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(0, bitmap.width);

    // Short buffers never read past their end.
    for (size_t n = 0; n < 12; ++n) {
        Bytes tiny(exif.begin(), exif.begin() + n);
        EXPECT_EQ(0, DecodeImage(tiny.empty() ? nullptr : tiny.data(), static_cast<int>(n), &bitmap)) << n;
        EXPECT_TRUE(bitmap.IsEmpty());
    }
}

TEST_F(BitmapTest, Bmp24BitRowsArePaddedAndStoredBottomUp) {
    // 3 x 2: 9 data bytes and 3 padding bytes per file row.
    const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const Bytes file = BuildBmp(3, 2, 24, rows);
    ASSERT_EQ(54u + 24u, file.size());
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(file, &bitmap));
    ASSERT_EQ(3, bitmap.width);
    ASSERT_EQ(2, bitmap.height);
    ASSERT_EQ(32, bitmap.bpp);
    const uint32_t* p = bitmap.Pixels32();
    // The first file row is bitmap row 1; alpha is 0.
    EXPECT_EQ(0x00030201u, p[3]);
    EXPECT_EQ(0x00090807u, p[5]);
    EXPECT_EQ(0x000D0C0Bu, p[0]);
    EXPECT_EQ(0x00131211u, p[2]);
}

TEST_F(BitmapTest, Bmp32BitDropsTheFourthByte) {
    const Bytes rows = {1, 2, 3, 0xAA};
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(BuildBmp(1, 1, 32, rows), &bitmap));
    EXPECT_EQ(0x00030201u, bitmap.Pixels32()[0]);
}

TEST_F(BitmapTest, Bmp8BitPaletteFollowsColoursUsed) {
    std::vector<uint32_t> full(256);
    for (uint32_t i = 0; i < 256; ++i) full[i] = 0xA0000000 | (i << 16) | i;
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(BuildBmp(2, 1, 8, {5, 200}, 0, full), &bitmap));
    ASSERT_EQ(8, bitmap.bpp);
    EXPECT_EQ(full[255], bitmap.palette[255]);
    EXPECT_EQ(5, bitmap.pixels[0]);
    EXPECT_EQ(200, bitmap.pixels[1]);

    std::vector<uint32_t> sixteen(full.begin(), full.begin() + 16);
    ASSERT_EQ(1, Decode(BuildBmp(2, 1, 8, {5, 200}, 16, sixteen), &bitmap));
    EXPECT_EQ(full[15], bitmap.palette[15]);
    for (int i = 16; i < 256; ++i) EXPECT_EQ(0u, bitmap.palette[i]) << i;
}

TEST_F(BitmapTest, DamagedBmpGivesAnEmptyBitmap) {
    const Bytes good = BuildBmp(3, 2, 24, Bytes(18, 7));
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 40)});
    Bytes wide = good;
    Put32(wide, 18, 0x7FFFFFFF);
    cases.push_back({"impossible width", wide});
    Bytes negative = good;
    Put32(negative, 22, static_cast<uint32_t>(-2));
    cases.push_back({"top-down height", negative});
    Bytes fourBit = good;
    Put16(fourBit, 28, 4);
    cases.push_back({"4 bits per pixel", fourBit});
    for (const Case& c : cases) {
        Bitmap bitmap;
        bitmap.Create(4, 4, 32);
        EXPECT_EQ(0, Decode(c.bytes, &bitmap)) << c.what;
        EXPECT_TRUE(bitmap.IsEmpty()) << c.what;
        EXPECT_EQ(0, bitmap.width) << c.what;
        EXPECT_EQ(0, bitmap.height) << c.what;
    }
}

// A 2 x 2 24-bit TGA stored bottom row first: bottom (1, 2), top (3, 4).
Bytes Tga24(int descriptor) {
    Bytes b = TgaHeader(2, 2, 2, 24, descriptor);
    const Bytes pixels = {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

TEST_F(BitmapTest, TgaIsReadBottomUpWhateverItsOriginBit) {
    Bitmap upright;
    ASSERT_EQ(1, Decode(Tga24(0), &upright));
    ASSERT_EQ(32, upright.bpp);
    EXPECT_EQ(3u, upright.Pixels32()[0]);
    EXPECT_EQ(4u, upright.Pixels32()[1]);
    EXPECT_EQ(1u, upright.Pixels32()[2]);
    EXPECT_EQ(2u, upright.Pixels32()[3]);

    // The top-left origin bit is not looked at: such a file comes out upside down.
    Bitmap flipped;
    ASSERT_EQ(1, Decode(Tga24(0x20), &flipped));
    EXPECT_EQ(0, std::memcmp(upright.pixels, flipped.pixels, 16));
}

TEST_F(BitmapTest, RunLengthTgaEqualsItsUncompressedTwin) {
    // 5 x 2, 32-bit: row 0 a literal packet of 2 and a run of 3; row 1 a run of 4 and a literal of 1.
    const uint32_t a = 0x11223344, b = 0x55667788, c = 0x99AABBCC, d = 0xDDEEFF00, e = 0x01020304;
    auto px = [](Bytes& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
    };
    Bytes raw = TgaHeader(2, 5, 2, 32);
    for (uint32_t v : {a, b, c, c, c, d, d, d, d, e}) px(raw, v);
    Bytes rle = TgaHeader(10, 5, 2, 32);
    rle.push_back(0x01);
    px(rle, a);
    px(rle, b);
    rle.push_back(0x82);
    px(rle, c);
    rle.push_back(0x83);
    px(rle, d);
    rle.push_back(0x00);
    px(rle, e);

    Bitmap fromRaw, fromRle;
    ASSERT_EQ(1, Decode(raw, &fromRaw));
    ASSERT_EQ(1, Decode(rle, &fromRle));
    ASSERT_EQ(fromRaw.size, fromRle.size);
    EXPECT_EQ(0, std::memcmp(fromRaw.pixels, fromRle.pixels, static_cast<size_t>(fromRaw.size)));
    EXPECT_EQ(d, fromRle.Pixels32()[0]);  // the second stored row is the top row
    EXPECT_EQ(a, fromRle.Pixels32()[5]);

    // A run longer than its row is cut at the row's end: the next row starts with the next packet.
    Bytes longRun = TgaHeader(10, 2, 2, 32);
    longRun.push_back(0x85);
    px(longRun, a);
    longRun.push_back(0x81);
    px(longRun, b);
    Bitmap cut;
    ASSERT_EQ(1, Decode(longRun, &cut));
    EXPECT_EQ(b, cut.Pixels32()[0]);
    EXPECT_EQ(a, cut.Pixels32()[2]);
}

TEST_F(BitmapTest, Tga16BitPixelsFollowTheDisplayLayout) {
    Bytes file = TgaHeader(2, 1, 1, 16);
    file.insert(file.end(), {0xFF, 0x7F});
    Bitmap bitmap;
    Graphics::Is555 = 0;
    ASSERT_EQ(1, Decode(file, &bitmap));
    EXPECT_EQ(16, bitmap.bpp);
    EXPECT_EQ(0xFFDF, bitmap.Pixels16()[0]);
    Graphics::Is555 = 1;
    ASSERT_EQ(1, Decode(file, &bitmap));
    EXPECT_EQ(0x7FFF, bitmap.Pixels16()[0]);
}

TEST_F(BitmapTest, TgaColourMapShorterThan256EntriesLeavesTheRestZero) {
    Bytes file = TgaHeader(1, 2, 1, 8, 0, 2, 24);
    file.insert(file.end(), {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});  // two entries B, G, R
    file.insert(file.end(), {1, 0});
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(file, &bitmap));
    ASSERT_EQ(8, bitmap.bpp);
    EXPECT_EQ(0x00302010u, bitmap.palette[0]);
    EXPECT_EQ(0x00605040u, bitmap.palette[1]);
    EXPECT_EQ(0u, bitmap.palette[2]);
    EXPECT_EQ(1, bitmap.pixels[0]);
}

TEST_F(BitmapTest, UnreadableTgaGivesAnEmptyBitmap) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes grey = TgaHeader(3, 1, 1, 8);
    grey.push_back(0);
    Bytes huge = TgaHeader(2, 65535, 65535, 32);
    huge.insert(huge.end(), 64, 0);
    Bytes hugeRle = TgaHeader(10, 16000, 16000, 32);
    hugeRle.insert(hugeRle.end(), {0xFF, 1, 2, 3, 4});
    Bytes zero = TgaHeader(2, 0, 4, 32);
    Bytes header = TgaHeader(2, 2, 2, 24);
    header.pop_back();
    const std::vector<Case> cases = {{"image type 3", grey},
                                     {"65535 x 65535", huge},
                                     {"16000 x 16000 from 5 bytes", hugeRle},
                                     {"zero width", zero},
                                     {"header cut short", header}};
    for (const Case& c : cases) {
        Bitmap bitmap;
        EXPECT_EQ(0, Decode(c.bytes, &bitmap)) << c.what;
        EXPECT_TRUE(bitmap.IsEmpty()) << c.what;
        EXPECT_EQ(0, bitmap.width) << c.what;
    }
}

TEST_F(BitmapTest, PcxOfOddWidthSkipsTheLastByteOfEachScanline) {
    // 3 x 2, one plane: each scanline holds 4 bytes; a run covers the first scanline.
    Bytes file = PcxHeader(3, 2, 1);
    file.insert(file.end(), {0xC3, 9, 0x77, /* row 1 */ 4, 5, 6, 0x55});
    file.push_back(0x0C);
    Bytes palette(768);
    for (int i = 0; i < 256; ++i) palette[i * 3] = static_cast<uint8_t>(i), palette[i * 3 + 2] = 1;
    file.insert(file.end(), palette.begin(), palette.end());
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(file, &bitmap));
    ASSERT_EQ(3, bitmap.width);
    ASSERT_EQ(8, bitmap.bpp);
    const Bytes expected = {9, 9, 9, 4, 5, 6};
    EXPECT_EQ(0, std::memcmp(expected.data(), bitmap.pixels, 6));
    EXPECT_EQ(0xFF090001u, bitmap.palette[9]);
}

TEST_F(BitmapTest, PcxThreePlanesGiveOpaqueTrueColour) {
    // 1 x 1: scanlines of 2 bytes per plane; a run of count 0 consumes its value and writes nothing.
    Bytes file = PcxHeader(1, 1, 3);
    file.insert(file.end(), {0xC0, 0x99, 0x10, 0, 0x20, 0, 0x30, 0});
    Bitmap bitmap;
    ASSERT_EQ(1, Decode(file, &bitmap));
    EXPECT_EQ(0xFF102030u, bitmap.Pixels32()[0]);
}

TEST_F(BitmapTest, DamagedPcxGivesAnEmptyBitmap) {
    Bytes header = PcxHeader(2, 2, 3);
    header.resize(100);
    Bytes inverted = PcxHeader(2, 2, 3);
    Put16(inverted, 4, 50);  // minimum x above maximum x
    inverted.insert(inverted.end(), 16, 1);
    Bytes huge = PcxHeader(16000, 16000, 3);
    huge.insert(huge.end(), 64, 0xFF);
    Bytes twoPlanes = PcxHeader(2, 1, 2);
    twoPlanes.insert(twoPlanes.end(), 8, 0);
    for (const Bytes* bytes : {&header, &inverted, &huge, &twoPlanes}) {
        Bitmap bitmap;
        EXPECT_EQ(0, Decode(*bytes, &bitmap));
        EXPECT_TRUE(bitmap.IsEmpty());
        EXPECT_EQ(0, bitmap.height);
    }
}

// Pixel i of a bitmap: the index of an 8-bit one, the value of a 16- or 32-bit one.
uint32_t PixelValue(const Bitmap& bitmap, int i) {
    if (bitmap.bpp == 8) return bitmap.pixels[i];
    if (bitmap.bpp == 16) return bitmap.Pixels16()[i];
    return bitmap.Pixels32()[i];
}

TEST_F(BitmapTest, FilesCutShortDecodeWhatTheyHold) {
    struct Case {
        const char* what;
        Bytes bytes;
        int width, height;
        std::vector<uint32_t> pixels;   // top-down
        std::vector<uint32_t> palette;  // the first entries; the rest must be zero
    };
    std::vector<Case> cases;

    const Bytes bmp = BuildBmp(3, 2, 24, Bytes(18, 7));
    cases.push_back({"BMP: only the padding of the last row missing",
                     Bytes(bmp.begin(), bmp.end() - 1),
                     3,
                     2,
                     std::vector<uint32_t>(6, 0x070707),
                     {}});
    Bytes bmpRows = BuildBmp(2, 2, 24, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0});
    bmpRows.resize(bmpRows.size() - 8 + 3);  // the top row holds its first pixel only
    cases.push_back({"BMP: cut inside the top row", bmpRows, 2, 2, {3, 0, 1, 2}, {}});
    Bytes offset = bmp;
    Put32(offset, 10, 0xFFFFFFF0u);
    cases.push_back({"BMP: pixel offset past the end", offset, 3, 2, std::vector<uint32_t>(6, 0), {}});
    std::vector<uint32_t> sixteen;
    for (uint32_t i = 0; i < 16; ++i) sixteen.push_back(0x10000 * i + 1);
    Bytes table = BuildBmp(2, 1, 8, {5, 6}, 16, sixteen);
    table.resize(54 + 3 * 4 + 2);
    cases.push_back({"BMP: cut inside the colour table", table, 2, 1, {0, 0}, {1, 0x10001, 0x20001}});

    Bytes tga = TgaHeader(2, 2, 2, 24);
    tga.insert(tga.end(), {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0});
    cases.push_back({"TGA: cut inside the last pixel", tga, 2, 2, {3, 0, 1, 2}, {}});
    Bytes rle = TgaHeader(10, 3, 2, 24);
    rle.insert(rle.end(), {0x82, 1, 0, 0, /* top row */ 0x01, 2, 0, 0, 3});
    cases.push_back({"TGA: literal packet cut inside its second pixel", rle, 3, 2, {2, 0, 0, 1, 1, 1}, {}});
    Bytes run = TgaHeader(10, 3, 2, 24);
    run.insert(run.end(), {0x82, 1, 0, 0, 0x81, 2, 0});
    cases.push_back({"TGA: run packet without its whole pixel", run, 3, 2, {0, 0, 0, 1, 1, 1}, {}});
    Bytes map = TgaHeader(1, 1, 1, 8, 0, 200, 24);
    map.insert(map.end(), {0x10, 0x20, 0x30, 0x40});
    cases.push_back({"TGA: colour map past the end", map, 1, 1, {0}, {0x302010}});

    Bytes pcx = PcxHeader(2, 2, 1);
    pcx.insert(pcx.end(), {1, 2, 3, 4});
    cases.push_back({"PCX: no room for the palette", pcx, 2, 2, {1, 2, 3, 4}, {}});
    Bytes runCut = PcxHeader(4, 2, 3);
    runCut.insert(runCut.end(), {0xC4, 1, 0xC2, 2, 0xC4});  // the third run's value byte is missing
    cases.push_back({"PCX: a run without its value",
                     runCut,
                     4,
                     2,
                     {0xFF010200, 0xFF010200, 0xFF010000, 0xFF010000, 0, 0, 0, 0},
                     {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap;
        ASSERT_EQ(1, Decode(c.bytes, &bitmap));
        ASSERT_EQ(c.width, bitmap.width);
        ASSERT_EQ(c.height, bitmap.height);
        for (int i = 0; i < c.width * c.height; ++i) EXPECT_EQ(c.pixels[i], PixelValue(bitmap, i)) << i;
        for (int i = 0; bitmap.palette && i < 256; ++i)
            EXPECT_EQ(i < static_cast<int>(c.palette.size()) ? c.palette[i] : 0u, bitmap.palette[i]) << i;
    }
}

// TGA rows of full run packets, 128 pixels each: the densest a TGA can code (32-bit or colour-mapped).
Bytes DensestTga(int type, int width, int height) {
    const bool mapped = type == 9;
    Bytes b = mapped ? TgaHeader(9, width, height, 8, 0, 2, 24) : TgaHeader(10, width, height, 32);
    if (mapped) b.insert(b.end(), {1, 2, 3, 4, 5, 6});
    for (int packet = 0; packet < width * height / 128; ++packet) {
        b.push_back(0xFF);
        if (mapped)
            b.push_back(1);
        else
            b.insert(b.end(), {1, 2, 3, 0xFF});
    }
    return b;
}

// PCX scanlines of full 63-byte runs, the densest a PCX can code.
Bytes DensestPcx(int width, int height, int planes) {
    Bytes b = PcxHeader(width, height, planes);
    for (int run = 0; run < ((width + 1) & ~1) / 63 * height * planes; ++run) b.insert(b.end(), {0xFF, 7});
    return b;
}

// A 24-bit TGA, BMP or 3-plane PCX of width x height whose pixel data is all there.
Bytes WholeTga(int width, int height) {
    Bytes b = TgaHeader(2, width, height, 24);
    b.resize(b.size() + static_cast<size_t>(width) * height * 3, 9);
    return b;
}
Bytes WholeBmp(int width, int height) {
    return BuildBmp(width, height, 24, Bytes(static_cast<size_t>(width) * height * 3, 9));
}
Bytes WholePcx(int width, int height) {
    Bytes b = PcxHeader(width, height, 3);
    b.resize(b.size() + static_cast<size_t>((width + 1) & ~1) * height * 3, 9);
    return b;
}

TEST_F(BitmapTest, PictureSizesAreBoundedByTheSceneAndByWhatTheFileCanHold) {
    // A header alone could code a few thousand pixels at most: what it claims beyond is refused
    // before anything is allocated.
    const auto headerOnly = [](int width, int height) {
        Bytes bmp = BuildBmp(1, 1, 24, {0, 0, 0});
        bmp.resize(54);
        Put32(bmp, 18, static_cast<uint32_t>(width));
        Put32(bmp, 22, static_cast<uint32_t>(height));
        return std::vector<std::pair<const char*, Bytes>>{
            {"TGA", TgaHeader(2, width, height, 32)},
            {"run-length TGA", TgaHeader(10, width, height, 32)},
            {"BMP", bmp},
            {"PCX", PcxHeader(width, height, 3)},
            {"one-plane PCX", PcxHeader(width, height, 1)}};
    };
    struct Case {
        std::string what;
        Bytes bytes;
        int width, height;  // 0: refused
    };
    std::vector<Case> cases;
    for (auto& [format, bytes] : headerOnly(16384, 4096))
        cases.push_back({std::string(format) + ": a header alone claiming 16384 x 4096", bytes, 0, 0});
    for (auto& [format, bytes] : headerOnly(4096, 4096))
        cases.push_back({std::string(format) + ": a header alone claiming 4096 x 4096", bytes, 0, 0});
    // The densest files still decode, so the bound follows the format's coding.
    cases.push_back({"TGA: 4096 x 4 of full 32-bit run packets", DensestTga(10, 4096, 4), 4096, 4});
    cases.push_back({"TGA: 4096 x 4 of full colour-mapped run packets", DensestTga(9, 4096, 4), 4096, 4});
    cases.push_back({"PCX: 4032 x 64 of full runs", DensestPcx(4032, 64, 3), 4032, 64});
    cases.push_back({"one-plane PCX: 4032 x 64 of full runs", DensestPcx(4032, 64, 1), 4032, 64});
    // Sides: no picture is larger than a scene, whatever data it holds.
    cases.push_back({"TGA: 4096 x 1", WholeTga(4096, 1), 4096, 1});
    cases.push_back({"TGA: 4097 x 1", WholeTga(4097, 1), 0, 0});
    cases.push_back({"TGA: 1 x 4097", WholeTga(1, 4097), 0, 0});
    cases.push_back({"BMP: 4096 x 1", WholeBmp(4096, 1), 4096, 1});
    cases.push_back({"BMP: 4097 x 1", WholeBmp(4097, 1), 0, 0});
    cases.push_back({"BMP: 1 x 4097", WholeBmp(1, 4097), 0, 0});
    cases.push_back({"PCX: 4096 x 1", WholePcx(4096, 1), 4096, 1});
    cases.push_back({"PCX: 4097 x 1", WholePcx(4097, 1), 0, 0});
    cases.push_back({"PCX: 1 x 4097", WholePcx(1, 4097), 0, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap bitmap;
        EXPECT_EQ(c.width ? 1 : 0, Decode(c.bytes, &bitmap));
        EXPECT_EQ(c.width, bitmap.width);
        EXPECT_EQ(c.height, bitmap.height);
        EXPECT_EQ(c.width == 0, bitmap.IsEmpty());
    }
}

// A picture whose rows differ and whose runs vary in length, as 0x00RRGGBB; no pixel is zero.
uint32_t Painted(int x, int y) {
    return static_cast<uint32_t>(((x / 3 + y) % 7) * 0x200000 + (y * 9) * 0x100 + (x / 5) * 0x11 + 0x010101);
}

Bytes PaintedBmp(int width, int height) {
    Bytes rows;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint32_t p = Painted(x, y);
            rows.insert(rows.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                                     static_cast<uint8_t>(p >> 16)});
        }
    return BuildBmp(width, height, 24, rows);
}

// Run-length coded, 24-bit, bottom row first: runs of equal pixels, literal packets between them.
Bytes PaintedTga(int width, int height) {
    Bytes b = TgaHeader(10, width, height, 24);
    auto put = [&b](uint32_t p) {
        b.insert(b.end(),
                 {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)});
    };
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            int same = 1;
            while (x + same < width && same < 128 && Painted(x + same, y) == Painted(x, y)) ++same;
            if (same > 1) {
                b.push_back(static_cast<uint8_t>(0x80 | (same - 1)));
                put(Painted(x, y));
            } else {
                b.push_back(0);
                put(Painted(x, y));
            }
            x += same;
        }
    }
    return b;
}

// Three planes, run-length coded row by row.
Bytes PaintedPcx(int width, int height) {
    Bytes b = PcxHeader(width, height, 3);
    const int scanline = (width + 1) & ~1;
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 3; ++plane) {
            Bytes line(static_cast<size_t>(scanline), 0);
            for (int x = 0; x < width; ++x) line[x] = static_cast<uint8_t>(Painted(x, y) >> (16 - 8 * plane));
            for (int x = 0; x < scanline;) {
                int same = 1;
                while (x + same < scanline && same < 63 && line[x + same] == line[x]) ++same;
                if (same > 1 || line[x] >= 0xC0) b.push_back(static_cast<uint8_t>(0xC0 | same));
                b.push_back(line[x]);
                x += same;
            }
        }
    return b;
}

TEST_F(BitmapTest, PicturesCutAtSixtyPercentKeepTheirSizeAndFirstRows) {
    constexpr int kWidth = 61, kHeight = 40;
    struct Case {
        const char* what;
        Bytes bytes;
        bool bottomUp;    // the file holds the bottom row first
        uint32_t opaque;  // what the decoder adds to a decoded pixel
    };
    const std::vector<Case> cases = {{"BMP", PaintedBmp(kWidth, kHeight), true, 0},
                                     {"TGA", PaintedTga(kWidth, kHeight), true, 0},
                                     {"PCX", PaintedPcx(kWidth, kHeight), false, 0xFF000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<long>(c.bytes.size() * 6 / 10));
        Bitmap bitmap;
        ASSERT_EQ(1, Decode(cut, &bitmap));
        ASSERT_EQ(kWidth, bitmap.width);
        ASSERT_EQ(kHeight, bitmap.height);
        ASSERT_EQ(32, bitmap.bpp);
        // In file order: whole rows as painted, at most one row cut inside, then rows of zero.
        int whole = 0, partial = 0, empty = 0;
        for (int n = 0; n < kHeight; ++n) {
            const int y = c.bottomUp ? kHeight - 1 - n : n;
            int painted = 0, zero = 0;
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t p = bitmap.Pixels32()[y * kWidth + x];
                if (p == (Painted(x, y) | c.opaque))
                    ++painted;
                else if (p == 0)
                    ++zero;
            }
            if (painted == kWidth) {
                EXPECT_EQ(0, partial + empty) << "row " << y << " after the cut";
                ++whole;
            } else if (zero == kWidth) {
                ++empty;
            } else {
                EXPECT_EQ(0, partial + empty) << "row " << y << " is a second cut row";
                ++partial;
            }
        }
        EXPECT_GE(whole, kHeight / 2);
        EXPECT_GE(empty, kHeight / 4);
    }
}

TEST_F(BitmapTest, JpegDecodesUprightWithTheGreyLevelAsAlpha) {
    // 16 x 16: top half white, bottom half black, saved through the kit.
    std::vector<uint32_t> topDown(256);
    for (int i = 0; i < 256; ++i) topDown[i] = i < 128 ? 0xFFFFFFFF : 0xFF000000;
    host::CxImage image;
    ASSERT_TRUE(
        image.CreateFromArray(reinterpret_cast<const uint8_t*>(topDown.data()), 16, 16, 32, 64, true));
    image.SetJpegQuality(100);
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(image.Encode(&jpeg, host::kCxFormatJpg));
    ASSERT_EQ(0, std::memcmp(jpeg.data() + 6, "JFIF", 4));

    Bitmap bitmap;
    bitmap.colorKey = 0;
    ASSERT_EQ(1, DecodeImage(jpeg.data(), static_cast<int>(jpeg.size()), &bitmap));
    ASSERT_EQ(16, bitmap.width);
    EXPECT_EQ(Bitmap::kDefaultColorKey, bitmap.colorKey);
    const uint32_t top = bitmap.Pixels32()[16 * 2 + 3];
    const uint32_t bottom = bitmap.Pixels32()[16 * 13 + 3];
    EXPECT_GE(top >> 24, 250u);
    EXPECT_LE(bottom >> 24, 5u);
    EXPECT_EQ(((top & 0xFF) + ((top >> 8) & 0xFF) + ((top >> 16) & 0xFF)) / 3, top >> 24);

    // Damaged data gives the failure result and an empty bitmap.
    for (size_t keep : {size_t{20}, jpeg.size() / 2}) {
        Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(keep));
        EXPECT_EQ(0, Decode(cut, &bitmap)) << keep;
        EXPECT_TRUE(bitmap.IsEmpty());
    }
}

TEST_F(BitmapTest, JpegBitmapIsTheKitsPictureUprightAtEverySize) {
    // Widths that leave every remainder of a vector of pixels, and a single pixel.
    for (const auto& [width, height] :
         {std::pair{1, 1}, std::pair{3, 2}, std::pair{7, 5}, std::pair{13, 9}, std::pair{33, 17}}) {
        std::vector<uint32_t> topDown(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < topDown.size(); ++i)
            topDown[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0F1D37u);
        host::CxImage image;
        ASSERT_TRUE(image.CreateFromArray(reinterpret_cast<const uint8_t*>(topDown.data()), width, height, 32,
                                          width * 4, true));
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(image.Encode(&jpeg, host::kCxFormatJpg));
        const host::CxImage kit(jpeg.data(), jpeg.size(), host::kCxFormatJpg);
        Bitmap bitmap;
        ASSERT_EQ(1, DecodeJpeg(jpeg.data(), static_cast<int>(jpeg.size()), &bitmap)) << width;
        ASSERT_EQ(width, bitmap.width);
        ASSERT_EQ(height, bitmap.height);
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < width; ++x) {
                const host::CxColor c = kit.GetPixelColor(x, height - 1 - r);
                const uint32_t grey = (uint32_t{c.red} + c.green + c.blue) / 3;
                ASSERT_EQ(grey << 24 | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue,
                          bitmap.Pixels32()[static_cast<size_t>(r) * width + x])
                    << width << " x " << height << " at " << x << ", " << r;
            }
    }
}

TEST_F(BitmapTest, ResampleAtEqualSizeCopiesOrConverts) {
    Bitmap source(2, 1, 32);
    source.Pixels32()[0] = 0x80112233;
    source.Pixels32()[1] = 0x01445566;
    Bitmap same(2, 1, 32);
    same.ResampleFrom(source);
    EXPECT_EQ(0x80112233u, same.Pixels32()[0]);
    EXPECT_EQ(0x01445566u, same.Pixels32()[1]);

    Bitmap indexed(2, 1, 8);
    indexed.palette[3] = 0xFF102030;
    indexed.pixels[0] = 3;
    indexed.pixels[1] = 0;
    Bitmap wide(2, 1, 32);
    wide.ResampleFrom(indexed);
    EXPECT_EQ(0x00102030u, wide.Pixels32()[0]);  // alpha 0 from a palette source
    EXPECT_EQ(0u, wide.Pixels32()[1]);

    Bitmap sixteen(1, 1, 16);
    sixteen.Pixels16()[0] = 0xFFFF;
    Bitmap fromSixteen(1, 1, 32);
    Graphics::Is555 = 0;
    fromSixteen.ResampleFrom(sixteen);
    EXPECT_EQ(0x00F8FCF8u, fromSixteen.Pixels32()[0]);
}

TEST_F(BitmapTest, ResampleAveragesWhenShrinkingAndLeavesGapsWhenEnlarging) {
    Bitmap source(4, 2, 32);
    const uint32_t values[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    for (int i = 0; i < 8; ++i) source.Pixels32()[i] = values[i] | (values[i] << 24);
    Bitmap half(2, 1, 32);
    half.ResampleFrom(source);
    EXPECT_EQ(35u, half.Pixels32()[0] & 0xFF);  // (10 + 20 + 50 + 60) / 4
    EXPECT_EQ(55u, half.Pixels32()[1] & 0xFF);
    EXPECT_EQ(55u, half.Pixels32()[1] >> 24);

    Bitmap one(1, 1, 32);
    one.Pixels32()[0] = 0xFF0000FF;
    Bitmap big(3, 1, 32);
    big.ResampleFrom(one);
    EXPECT_EQ(0xFF0000FFu, big.Pixels32()[0]);
    EXPECT_EQ(0u, big.Pixels32()[1]);
    EXPECT_EQ(0u, big.Pixels32()[2]);

    // Sizes whose ratios round up at the far edge stay inside the target.
    Bitmap odd(7, 3, 32);
    Bitmap odder(3, 7, 32);
    odd.Clear();
    odder.ResampleFrom(odd);
    odd.ResampleFrom(odder);
}

TEST_F(BitmapTest, ColorKeyFromAlphaThreshold) {
    Bitmap source(3, 1, 32);
    source.Pixels32()[0] = 0x80123456;
    source.Pixels32()[1] = 0x7F123456;
    source.Pixels32()[2] = 0x00ABCDEF;
    Bitmap target(3, 1, 32);
    target.colorKey = 0x00FF00FF;
    target.ColorKeyFromAlpha(source, 128);
    EXPECT_EQ(0xFF123456u, target.Pixels32()[0]);
    EXPECT_EQ(0xFFFF00FFu, target.Pixels32()[1]);
    EXPECT_EQ(0xFFFF00FFu, target.Pixels32()[2]);

    Bitmap sixteen(3, 1, 16);
    sixteen.colorKey = 0x00FF00FF;
    sixteen.ColorKeyFromAlpha(source, 128);
    EXPECT_EQ(0xF81Fu, sixteen.colorKey);
    EXPECT_EQ(0xF81F, sixteen.Pixels16()[1]);
    EXPECT_EQ(Graphics::RedTo16[0x12] | Graphics::GreenTo16[0x34] | Graphics::BlueTo16[0x56],
              sixteen.Pixels16()[0]);

    // A source of another size is not read past its end: nothing changes.
    Bitmap small(1, 1, 32);
    small.Pixels32()[0] = 0;
    target.ColorKeyFromAlpha(small, 128);
    EXPECT_EQ(0xFF123456u, target.Pixels32()[0]);
}

TEST_F(BitmapTest, AlphaFromMaskTakesGreyOrAlpha) {
    Bitmap image(2, 1, 32);
    image.Pixels32()[0] = 0x00102030;
    image.Pixels32()[1] = 0x00102030;
    Bitmap mask(2, 1, 8);
    mask.palette[1] = 0x00030609;  // (3 + 6 + 9) / 3 = 6
    mask.pixels[0] = 1;
    mask.pixels[1] = 0;
    image.AlphaFromMask(mask);
    EXPECT_EQ(0x06102030u, image.Pixels32()[0]);
    EXPECT_EQ(0x00102030u, image.Pixels32()[1]);
}

TEST_F(BitmapTest, CopyFromAndSetAlpha) {
    Bitmap source(2, 2, 8);
    source.palette[7] = 0x12345678;
    source.pixels[3] = 7;
    source.colorKey = 5;
    Bitmap copy;
    copy.CopyFrom(source);
    EXPECT_EQ(2, copy.width);
    EXPECT_EQ(5u, copy.colorKey);
    EXPECT_EQ(0x12345678u, copy.palette[7]);
    EXPECT_EQ(7, copy.pixels[3]);
    EXPECT_NE(source.pixels, copy.pixels);

    Bitmap image(1, 1, 32);
    image.Pixels32()[0] = 0x00ABCDEF;
    image.SetAlpha(255);
    EXPECT_EQ(0xFFABCDEFu, image.Pixels32()[0]);
    EXPECT_FALSE(image.Create(-1, 4, 32));
    EXPECT_TRUE(image.IsEmpty());
}

TEST_F(BitmapTest, LoadReportsAMissingFileUnlessToldNotTo) {
    testing_support::TempDir dir;
    testing_support::ScopedWorkingDirectory cwd(dir.path());
    LogCapture log;
    testing_support::WriteFile(dir / "Data" / "pic.tga", Tga24(0));
    Bitmap bitmap;
    EXPECT_EQ(1, bitmap.Load("data\\PIC.tga"));
    EXPECT_EQ(2, bitmap.width);

    EXPECT_EQ(0, bitmap.Load("Data\\missing.tga"));
    EXPECT_TRUE(log.Contains("Bitmap::Load( Data\\missing.tga ). File not found\n"));
    EXPECT_TRUE(bitmap.IsEmpty());
    EXPECT_EQ(0, bitmap.width);

    log.Clear();
    Bitmap::ReportMissing = 0;
    EXPECT_EQ(0, bitmap.Load("Data\\gone.tga"));
    EXPECT_EQ("", log.Text());
    EXPECT_EQ(0, bitmap.Load("Data\\gone.tga"));
    EXPECT_TRUE(log.Contains("Bitmap::Load( Data\\gone.tga ). File not found\n"));
}

TEST(Vector2Test, EqualsIsExactAndLengthIsEuclidean) {
    const Vector2 a(0.1f, 0.2f);
    const Vector2 copy = a;
    EXPECT_TRUE(a.Equals(copy));
    EXPECT_TRUE(Vector2(0.0f, -0.0f).Equals(Vector2(0.0f, 0.0f)));
    EXPECT_FALSE(Vector2(0.1f, 0.2f).Equals(Vector2(0.1f, 0.2000001f)));
    EXPECT_FLOAT_EQ(5.0f, Vector2(3.0f, 4.0f).Length());
}

}  // namespace
