#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/imaging/CxImage.h"
#include "tools/datakit/DataKit.h"
#include "tools/imagegen/GifWriter.h"
#include "tools/imagegen/SpriteSet.h"

namespace {

using ImageGen::Image;

constexpr std::uint32_t kKey = 0xFF00FF;

// Every frame as the game's GIF reader decodes it, rows top-down, pixels 0xRRGGBB.
std::vector<Image> Decode(const ImageGen::Bytes& file) {
    host::CxMemFile memory(file.data(), file.size());
    host::CxImageGIF gif;
    std::vector<host::CxImage*> frames;
    const bool decoded = gif.DecodeAllFrames(&memory, &frames);
    std::vector<Image> images;
    for (host::CxImage* frame : frames) {
        Image image(frame->GetWidth(), frame->GetHeight());
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                const host::CxColor c = frame->GetPixelColor(x, image.Height() - 1 - y);
                image.SetPixel(x, y, (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue);
            }
        }
        images.push_back(image);
        delete frame;
    }
    if (!decoded) {
        images.clear();
    }
    return images;
}

// A picture of `colours` different colours (key at the top-left) scattered by a fixed generator.
Image Scattered(int width, int height, int colours, std::uint32_t seed) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t n = (seed >> 16) % static_cast<std::uint32_t>(colours);
            image.SetPixel(x, y, 0x102030 + n * 0x010305);
        }
    }
    image.SetPixel(0, 0, kKey);
    return image;
}

TEST(GifWriter, FramesOfFewColoursComeBackExactlyThroughTheGameReader) {
    // 200 colours in noise need far more than 4096 codes, so the table is cleared on the way.
    const std::vector<Image> frames = {Scattered(256, 200, 200, 1), Scattered(256, 200, 3, 2),
                                       Scattered(256, 200, 1, 3)};
    const std::vector<Image> decoded = Decode(ImageGen::EncodeGif(frames, {}));
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(decoded[f].Width(), 256);
        ASSERT_EQ(decoded[f].Height(), 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 256; ++x) {
                ASSERT_EQ(decoded[f].Pixel(x, y), frames[f].Pixel(x, y)) << f << " " << x << "," << y;
            }
        }
    }
}

TEST(GifWriter, ManyColoursAreReducedCloseToTheirOwnAndNeverToTheKey) {
    Image gradient(96, 96);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Includes colours next to the key, which must stay visible.
            gradient.SetPixel(x, y,
                              (static_cast<std::uint32_t>(x * 255 / 95) << 16) |
                                  (static_cast<std::uint32_t>(y * 2 % 256) << 8) |
                                  static_cast<std::uint32_t>(255 - x * 2 % 256));
        }
    }
    gradient.SetPixel(0, 0, kKey);
    gradient.SetPixel(50, 50, 0xFE00FF);
    const std::vector<Image> decoded = Decode(ImageGen::EncodeGif({gradient}, {}));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].Pixel(0, 0), kKey);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            if (x == 0 && y == 0) {
                continue;
            }
            const std::uint32_t a = gradient.Pixel(x, y);
            const std::uint32_t b = decoded[0].Pixel(x, y);
            ASSERT_NE(b, kKey) << x << "," << y;
            if (x == 50 && y == 50) {
                continue;  // a lone colour among thousands takes a representative of its box
            }
            for (int shift : {0, 8, 16}) {
                const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                ASSERT_LE(d * d, 40 * 40) << x << "," << y;
            }
        }
    }
}

TEST(GifWriter, RefusesWhatTheGameCouldNotKey) {
    Image unkeyed = Scattered(8, 8, 4, 5);
    unkeyed.SetPixel(0, 0, 0x123456);
    EXPECT_TRUE(ImageGen::EncodeGif({unkeyed}, {}).empty());
    EXPECT_TRUE(ImageGen::EncodeGif({Scattered(8, 8, 4, 5), Scattered(8, 9, 4, 5)}, {}).empty());
    EXPECT_TRUE(ImageGen::EncodeGif({}, {}).empty());
    ImageGen::GifOptions ownKey;
    ownKey.keyRgb = 0x123456;
    EXPECT_FALSE(ImageGen::EncodeGif({unkeyed}, ownKey).empty());
}

TEST(GifWriter, FilesItCouldOnlyWriteWrongAreRefused) {
    // A 2 x 1 screen with a two-colour global table and one image over all of it.
    const auto file = [] {
        ImageGen::GifFile f;
        f.width = 2;
        f.height = 1;
        f.palette = {0x000000, 0xFFFFFF};
        ImageGen::GifImage image;
        image.width = 2;
        image.height = 1;
        image.indexes = {0, 1};
        f.images = {image};
        return f;
    };
    ASSERT_FALSE(ImageGen::WriteGif(file()).empty());
    struct Case {
        const char* name;
        void (*change)(ImageGen::GifFile&);
    };
    const Case cases[] = {
        {"no table at all", [](ImageGen::GifFile& f) { f.palette.clear(); }},
        {"an index beyond the table", [](ImageGen::GifFile& f) { f.images[0].indexes[1] = 2; }},
        {"an index beyond the local table",
         [](ImageGen::GifFile& f) {
             f.palette = {0, 0, 0, 0};
             f.images[0].palette = {0, 0};
             f.images[0].indexes[1] = 3;
         }},
        {"too few indexes", [](ImageGen::GifFile& f) { f.images[0].indexes.pop_back(); }},
        {"a table of 257 colours", [](ImageGen::GifFile& f) { f.palette.resize(257); }},
        {"an empty screen", [](ImageGen::GifFile& f) { f.width = 0; }},
        {"a screen too wide", [](ImageGen::GifFile& f) { f.width = 65536; }},
        {"an empty image", [](ImageGen::GifFile& f) { f.images[0].height = 0, f.images[0].indexes.clear(); }},
        {"a transparent index above 255", [](ImageGen::GifFile& f) { f.images[0].transparent = 256; }},
    };
    for (const Case& c : cases) {
        ImageGen::GifFile changed = file();
        c.change(changed);
        EXPECT_TRUE(ImageGen::WriteGif(changed).empty()) << c.name;
    }
}

TEST(SpriteSet, LibrariesAreWrittenInTheirCanonicalForm) {
    const ImageGen::SpriteSet set = ImageGen::BuildSpriteSet();
    for (const std::string& text : {ImageGen::AniGifsLibraryText(set), ImageGen::ItemLibraryText(set)}) {
        const DataKit::Result canonical = DataKit::ConvertIniSource(text);
        ASSERT_TRUE(canonical.ok) << canonical.error;
        EXPECT_EQ(std::string(canonical.bytes.begin(), canonical.bytes.end()), text);
    }
}

}  // namespace
