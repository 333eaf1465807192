#include "tools/imagegen/UiArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/imagegen/PieceArt.h"
#include "tools/imagegen/SpriteCanvas.h"

namespace ImageGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

double PolygonDistance(double x, double y, const std::vector<Point>& points) {
    double best = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        best = std::min(best, SegmentDistance(x, y, a.x, a.y, b.x, b.y, 0.0));
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

Image Finish(const SpriteCanvas& canvas) {
    Image image = canvas.ToImage();
    image.SetPixel(0, 0, kSpriteKey);
    return image;
}

}  // namespace

Image PaintCursor() {
    SpriteCanvas canvas(20, 28);
    const std::vector<Point> arrow = {{1.2, 1.2},   {1.2, 21.5}, {6.2, 16.8}, {9.6, 25.0},
                                      {13.0, 23.6}, {9.6, 15.6}, {16.4, 15.6}};
    canvas.Fill([&](double x, double y) { return PolygonDistance(x, y, arrow) - 0.9; }, {24, 28, 44});
    canvas.FillShaded([&](double x, double y) { return PolygonDistance(x, y, arrow) + 0.6; },
                      [](double, double y) {
                          return Mix({255, 255, 255}, {200, 220, 255}, y / 26.0);
                      });
    Image image = canvas.ToImage();
    image.SetPixel(0, 0, kSpriteKey);
    return image;
}

Image PaintRunner() {
    SpriteCanvas canvas(54, 40);
    // A glowing orb with two small wings, the same both ways, since it runs to and fro.
    for (int side = -1; side <= 1; side += 2) {
        const std::vector<Point> wing = {{27.0 + side * 8.0, 17.0},
                                         {27.0 + side * 25.0, 8.0},
                                         {27.0 + side * 21.0, 19.0},
                                         {27.0 + side * 24.0, 28.0},
                                         {27.0 + side * 8.0, 24.0}};
        canvas.Fill([&](double x, double y) { return PolygonDistance(x, y, wing) - 0.8; }, {60, 40, 120});
        canvas.FillShaded([&](double x, double y) { return PolygonDistance(x, y, wing) + 0.6; },
                          [](double x, double) {
                              return Mix({250, 240, 255}, {170, 140, 250}, std::fabs(x - 27.0) / 25.0);
                          });
    }
    canvas.Fill([](double x, double y) { return CircleDistance(x, y, 27, 20, 11); }, {120, 60, 20});
    canvas.FillShaded([](double x, double y) { return CircleDistance(x, y, 27, 20, 9.8); },
                      [](double x, double y) {
                          const double r = std::hypot(x - 24.5, y - 17.0) / 13.0;
                          return Mix({255, 250, 210}, {250, 150, 30}, std::clamp(r, 0.0, 1.0));
                      });
    canvas.Fill([](double x, double y) { return CircleDistance(x, y, 23.5, 16.5, 3.0); }, {255, 255, 255},
                0.8);
    return Finish(canvas);
}

Image PaintSwaySprite() {
    SpriteCanvas canvas(48, 20);
    for (int i = 0; i < 3; ++i) {
        const double cx = 10.0 + 14.0 * i;
        const int kind = i == 0 ? 4 : (i == 1 ? 6 : 5);
        const std::vector<Point> gem = {{cx, 2.0}, {cx + 7.5, 10.0}, {cx, 18.0}, {cx - 7.5, 10.0}};
        const Rgb base = FromHex(PieceColour(kind));
        canvas.Fill([&](double x, double y) { return PolygonDistance(x, y, gem) - 0.7; }, Darker(base, 0.55));
        canvas.FillShaded(
            [&](double x, double y) { return PolygonDistance(x, y, gem) + 0.7; },
            [&](double, double y) { return Mix(Lighter(base, 0.45), Darker(base, 0.15), y / 18.0); });
    }
    return Finish(canvas);
}

Image PaintLevelBadge() {
    SpriteCanvas canvas(120, 60);
    canvas.Fill([](double x, double y) { return BoxDistance(x, y, 60, 30, 58, 28, 16); }, {110, 10, 20});
    canvas.FillShaded([](double x, double y) { return BoxDistance(x, y, 60, 30, 55, 25, 14); },
                      [](double x, double y) {
                          const double r = std::hypot((x - 60.0) / 55.0, (y - 30.0) / 25.0);
                          return Mix({255, 120, 110}, {200, 20, 40}, std::clamp(r, 0.0, 1.0));
                      });
    return Finish(canvas);
}

