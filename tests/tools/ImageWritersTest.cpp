#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/Bitmap.h"
#include "tools/imagegen/Encode.h"
#include "tools/imagegen/ImageWriters.h"

namespace {

using ImageGen::Bytes;
using ImageGen::Format;
using ImageGen::Image;

// A small picture with runs longer than a packet, single pixels, an odd width and bytes with
// both top bits set (which a PCX writer must not leave as bare data bytes).
Image TestPicture(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            if (x < width / 2) {
                rgb = 0xC8D0FF;  // a long run
            } else {
                rgb = (static_cast<std::uint32_t>(x * 37 + y * 11) & 0xFF) << 16 |
                      (static_cast<std::uint32_t>(x * 5 + 200) & 0xFF) << 8 |
                      (static_cast<std::uint32_t>(y * 61) & 0xFF);
            }
            image.SetPixel(x, y, rgb);
        }
    }
    return image;
}

Bitmap Decode(const Bytes& bytes) {
    Bitmap bitmap;
    EXPECT_EQ(DecodeImage(bytes.data(), static_cast<int>(bytes.size()), &bitmap), 1);
    return bitmap;
}

std::uint32_t DecodedRgb(const Bitmap& bitmap, int x, int y) {
    const std::size_t index = static_cast<std::size_t>(y) * bitmap.width + x;
    if (bitmap.bpp == 8) {
        return bitmap.palette[bitmap.pixels[index]] & 0xFFFFFF;
    }
    return bitmap.Pixels32()[index] & 0xFFFFFF;
}

TEST(ImageWriters, LosslessFormatsDecodeToTheSamePixelsUpright) {
    const Image image = TestPicture(301, 7);
    for (Format format : {Format::Tga, Format::TgaRunLength, Format::Bmp, Format::Pcx24}) {
        SCOPED_TRACE(static_cast<int>(format));
        const Bitmap bitmap = Decode(ImageGen::EncodeImage(image, format));
        ASSERT_EQ(bitmap.width, image.Width());
        ASSERT_EQ(bitmap.height, image.Height());
        ASSERT_EQ(bitmap.bpp, 32);
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                ASSERT_EQ(DecodedRgb(bitmap, x, y), image.Pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ImageWriters, HeadersAreTheOnesTheDecodersExpect) {
    const Image image = TestPicture(5, 3);
    const Bytes tga = ImageGen::EncodeTga(image, false);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[16], 24);
    EXPECT_EQ(tga[17] & 0x20, 0);  // first stored row is the bottom one
    EXPECT_EQ(tga.size(), 18u + 5 * 3 * 3);

    const Bytes bmp = ImageGen::EncodeBmp(image);
    EXPECT_EQ(bmp[14], 40);
    EXPECT_EQ(bmp.size(), 54u + 3 * 16);  // rows of 15 bytes padded to 16

    const Bytes pcx = ImageGen::EncodePcx24(image);
    EXPECT_EQ(pcx[0], 0x0A);
    EXPECT_EQ(pcx[1], 5);
    EXPECT_EQ(pcx[65], 3);
    EXPECT_EQ(pcx[66] | pcx[67] << 8, 6);  // the width rounded up to even
}

TEST(ImageWriters, PalettePcxUsesItsPaletteColoursExactly) {
    // Colours on the palette's levels come back unchanged whatever the dither threshold.
    Image image(9, 4);
    const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0x33AA99, 0xCC2B66, 0x99D5FF};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            image.SetPixel(x, y, colours[(x + y) % 5]);
        }
    }
    const Bytes pcx = ImageGen::EncodePcx8(image);
    EXPECT_EQ(pcx[65], 1);
    EXPECT_EQ(pcx[pcx.size() - 769], 0x0C);
    const Bitmap bitmap = Decode(pcx);
    ASSERT_EQ(bitmap.bpp, 8);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            EXPECT_EQ(DecodedRgb(bitmap, x, y), image.Pixel(x, y)) << x << "," << y;
        }
    }
}

