#include "tools/imagegen/Icon.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/PieceArt.h"
#include "tools/imagegen/SpriteCanvas.h"

namespace ImageGen {

ArgbImage PaintIcon(int size) {
    SpriteCanvas canvas(size, size);
    const double centre = size / 2.0;
    const double half = size * 0.48;
    const double radius = size * 0.2;
    const Rgb rim = FromHex(0x0e1430);
    const Rgb top = FromHex(0x34427a);
    const Rgb bottom = FromHex(0x18204a);
    canvas.Fill([&](double x, double y) { return BoxDistance(x, y, centre, centre, half, half, radius); },
                rim);
    const double inner = half - std::max(1.0, size / 24.0);
    canvas.FillShaded(
        [&](double x, double y) { return BoxDistance(x, y, centre, centre, inner, inner, radius * 0.85); },
        [&](double, double y) { return Mix(top, bottom, std::clamp(y / size, 0.0, 1.0)); });

    // Red, yellow, blue and green, as the four games deal them out.
    const int kinds[2][2] = {{5, 6}, {4, 1}};
    const int piece = std::max(6, static_cast<int>(std::lround(size * 0.42)));
    const double step = size * 0.43;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const double x = centre + (column - 0.5) * step - piece / 2.0;
            const double y = centre + (row - 0.5) * step - piece / 2.0;
            canvas.Draw(PaintPieceCanvas(kinds[row][column], piece, Pose{}), static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(y)));
        }
    }
    return canvas.ToArgb();
}

}  // namespace ImageGen
