// The game's icon at every size it is made in: clear corners, an opaque tile, and the four pieces
// in their places, each in its own colour.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/imagegen/Icon.h"

namespace {

std::uint32_t At(const ImageGen::ArgbImage& image, double fx, double fy) {
    const int x = static_cast<int>(fx * image.width);
    const int y = static_cast<int>(fy * image.height);
    return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                        static_cast<std::size_t>(x)];
}

int Channel(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

TEST(Icon, CornersAreClearAndThePiecesSitInTheirQuarters) {
    const struct Quarter {
        double x;
        double y;
        int strongest;  // the shift of the channel that leads in the piece's colour
        int weakest;
    } quarters[] = {{0.25, 0.32, 16, 0}, {0.75, 0.32, 16, 0}, {0.25, 0.68, 0, 16}, {0.75, 0.68, 8, 16}};
    for (const int size : ImageGen::kIconSizes) {
        SCOPED_TRACE(size);
        const ImageGen::ArgbImage icon = ImageGen::PaintIcon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.pixels.size(), static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        for (const std::uint32_t corner :
             {icon.pixels.front(), icon.pixels[static_cast<std::size_t>(size) - 1],
              icon.pixels[icon.pixels.size() - static_cast<std::size_t>(size)], icon.pixels.back()}) {
            EXPECT_EQ(corner >> 24, 0u);
        }
        EXPECT_EQ(At(icon, 0.5, 0.5) >> 24, 0xFFu) << "the tile between the pieces";
        for (const Quarter& q : quarters) {
            const std::uint32_t pixel = At(icon, q.x, q.y);
            EXPECT_EQ(pixel >> 24, 0xFFu) << q.x << "," << q.y;
            EXPECT_GT(Channel(pixel, q.strongest), Channel(pixel, q.weakest) + 40) << q.x << "," << q.y;
        }
    }
}

}  // namespace
