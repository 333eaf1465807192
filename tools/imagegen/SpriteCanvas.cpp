#include "tools/imagegen/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

std::uint32_t Channel(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

SpriteCanvas::SpriteCanvas(int width, int height) : m_width(width), m_height(height) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_r.assign(count, 0.0);
    m_g.assign(count, 0.0);
    m_b.assign(count, 0.0);
    m_a.assign(count, 0.0);
}

double SpriteCanvas::Coverage(double distance) {
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

void SpriteCanvas::Over(int x, int y, Rgb colour, double alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha <= 0.0) {
        return;
    }
    alpha = std::min(alpha, 1.0);
    const std::size_t i =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    const double keep = 1.0 - alpha;
    m_r[i] = colour.r * alpha + m_r[i] * keep;
    m_g[i] = colour.g * alpha + m_g[i] * keep;
    m_b[i] = colour.b * alpha + m_b[i] * keep;
    m_a[i] = alpha + m_a[i] * keep;
}

void SpriteCanvas::Draw(const SpriteCanvas& source, int left, int top) {
    for (int y = 0; y < source.m_height; ++y) {
        for (int x = 0; x < source.m_width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(source.m_width) +
                                  static_cast<std::size_t>(x);
            const double a = source.m_a[i];
            if (a > 0.0) {
                Over(left + x, top + y, {source.m_r[i] / a, source.m_g[i] / a, source.m_b[i] / a}, a);
            }
        }
    }
}

ArgbImage SpriteCanvas::ToArgb() const {
    ArgbImage image;
    image.width = m_width;
    image.height = m_height;
    image.pixels.resize(m_r.size());
    for (std::size_t i = 0; i < m_r.size(); ++i) {
        const double a = m_a[i];
        const std::uint32_t alpha = Channel(a * 255.0);
        image.pixels[i] = alpha == 0 ? 0
                                     : (alpha << 24) | (Channel(m_r[i] / a) << 16) |
                                           (Channel(m_g[i] / a) << 8) | Channel(m_b[i] / a);
    }
    return image;
}

Image SpriteCanvas::ToImage() const {
    Image image(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
            if (m_a[i] < 0.5) {
                image.SetPixel(x, y, kSpriteKey);
                continue;
            }
            std::uint32_t rgb =
                (Channel(m_r[i] / m_a[i]) << 16) | (Channel(m_g[i] / m_a[i]) << 8) | Channel(m_b[i] / m_a[i]);
            if (rgb == 0) {
                rgb = 0x010101;
            }
            if (rgb == kSpriteKey) {
                rgb ^= 0x000100;
            }
            image.SetPixel(x, y, rgb);
        }
    }
    return image;
}

double CircleDistance(double x, double y, double cx, double cy, double radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

double BoxDistance(double x, double y, double cx, double cy, double halfWidth, double halfHeight,
                   double radius) {
    const double qx = std::fabs(x - cx) - (halfWidth - radius);
    const double qy = std::fabs(y - cy) - (halfHeight - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
    const double px = x - ax;
    const double py = y - ay;
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

double RingDistance(double x, double y, double cx, double cy, double radius, double halfWidth) {
    return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
}

double PolylineDistance(double x, double y, const std::vector<Point>& points, double halfWidth) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        best = std::min(best, SegmentDistance(x, y, points[i].x, points[i].y, points[i + 1].x,
                                              points[i + 1].y, halfWidth));
    }
    return best;
}

namespace {

std::vector<Point> Arc(double cx, double cy, double rx, double ry, double fromDegrees, double toDegrees,
                       int steps) {
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = (fromDegrees + (toDegrees - fromDegrees) * i / steps) * kPi / 180.0;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

}  // namespace

std::vector<std::vector<Point>> LetterStrokes(char letter) {
    switch (letter) {
        case 'B':
            return {{{0, 0}, {0, 6}, {2.9, 6}, {3.9, 5.2}, {3.9, 3.8}, {2.9, 3}, {0, 3}},
                    {{0, 0}, {2.7, 0}, {3.6, 0.7}, {3.6, 2.3}, {2.7, 3}}};
        case 'C':
            return {Arc(2.1, 3, 2.0, 3.0, 40, 320, 18)};
        case 'E':
            return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
        case 'M':
            return {{{0, 6}, {0, 0}, {2, 3.4}, {4, 0}, {4, 6}}};
        case 'N':
            return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
        case 'O':
            return {Arc(2, 3, 2.0, 3.0, 0, 360, 24)};
        case 'U':
            return {{{0, 0}, {0, 4.2}, {0.6, 5.5}, {2, 6}, {3.4, 5.5}, {4, 4.2}, {4, 0}}};
        case '!':
            return {{{0.5, 0}, {0.5, 4}}, {{0.5, 5.7}, {0.5, 5.8}}};
        default:
            return {};
    }
}

double WordWidth(const char* word, double height) {
    const double unit = height / 6.0;
    double width = 0.0;
    for (const char* c = word; *c != '\0'; ++c) {
        width += (*c == '!' ? 1.0 : 4.0) * unit + (c[1] != '\0' ? 1.6 * unit : 0.0);
    }
    return width;
}

WordShape::WordShape(const char* word, double left, double top, double height) {
    const double unit = height / 6.0;
    double penX = left;
    for (const char* c = word; *c != '\0'; ++c) {
        for (const std::vector<Point>& stroke : LetterStrokes(*c)) {
            std::vector<Point> placed;
            for (const Point& p : stroke) {
                placed.push_back({penX + p.x * unit, top + p.y * unit});
            }
            m_strokes.push_back(placed);
        }
        penX += (*c == '!' ? 1.0 : 4.0) * unit + 1.6 * unit;
    }
}

double WordShape::Distance(double x, double y, double halfWidth) const {
    double best = 1e9;
    for (const std::vector<Point>& stroke : m_strokes) {
        best = std::min(best, PolylineDistance(x, y, stroke, halfWidth));
    }
    return best;
}

Rgb Lighter(Rgb colour, double amount) {
    return Mix(colour, {255, 255, 255}, amount);
}

Rgb Darker(Rgb colour, double amount) {
    return Mix(colour, {0, 0, 0}, amount);
}

}  // namespace ImageGen