Image PaintComboBadge() {
    SpriteCanvas canvas(176, 110);
    std::vector<Point> burst;
    for (int i = 0; i < 28; ++i) {
        const double a = kPi * i / 14.0;
        const double r = (i % 2 == 0) ? 1.0 : 0.8;
        burst.push_back({88.0 + 86.0 * r * std::cos(a), 55.0 + 53.0 * r * std::sin(a)});
    }
    canvas.Fill([&](double x, double y) { return PolygonDistance(x, y, burst); }, {150, 60, 10});
    canvas.FillShaded([&](double x, double y) { return PolygonDistance(x, y, burst) + 3.0; },
                      [](double x, double y) {
                          const double r = std::hypot((x - 88.0) / 86.0, (y - 55.0) / 53.0);
                          return Mix({255, 250, 190}, {255, 170, 30}, std::clamp(r, 0.0, 1.0));
                      });
    const double height = 30.0;
    const double left = 88.0 - WordWidth("COMBO!", height) / 2.0;
    const WordShape word("COMBO!", left, 40.0, height);
    canvas.Fill([&](double x, double y) { return word.Distance(x, y, 4.2); }, {120, 20, 30});
    canvas.Fill([&](double x, double y) { return word.Distance(x, y, 2.6); }, {235, 40, 50});
    return Finish(canvas);
}

Image PaintSubPagePanel() {
    SpriteCanvas canvas(380, 293);
    // The body, rounded on its left, runs under the strip so the two meet without a seam.
    canvas.Fill(
        [](double x, double y) { return std::max(x - 360.0, BoxDistance(x, y, 200, 146.5, 198, 144.5, 26)); },
        {14, 22, 60});
    canvas.FillShaded(
        [](double x, double y) { return std::max(x - 360.0, BoxDistance(x, y, 200, 146.5, 194, 140.5, 23)); },
        [](double, double y) {
            return Mix({44, 70, 150}, {18, 30, 84}, y / 293.0);
        });
    // A faint inner line.
    canvas.Fill(
        [](double x, double y) { return std::fabs(BoxDistance(x, y, 200, 146.5, 184, 130.5, 18)) - 0.8; },
        {140, 170, 255}, 0.45);
    // The edge strip, gold, its right corners rounded.
    canvas.Fill(
        [](double x, double y) { return std::max(350.0 - x, BoxDistance(x, y, 356, 146.5, 22, 144.5, 14)); },
        {120, 80, 10});
    canvas.FillShaded(
        [](double x, double y) { return std::max(352.0 - x, BoxDistance(x, y, 356, 146.5, 19, 141.5, 12)); },
        [](double x, double) {
            return Mix({255, 230, 130}, {200, 140, 30}, (x - 350.0) / 30.0);
        });
    for (int i = 0; i < 3; ++i) {
        const double cy = 96.0 + 50.0 * i;
        canvas.Fill([cy](double x, double y) { return std::fabs(x - 364.0) + std::fabs(y - cy) - 6.0; },
                    {150, 60, 20});
    }
    return Finish(canvas);
}

Image PaintMenuButton(bool hovered) {
    SpriteCanvas canvas(137, 54);
    const Rgb top = hovered ? Rgb{255, 220, 110} : Rgb{110, 150, 240};
    const Rgb bottom = hovered ? Rgb{220, 130, 20} : Rgb{40, 66, 160};
    canvas.Fill([](double x, double y) { return BoxDistance(x, y, 68.5, 27, 66, 25, 18); }, {16, 20, 50});
    canvas.FillShaded([](double x, double y) { return BoxDistance(x, y, 68.5, 27, 63, 22, 16); },
                      [&](double, double y) { return Mix(top, bottom, (y - 5.0) / 44.0); });
    canvas.Fill(
        [](double x, double y) { return (std::hypot((x - 68.5) / 56.0, (y - 15.0) / 8.0) - 1.0) * 8.0; },
        {255, 255, 255}, 0.22);
    const double height = 22.0;
    const double left = 68.5 - WordWidth("MENU", height) / 2.0;
    const Rgb ink = hovered ? Rgb{90, 30, 10} : Rgb{255, 255, 255};
    const WordShape shadow("MENU", left + 1.0, 17.0, height);
    const WordShape word("MENU", left, 16.0, height);
    canvas.Fill([&](double x, double y) { return shadow.Distance(x, y, 2.6); }, {10, 16, 40}, 0.6);
    canvas.Fill([&](double x, double y) { return word.Distance(x, y, 2.2); }, ink);
    return Finish(canvas);
}

Image PaintCellMarker(int colour) {
    if (colour >= 1 && colour <= 6) {
        Pose pose;
        pose.scale = 0.8;
        return PaintPiece(colour, 25, pose);
    }
    SpriteCanvas canvas(25, 25);
    canvas.Fill([](double x, double y) { return RingDistance(x, y, 12.5, 12.5, 7.5, 2.6); }, {40, 40, 60});
    canvas.Fill([](double x, double y) { return RingDistance(x, y, 12.5, 12.5, 7.5, 1.6); }, {250, 245, 220});
    return Finish(canvas);
}

Image PaintIconFrame() {
    SpriteCanvas canvas(74, 74);
    canvas.FillShaded([](double x, double y) { return BoxDistance(x, y, 37, 37, 35, 35, 8); },
                      [](double x, double y) {
                          return Mix({250, 220, 120}, {170, 110, 30}, (x + y) / 148.0);
                      });
    canvas.FillShaded([](double x, double y) { return BoxDistance(x, y, 37, 37, 29, 29, 5); },
                      [](double, double y) {
                          return Mix({40, 64, 140}, {16, 28, 76}, y / 74.0);
                      });
    return Finish(canvas);
}

}  // namespace ImageGen
