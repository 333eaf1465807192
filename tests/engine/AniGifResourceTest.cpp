#include "engine/library/AniGifResource.h"

#include <gtest/gtest.h>

#include "GifEdits.h"
#include "LibraryFixture.h"
#include "engine/library/Library.h"
#include "tools/imagegen/GifWriter.h"

using library_fixture::LibraryTree;
using library_fixture::PixelAt;

namespace {

// Palette: 0 black, 1 red, 2 green, 3 blue.
const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF,
                   kWhite = 0xFFFFFFFF;

ImageGen::GifImage Solid(int left, int top, int width, int height, uint8_t index) {
    ImageGen::GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.indexes.assign(static_cast<size_t>(width * height), index);
    return image;
}

class AniGifTest : public LibraryTree {
  protected:
    // Writes the GIF as "anim.gif" of a library that holds the object "anim".
    void Install(const std::vector<uint8_t>& gif) {
        Put("AniGifs", "anim.gif", std::string(gif.begin(), gif.end()));
        Put("AniGifs", "library.ini",
            "[data]\ndata1 = anim.gif,4,4\n[groups]\nname1 = g\n"
            "[objects]\nname1 = anim\ngroup1 = g\ndata1 = anim\n");
        AniGifLibrary.Init("", "AniGifs");
        ASSERT_TRUE(AniGifLibrary.LoadAniGif());
    }
    // Frame `frame` of "anim" with the count the library reports.
    static Bitmap* Frame(int frame, int32_t* count) {
        return static_cast<Bitmap*>(Libraries::AccessObjectData(
            false, "AniGifs", "anim", reinterpret_cast<void*>(static_cast<intptr_t>(frame)), count));
    }
    static std::vector<uint32_t> Pixels(const Bitmap& bitmap) {
        return std::vector<uint32_t>(bitmap.Pixels32(), bitmap.Pixels32() + bitmap.width * bitmap.height);
    }
};

TEST_F(AniGifTest, EveryFrameIsDecodedOnceAndCopiedOnRequest) {
    ImageGen::GifFile file;
    file.width = 2;
    file.height = 2;
    file.palette = kPalette;
    for (int i = 0; i < 12; ++i) {
        ImageGen::GifImage image = Solid(0, 0, 2, 2, static_cast<uint8_t>(i % 4));
        image.indexes[1] = static_cast<uint8_t>((i + 1) % 4);  // top-right pixel
        file.images.push_back(image);
    }
    Install(ImageGen::WriteGif(file));

    int32_t count = -1;
    Bitmap* frame = Frame(0, &count);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(frame->bpp, 32);
    EXPECT_EQ(Pixels(*frame), (std::vector<uint32_t>{kBlack, kRed, kBlack, kBlack}));

    // The file is held and the frames decoded: later requests need neither the file nor a decode.
    Remove("AniGifs", "anim.gif");
    EXPECT_EQ(Pixels(*Frame(3, &count)), (std::vector<uint32_t>{kBlue, kBlack, kBlue, kBlue}));
    EXPECT_EQ(Pixels(*Frame(5, nullptr)), (std::vector<uint32_t>{kRed, kGreen, kRed, kRed}));
    EXPECT_EQ(AniGifLibrary.GetObjectBitmap("anim"), frame);

    // A frame that does not exist: no image, the count still given.
    count = -1;
    EXPECT_EQ(Frame(12, &count), nullptr);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(Frame(-1, nullptr), nullptr);
    EXPECT_EQ(Pixels(*Frame(1, nullptr)), (std::vector<uint32_t>{kRed, kGreen, kRed, kRed}));

    // A release frees the file and the frames; the next request reads the file again.
    EXPECT_TRUE(Libraries::ReleaseObjectData("AniGifs", "anim"));
    EXPECT_EQ(Frame(0, &count), nullptr);
    EXPECT_EQ(count, 12);
    ImageGen::GifFile other;
    other.width = 1;
    other.height = 1;
    other.palette = kPalette;
    other.images = {Solid(0, 0, 1, 1, 2)};
    const std::vector<uint8_t> otherBytes = ImageGen::WriteGif(other);
    Put("AniGifs", "anim.gif", std::string(otherBytes.begin(), otherBytes.end()));
    Libraries::ReleaseObjectData("AniGifs", "anim");
    ASSERT_NE(Frame(0, &count), nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Pixels(*Frame(0, nullptr)), (std::vector<uint32_t>{kGreen}));
    EXPECT_EQ(LogCount(), 0u);
}

// A 4 x 2 screen: a blue first frame, then a 2 x 1 image at (1, 1) whose left pixel is the
// transparent index 3 and whose right pixel is red.
ImageGen::GifFile Layered(int disposal, bool global = true) {
    ImageGen::GifFile file;
    file.width = 4;
    file.height = 2;
    if (global) file.palette = kPalette;
    ImageGen::GifImage first = Solid(0, 0, 4, 2, 3);
    if (!global) first.palette = kPalette;
    file.images.push_back(first);
    ImageGen::GifImage second = Solid(1, 1, 2, 1, 1);
    second.indexes[0] = 3;
    second.control = true;
    second.disposal = disposal;
    second.transparent = 3;
    if (!global) second.palette = kPalette;
    file.images.push_back(second);
    return file;
}

TEST_F(AniGifTest, FramesAreComposedAsTheirDisposalAsks) {
    struct Case {
        int disposal;
        int width, height;
        std::vector<uint32_t> second;
    };
    const Case cases[] = {
        {1, 4, 2, {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kBlue}},
        {2, 4, 2, {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kBlue}},
        {0, 2, 1, {kBlue, kRed}},
        {3, 2, 1, {kBlue, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        Install(ImageGen::WriteGif(Layered(c.disposal)));
        int32_t count = 0;
        ASSERT_NE(Frame(0, &count), nullptr);
        ASSERT_EQ(count, 2);
        const Bitmap* second = Frame(1, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->width, c.width);
        EXPECT_EQ(second->height, c.height);
        EXPECT_EQ(Pixels(*second), c.second);
        AniGifLibrary.Clear();
    }
}

TEST_F(AniGifTest, TransparentPixelsBeyondTheTableAreWhite) {
    // A two-colour table, with the transparent index 5 beyond it: written with a table of eight
    // colours, so that the image data can hold the 5, then the table cut to two.
    ImageGen::GifFile file;
    file.width = 2;
    file.height = 1;
    file.palette = {0x000000, 0xFF0000, 0, 0, 0, 0, 0, 0};
    file.images.push_back(Solid(0, 0, 2, 1, 1));
    ImageGen::GifImage second = Solid(0, 0, 2, 1, 5);
    second.indexes[1] = 0;
    second.control = true;
    second.transparent = 5;
    file.images.push_back(second);
    const std::vector<uint8_t> bytes = testing_support::CutColourTable(ImageGen::WriteGif(file), -1, 2);
    ASSERT_FALSE(bytes.empty());
    Install(bytes);
    ASSERT_NE(Frame(1, nullptr), nullptr);
    EXPECT_EQ(Pixels(*Frame(1, nullptr)), (std::vector<uint32_t>{kWhite, kBlack}));
}

TEST_F(AniGifTest, NoCompositionWithoutAGlobalTableAndASmallFirstImage) {
    ImageGen::GifFile file = Layered(1, false);
    file.images[0] = Solid(0, 0, 3, 1, 3);
    file.images[0].palette = kPalette;
    // No table of its own, and none global.
    const std::vector<uint8_t> bytes = testing_support::CutColourTable(ImageGen::WriteGif(file), 1, 0);
    ASSERT_FALSE(bytes.empty());
    Install(bytes);
    int32_t count = 0;
    ASSERT_NE(Frame(0, &count), nullptr);
    EXPECT_EQ(count, 2);
    const Bitmap* second = Frame(1, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width, 2);
    EXPECT_EQ(second->height, 1);
}

TEST_F(AniGifTest, ImagesOutsideTheScreenAreSkipped) {
    ImageGen::GifFile file;
    file.width = 2;
    file.height = 2;
    file.palette = kPalette;
    file.images = {Solid(0, 0, 2, 2, 1), Solid(1, 1, 2, 2, 2), Solid(0, 0, 1, 1, 3)};
    Install(ImageGen::WriteGif(file));
    int32_t count = 0;
    ASSERT_NE(Frame(0, &count), nullptr);
    EXPECT_EQ(count, 2);
    // Frames of unequal sizes are each copied at their own size.
    const Bitmap* last = Frame(1, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->width, 1);
    EXPECT_EQ(PixelAt(*last, 0, 0), kBlue);
}

TEST_F(AniGifTest, InterlacedRowsComeOutInOrder) {
    ImageGen::GifFile file;
    file.width = 1;
    file.height = 9;
    file.palette = kPalette;
    ImageGen::GifImage image = Solid(0, 0, 1, 9, 0);
    for (int y = 0; y < 9; ++y) image.indexes[static_cast<size_t>(y)] = static_cast<uint8_t>(y % 4);
    image.interlaced = true;
    file.images = {image};
    Install(ImageGen::WriteGif(file));
    const Bitmap* frame = Frame(0, nullptr);
    ASSERT_NE(frame, nullptr);
    const uint32_t colours[4] = {kBlack, kRed, kGreen, kBlue};
    for (int y = 0; y < 9; ++y) EXPECT_EQ(PixelAt(*frame, 0, y), colours[y % 4]) << y;
}

TEST_F(AniGifTest, DamagedFilesGiveNoFrameAndAreReportedOnce) {
    const std::vector<uint8_t> valid = ImageGen::WriteGif(Layered(1));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int frames;
    };
    std::vector<uint8_t> truncated(valid.begin(), valid.end() - 8);
    std::vector<uint8_t> noImages(valid.begin(), valid.begin() + 13 + 12);
    noImages.push_back(0x3B);
    const Case cases[] = {
        {"not a gif", {'P', 'N', 'G', '8', 0, 0}, 0},
        {"header only", std::vector<uint8_t>(valid.begin(), valid.begin() + 13), 0},
        {"no images", noImages, 0},
        {"cut in the second frame", truncated, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.bytes);
        testing_support::LogCapture::Clear();
        for (int use = 0; use < 3; ++use) {
            int32_t count = -1;
            Bitmap* frame = Frame(0, &count);
            EXPECT_EQ(count, c.frames);
            EXPECT_EQ(frame != nullptr, c.frames > 0);
            EXPECT_EQ(Frame(1, nullptr), nullptr);
        }
        EXPECT_EQ(Logged("holds no frame"), c.frames == 0 ? 1 : 0);
        if (c.frames == 0) {
            EXPECT_EQ(AniGifLibrary.GetObjectBitmap("anim"), nullptr);
        }
        AniGifLibrary.Clear();
    }
}

TEST_F(AniGifTest, TheFrameCountNeedsNoDecodedFrame) {
    ImageGen::GifFile file;
    file.width = 2;
    file.height = 2;
    file.palette = kPalette;
    for (int i = 0; i < 5; ++i) file.images.push_back(Solid(0, 0, 2, 2, static_cast<uint8_t>(i % 4)));
    Install(ImageGen::WriteGif(file));
    auto* gif = dynamic_cast<AniGifResource*>(AniGifLibrary.FindData("anim")->resource.get());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(5, gif->CountFrames());
    EXPECT_FALSE(gif->IsLoaded()) << "counting decodes nothing";
    int32_t count = 0;
    Bitmap* third = Frame(2, &count);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(5, count);
    EXPECT_EQ(kGreen, PixelAt(*third, 1, 1));
    EXPECT_EQ(5, gif->CountFrames());

    Remove("AniGifs", "anim.gif");
    gif->Load(false);
    EXPECT_EQ(0, gif->CountFrames()) << "a missing file has no frames";
    EXPECT_EQ(LogCount(), 0u);

    // Records that promise five frames over codes that end at once in the third image: the count
    // is that of the frames that decode, and still none is kept for it.
    const std::vector<uint8_t> cracked = testing_support::EndCodeFirst(ImageGen::WriteGif(file), 2);
    ASSERT_FALSE(cracked.empty());
    Install(cracked);
    gif = dynamic_cast<AniGifResource*>(AniGifLibrary.FindData("anim")->resource.get());
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(2, gif->CountFrames());
    EXPECT_FALSE(gif->IsLoaded());
    ASSERT_NE(Frame(0, &count), nullptr);
    EXPECT_EQ(2, count);
    EXPECT_EQ(Frame(2, nullptr), nullptr);
}

TEST_F(AniGifTest, AMissingFileIsQuiet) {
    Install(ImageGen::WriteGif(Layered(1)));
    Remove("AniGifs", "anim.gif");
    int32_t count = -1;
    EXPECT_EQ(Frame(0, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(AniGifLibrary.GetObjectBitmap("anim"), nullptr);
    EXPECT_EQ(LogCount(), 0u);
}

}  // namespace
