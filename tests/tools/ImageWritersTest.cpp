#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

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
