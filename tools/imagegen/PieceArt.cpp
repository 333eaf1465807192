#include "tools/imagegen/PieceArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ImageGen {

namespace {

constexpr double kPi = 3.14159265358979323846;

const char* const kBonusNames[] = {"Clock", "Bomb", "Rainbow", "Switch", "Metla", "Fireball", "Coin"};

// Painting in the piece's own coordinates: u and v run from -1 to 1 across the cell, the pose
// applied; distances are given in those units and turned into pixels here.
class PiecePainter {
  public:
    PiecePainter(SpriteCanvas& canvas, const Pose& pose)
        : m_canvas(canvas),
          m_pose(pose),
          m_half(canvas.Width() / 2.0),
          m_cos(std::cos(-pose.rotation)),
          m_sin(std::sin(-pose.rotation)) {}

    template <typename Distance>
    void Fill(Distance distance, Rgb colour, double alpha = 1.0) {
        FillShaded(
            distance, [colour](double, double) { return colour; }, alpha);
    }

    template <typename Distance, typename Shade>
    void FillShaded(Distance distance, Shade shade, double alpha = 1.0) {
        const double pixelsPerUnit = m_half * m_pose.scale * std::min(1.0, m_pose.squashX);
        m_canvas.FillShaded(
            [&](double x, double y) {
                double u = 0.0;
                double v = 0.0;
                ToUnit(x, y, &u, &v);
                return distance(u, v) * pixelsPerUnit;
            },
            [&](double x, double y) {
                double u = 0.0;
                double v = 0.0;
                ToUnit(x, y, &u, &v);
                return Mix(shade(u, v), {255, 255, 255}, m_pose.lift);
            },
            alpha * m_pose.fade);
    }

  private:
    void ToUnit(double x, double y, double* u, double* v) const {
        const double dx = (x - m_half) / m_half;
        const double dy = (y - m_half) / m_half;
        *u = (dx * m_cos - dy * m_sin) / (m_pose.scale * m_pose.squashX);
        *v = (dx * m_sin + dy * m_cos) / m_pose.scale;
    }