// A picture with coverage: clear, half-covered and opaque pixels in every colour channel.
ImageGen::ArgbImage TestArgbPicture(int width, int height) {
    ImageGen::ArgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t alpha = (x == 0 ? 0u : x == 1 ? 0x80u : 0xFFu) << 24;
            image.pixels.push_back(alpha | static_cast<std::uint32_t>(x * 40 + y) << 16 |
                                   static_cast<std::uint32_t>(y * 50) << 8 |
                                   static_cast<std::uint32_t>(x ^ y));
        }
    }
    return image;
}

TEST(ImageWriters, Tga32KeepsTheCoverageAndDecodesUpright) {
    const ImageGen::ArgbImage image = TestArgbPicture(5, 3);
    const Bytes tga = ImageGen::EncodeTga32(image);
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17], 8);  // eight alpha bits, first stored row at the bottom
    const Bitmap bitmap = Decode(tga);
    ASSERT_EQ(bitmap.bpp, 32);
    ASSERT_EQ(bitmap.width, 5);
    ASSERT_EQ(bitmap.height, 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        EXPECT_EQ(bitmap.Pixels32()[i], image.pixels[i]) << i;
    }
}

std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Read back chunk by chunk: every chunk's check sum holds, and the inflated rows hold the pixels
// as red, green, blue and alpha after a filter byte of 0.
TEST(ImageWriters, PngHoldsValidChunksAndThePixels) {
    const ImageGen::ArgbImage image = TestArgbPicture(7, 4);
    const Bytes png = ImageGen::EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    std::vector<std::string> types;
    Bytes header;
    Bytes packed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + static_cast<long>(at) + 4,
                               png.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        const Bytes data(png.begin() + static_cast<long>(at) + 8,
                         png.begin() + static_cast<long>(at + 8 + length));
        EXPECT_EQ(BigEndian32(png, at + 8 + length), crc32(0L, png.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") header = data;
        if (type == "IDAT") packed.insert(packed.end(), data.begin(), data.end());
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(BigEndian32(header, 0), 7u);
    EXPECT_EQ(BigEndian32(header, 4), 4u);
    EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{8, 6, 0, 0, 0}));

    uLongf rawSize = 4 * (1 + 7 * 4);
    Bytes raw(rawSize);
    ASSERT_EQ(uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(raw[static_cast<std::size_t>(y) * 29], 0) << "filter of row " << y;
        for (int x = 0; x < 7; ++x) {
            const std::uint8_t* p =
                &raw[static_cast<std::size_t>(y) * 29 + 1 + static_cast<std::size_t>(x) * 4];
            const std::uint32_t argb = static_cast<std::uint32_t>(p[3]) << 24 |
                                       static_cast<std::uint32_t>(p[0]) << 16 |
                                       static_cast<std::uint32_t>(p[1]) << 8 | p[2];
            EXPECT_EQ(argb, image.pixels[static_cast<std::size_t>(y) * 7 + static_cast<std::size_t>(x)])
                << x << "," << y;
        }
    }
}

TEST(ImageWriters, JpegCarriesTheJfifMarkAndDecodesClose) {
    const Image image = TestPicture(64, 16);
    const Bytes jpeg = ImageGen::EncodeImage(image, Format::Jpeg);
    ASSERT_GT(jpeg.size(), 10u);
    EXPECT_EQ(std::string(jpeg.begin() + 6, jpeg.begin() + 10), "JFIF");
    const Bitmap bitmap = Decode(jpeg);
    ASSERT_EQ(bitmap.width, 64);
    ASSERT_EQ(bitmap.height, 16);
    // Inside the flat run the picture is smooth, so the lossy coding stays near it.
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 24; ++x) {
            const std::uint32_t got = DecodedRgb(bitmap, x, y);
            for (int shift : {0, 8, 16}) {
                const int want = static_cast<int>((image.Pixel(x, y) >> shift) & 0xFF);
                EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), want, 8) << x << "," << y;
            }
        }
    }
}

}  // namespace