    SpriteCanvas& m_canvas;
    Pose m_pose;
    double m_half;
    double m_cos;
    double m_sin;
};

double Diamond(double u, double v, double cx, double cy, double r) {
    return (std::fabs(u - cx) + std::fabs(v - cy) - r) / std::sqrt(2.0);
}

// Distance to a convex or concave polygon: the nearest edge, negative inside (even-odd rule).
double Polygon(double u, double v, const std::vector<Point>& points) {
    double best = 1e9;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        best = std::min(best, SegmentDistance(u, v, a.x, a.y, b.x, b.y, 0.0));
        if ((a.y > v) != (b.y > v) && u < (b.x - a.x) * (v - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

std::vector<Point> Star(double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<Point> star;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = turn + kPi * i / points - kPi / 2.0;
        star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return star;
}

void Sparks(PiecePainter& painter, double amount, Rgb colour) {
    if (amount <= 0.0) {
        return;
    }
    for (int i = 0; i < 6; ++i) {
        const double a = kPi * 2.0 * i / 6.0 + 0.4;
        const double r = 0.35 + 0.6 * amount;
        const std::vector<Point> star =
            Star(r * std::cos(a), r * std::sin(a), 0.2 * (1.2 - amount), 0.07, 4, 0.0);
        painter.Fill([&](double u, double v) { return Polygon(u, v, star); }, Lighter(colour, 0.6));
    }
}

void PaintBrick(PiecePainter& painter, int kind, const Pose& pose) {
    const Rgb base = FromHex(PieceColour(kind));
    const Rgb edge = Darker(base, 0.55);
    painter.Fill([](double u, double v) { return BoxDistance(u, v, 0, 0, 0.9, 0.9, 0.34); }, edge);
    painter.FillShaded([](double u, double v) { return BoxDistance(u, v, 0, 0, 0.8, 0.8, 0.27); },
                       [base](double, double v) {
                           const double t = std::clamp((v + 0.8) / 1.6, 0.0, 1.0);
                           return Mix(Lighter(base, 0.35), Darker(base, 0.22), t);
                       });
    // The emblem tells the colours apart without their hue.
    const Rgb mark = Lighter(base, 0.55);
    auto emblem = [kind](double u, double v) {
        const double y = v + 0.06;
        switch (kind) {
            case 1:
                return CircleDistance(u, y, 0, 0, 0.3);
            case 2:
                return Diamond(u, y, 0, 0, 0.4);
            case 3:
                return Polygon(u, y, {{0, -0.36}, {0.34, 0.26}, {-0.34, 0.26}});
            case 4:
                return BoxDistance(u, y, 0, 0, 0.26, 0.26, 0.05);
            case 5:
                return std::min(BoxDistance(u, y, 0, 0, 0.34, 0.11, 0.03),
                                BoxDistance(u, y, 0, 0, 0.11, 0.34, 0.03));
            default:
                return Polygon(u, y, Star(0, 0.02, 0.38, 0.16, 5, 0.0));
        }
    };
    painter.Fill([&](double u, double v) { return emblem(u, v) - 0.05; }, Darker(base, 0.35), 0.8);
    painter.Fill(emblem, mark, 0.95);
    // The shine of the upper left.
    painter.Fill(
        [](double u, double v) { return (std::hypot((u + 0.32) / 1.6, (v + 0.52) / 0.55) - 0.26) * 0.55; },
        {255, 255, 255}, 0.45);
    if (pose.glint > -1.6 && pose.glint < 1.6) {
        const double g = pose.glint;
        painter.Fill(
            [g](double u, double v) {
                return std::max(std::fabs((u + v) / std::sqrt(2.0) - g) - 0.09,
                                BoxDistance(u, v, 0, 0, 0.8, 0.8, 0.27));
            },
            {255, 255, 255}, 0.55);
    }
}

void PaintClock(PiecePainter& painter, const Pose& pose) {
    const Rgb rim = FromHex(0x3d6fb0);
    painter.Fill([](double u, double v) { return CircleDistance(u, v, -0.55, -0.72, 0.2); },
                 Darker(rim, 0.2));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0.55, -0.72, 0.2); }, Darker(rim, 0.2));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0.05, 0.86); }, Darker(rim, 0.45));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0.05, 0.78); }, rim);
    painter.FillShaded(
        [](double u, double v) { return CircleDistance(u, v, 0, 0.05, 0.64); },
        [](double, double v) { return Mix(FromHex(0xfffaf0), FromHex(0xe8dcc0), (v + 0.6) / 1.3); });
    for (int i = 0; i < 12; ++i) {
        const double a = kPi * 2.0 * i / 12.0;
        const double c = std::cos(a);
        const double s = std::sin(a);
        const double inner = (i % 3 == 0) ? 0.42 : 0.5;
        painter.Fill(
            [=](double u, double v) {
                return SegmentDistance(u, v, c * inner, 0.05 + s * inner, c * 0.56, 0.05 + s * 0.56, 0.035);
            },
            FromHex(0x40485a));
    }
    const double minute = pose.phase * 2.0 * kPi - kPi / 2.0 + 0.9;
    const double hour = pose.phase * 2.0 * kPi / 4.0 - kPi / 2.0 - 1.0;
    painter.Fill(
        [=](double u, double v) {
            return SegmentDistance(u, v, 0, 0.05, 0.32 * std::cos(hour), 0.05 + 0.32 * std::sin(hour), 0.06);
        },
        FromHex(0x283040));
    painter.Fill(
        [=](double u, double v) {
            return SegmentDistance(u, v, 0, 0.05, 0.5 * std::cos(minute), 0.05 + 0.5 * std::sin(minute),
                                   0.04);
        },
        FromHex(0xc03030));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0.05, 0.08); }, FromHex(0x283040));
}

void PaintBomb(PiecePainter& painter, const Pose& pose) {
    const Rgb body = FromHex(0x363a48);
    painter.Fill([](double u, double v) { return SegmentDistance(u, v, 0.3, -0.45, 0.5, -0.78, 0.05); },
                 FromHex(0xb08850));
    painter.Fill([](double u, double v) { return BoxDistance(u, v, 0.28, -0.42, 0.16, 0.12, 0.04); },
                 FromHex(0x6a7080));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, -0.06, 0.14, 0.72); },
                 Darker(body, 0.5));
    painter.FillShaded([](double u, double v) { return CircleDistance(u, v, -0.06, 0.14, 0.64); },
                       [body](double u, double v) {
                           return Mix(Lighter(body, 0.35), Darker(body, 0.3),
                                      std::clamp((u + v + 0.8) / 1.8, 0.0, 1.0));
                       });
    painter.Fill(
        [](double u, double v) { return (std::hypot((u + 0.3) / 1.2, (v + 0.18) / 0.7) - 0.22) * 0.7; },
        {255, 255, 255}, 0.4);
    // The spark at the end of the fuse flickers with the phase.
    const double size = 0.2 + 0.08 * std::sin(pose.phase * 2.0 * kPi * 2.0);
    const std::vector<Point> spark = Star(0.52, -0.8, size, size * 0.4, 6, pose.phase * kPi);
    painter.Fill([&](double u, double v) { return Polygon(u, v, spark); }, FromHex(0xffb020));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0.52, -0.8, 0.07); },
                 FromHex(0xfff4a0));
}

void PaintRainbow(PiecePainter& painter, const Pose& pose) {
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0, 0.9); }, FromHex(0x3a3050));
    const double turn = pose.phase * 2.0 * kPi;
    painter.FillShaded(
        [](double u, double v) { return CircleDistance(u, v, 0, 0, 0.8); },
        [turn](double u, double v) {
            double a = std::atan2(v, u) + turn;
            a = a - 2.0 * kPi * std::floor(a / (2.0 * kPi));
            const int sector = std::min(5, static_cast<int>(a / (2.0 * kPi) * 6.0));
            const double r = std::hypot(u, v);
            return Mix(FromHex(PieceColour(sector + 1)), {255, 255, 255}, std::max(0.0, 0.5 - r));
        });
    const std::vector<Point> star = Star(0, 0, 0.36, 0.15, 5, turn * 0.5);
    painter.Fill([&](double u, double v) { return Polygon(u, v, star) - 0.05; }, FromHex(0x8a6a20));
    painter.Fill([&](double u, double v) { return Polygon(u, v, star); }, FromHex(0xfff6c8));
}

void PaintSwitch(PiecePainter& painter, const Pose& pose) {
    const Rgb body = FromHex(0x2a8a9a);
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0, 0.9); }, Darker(body, 0.5));
    painter.FillShaded(
        [](double u, double v) { return CircleDistance(u, v, 0, 0, 0.8); },
        [body](double, double v) { return Mix(Lighter(body, 0.3), Darker(body, 0.2), (v + 0.8) / 1.6); });
    const double turn = pose.phase * kPi;
    for (int half = 0; half < 2; ++half) {
        const double start = turn + half * kPi + 0.35;
        const double end = start + kPi - 0.9;
        std::vector<Point> arc;
        for (int i = 0; i <= 10; ++i) {
            const double a = start + (end - start) * i / 10.0;
            arc.push_back({0.5 * std::cos(a), 0.5 * std::sin(a)});
        }
        painter.Fill([&](double u, double v) { return PolylineDistance(u, v, arc, 0.09); },
                     FromHex(0xf4fbff));
        const double tx = -std::sin(end);
        const double ty = std::cos(end);
        const double cx = 0.5 * std::cos(end);
        const double cy = 0.5 * std::sin(end);
        const std::vector<Point> head = {{cx + tx * 0.28, cy + ty * 0.28},
                                         {cx - std::cos(end) * 0.22, cy - std::sin(end) * 0.22},
                                         {cx + std::cos(end) * 0.22, cy + std::sin(end) * 0.22}};
        painter.Fill([&](double u, double v) { return Polygon(u, v, head); }, FromHex(0xf4fbff));
    }
}

void PaintMetla(PiecePainter& painter, const Pose& pose) {
    (void)pose;
    const Rgb straw = FromHex(0xe8c05a);
    painter.Fill([](double u, double v) { return SegmentDistance(u, v, 0.62, -0.82, -0.08, 0.12, 0.1); },
                 FromHex(0x5a3818));
    painter.Fill([](double u, double v) { return SegmentDistance(u, v, 0.62, -0.82, -0.08, 0.12, 0.06); },
                 FromHex(0xa0703a));
    const std::vector<Point> fan = {{-0.02, 0.02}, {-0.2, 0.3},  {-0.82, 0.88},
                                    {-0.5, 0.92},  {-0.1, 0.84}, {0.18, 0.22}};
    painter.Fill([&](double u, double v) { return Polygon(u, v, fan) - 0.05; }, Darker(straw, 0.5));
    painter.FillShaded([&](double u, double v) { return Polygon(u, v, fan); },
                       [straw](double u, double v) {
                           const double lines = 0.5 + 0.5 * std::sin((u - v) * 26.0);
                           return Mix(straw, Darker(straw, 0.25), lines * 0.6);
                       });
    painter.Fill([](double u, double v) { return SegmentDistance(u, v, -0.12, 0.06, 0.14, 0.24, 0.08); },
                 FromHex(0xc03a3a));
}

void PaintFireball(PiecePainter& painter, const Pose& pose) {
    const double p = pose.phase * 2.0 * kPi;
    auto flame = [p](double u, double v) {
        double d = CircleDistance(u, v, 0, 0.22, 0.58);
        for (int i = 0; i < 3; ++i) {
            const double x = -0.34 + 0.34 * i + 0.06 * std::sin(p + i * 2.1);
            const double y = -0.32 - 0.16 * (i == 1) + 0.1 * std::sin(p * 2.0 + i);
            d = std::min(d, CircleDistance(u, v, x, y, 0.24 + 0.04 * std::cos(p + i)));
        }
        return d;
    };
    painter.Fill([&](double u, double v) { return flame(u, v) - 0.08; }, FromHex(0x9a2010));
    painter.FillShaded(
        flame, [](double, double v) { return Mix(FromHex(0xffd040), FromHex(0xf04a18), (0.9 - v) / 1.8); });
    painter.Fill([p](double u, double v) { return CircleDistance(u, v, 0.02 * std::sin(p), 0.3, 0.3); },
                 FromHex(0xfff0a0));
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0.34, 0.13); }, FromHex(0xfffff0));
}

void PaintCoin(PiecePainter& painter, const Pose& pose) {
    (void)pose;
    const Rgb gold = FromHex(0xf2c232);
    painter.Fill([](double u, double v) { return CircleDistance(u, v, 0, 0, 0.86); }, FromHex(0x8a5a10));
    painter.FillShaded([](double u, double v) { return CircleDistance(u, v, 0, 0, 0.76); },
                       [gold](double u, double v) {
                           return Mix(Lighter(gold, 0.4), Darker(gold, 0.2),
                                      std::clamp((u + v + 1.0) / 2.0, 0.0, 1.0));
                       });
    painter.Fill([](double u, double v) { return RingDistance(u, v, 0, 0, 0.58, 0.04); }, FromHex(0xb07a18));
    const std::vector<Point> star = Star(0, 0.03, 0.4, 0.17, 5, 0.0);
    painter.Fill([&](double u, double v) { return Polygon(u, v, star); }, FromHex(0xb07a18));
    painter.Fill([&](double u, double v) { return Polygon(u, v, star) + 0.05; }, Lighter(gold, 0.5));
}

}  // namespace

std::uint32_t PieceColour(int kind) {
    static const std::uint32_t kColours[] = {0x38c048, 0xa056e0, 0xff8c1e, 0x3a86f0, 0xe8383c, 0xf4cc28};
    return kColours[std::clamp(kind, 1, 6) - 1];
}

std::string PieceName(int kind, bool largeField) {
    if (kind >= 7 && kind <= 13) {
        return kBonusNames[kind - 7];
    }
    return "Brick" + std::to_string(kind) + (largeField ? "h" : "");
}

Image PaintPiece(int kind, int size, const Pose& pose) {
    Image image = PaintPieceCanvas(kind, size, pose).ToImage();
    image.SetPixel(0, 0, kSpriteKey);
    return image;
}

SpriteCanvas PaintPieceCanvas(int kind, int size, const Pose& pose) {
    SpriteCanvas canvas(size, size);
    PiecePainter painter(canvas, pose);
    switch (kind) {
        case 7:
            PaintClock(painter, pose);
            break;
        case 8:
            PaintBomb(painter, pose);
            break;
        case 9:
            PaintRainbow(painter, pose);
            break;
        case 10:
            PaintSwitch(painter, pose);
            break;
        case 11:
            PaintMetla(painter, pose);
            break;
        case 12:
            PaintFireball(painter, pose);
            break;
        case 13:
            PaintCoin(painter, pose);
            break;
        default:
            PaintBrick(painter, kind, pose);
            break;
    }
    Sparks(painter, pose.sparkle, kind <= 6 ? FromHex(PieceColour(kind)) : FromHex(0xffe080));
    return canvas;
}

}  // namespace ImageGen
