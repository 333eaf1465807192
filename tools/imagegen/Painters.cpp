#include "tools/imagegen/Painters.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

double Smooth(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Signed distance from (x, y) to the outline of a rounded rectangle: negative inside.
double RoundedDistance(double x, double y, double left, double top, double right, double bottom,
                       double radius) {
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double hx = (right - left) / 2.0 - radius;
    const double hy = (bottom - top) / 2.0 - radius;
    const double qx = std::fabs(x - cx) - hx;
    const double qy = std::fabs(y - cy) - hy;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return outside + inside - radius;
}

int Floor(double v) {
    return static_cast<int>(std::floor(v));
}

int Ceil(double v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace

void FillVerticalGradient(Image& image, const std::vector<GradientStop>& stops) {
    for (int y = 0; y < image.Height(); ++y) {
        Rgb colour = FromHex(stops.front().rgb);
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
            if (y >= stops[i].y && y <= stops[i + 1].y) {
                const double span = static_cast<double>(stops[i + 1].y - stops[i].y);
                const double t = span > 0 ? Smooth(0.0, 1.0, (y - stops[i].y) / span) : 0.0;
                colour = Mix(FromHex(stops[i].rgb), FromHex(stops[i + 1].rgb), t);
                break;
            }
            if (y > stops[i + 1].y) {
                colour = FromHex(stops[i + 1].rgb);
            }
        }
        for (int x = 0; x < image.Width(); ++x) {
            image.Set(x, y, colour);
        }
    }
}

void SoftDisc(Image& image, double cx, double cy, double radius, Rgb colour, double alpha) {
    for (int y = std::max(0, Floor(cy - radius)); y < std::min(image.Height(), Ceil(cy + radius)); ++y) {
        for (int x = std::max(0, Floor(cx - radius)); x < std::min(image.Width(), Ceil(cx + radius)); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            if (d < 1.0) {
                image.Blend(x, y, colour, alpha * (1.0 - Smooth(0.55, 1.0, d)));
            }
        }
    }
}

void RoundedPanel(Image& image, double left, double top, double right, double bottom, double radius, Rgb fill,
                  double fillAlpha, Rgb border, double borderAlpha) {
    for (int y = std::max(0, Floor(top) - 1); y < std::min(image.Height(), Ceil(bottom) + 1); ++y) {
        for (int x = std::max(0, Floor(left) - 1); x < std::min(image.Width(), Ceil(right) + 1); ++x) {
            const double d = RoundedDistance(x + 0.5, y + 0.5, left, top, right, bottom, radius);
            const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
            if (coverage <= 0.0) {
                continue;
            }
            image.Blend(x, y, fill, fillAlpha * coverage);
            const double ring = std::clamp(1.5 - std::fabs(d + 1.0), 0.0, 1.0);
            image.Blend(x, y, border, borderAlpha * ring);
        }
    }
}

void WaveBand(Image& image, double y, double amplitude, double period, double phase, double thickness,
              Rgb colour, double alpha) {
    for (int x = 0; x < image.Width(); ++x) {
        const double centre = y + amplitude * std::sin(x / period + phase);
        for (int py = std::max(0, Floor(centre - thickness));
             py < std::min(image.Height(), Ceil(centre + thickness)); ++py) {
            const double d = std::fabs(py + 0.5 - centre) / thickness;
            image.Blend(x, py, colour, alpha * (1.0 - Smooth(0.0, 1.0, d)));
        }
    }
}

void CellGrid(Image& image, double left, double top, double cellSize, int columns, int rows, Rgb light,
              Rgb dark, Rgb line, double lineAlpha) {
    const double right = left + cellSize * columns;
    const double bottom = top + cellSize * rows;
    for (int y = std::max(0, Floor(top)); y < std::min(image.Height(), Ceil(bottom)); ++y) {
        for (int x = std::max(0, Floor(left)); x < std::min(image.Width(), Ceil(right)); ++x) {
            const double fx = (x + 0.5 - left) / cellSize;
            const double fy = (y + 0.5 - top) / cellSize;
            const int column = std::clamp(Floor(fx), 0, columns - 1);
            const int row = std::clamp(Floor(fy), 0, rows - 1);
            image.Set(x, y, ((column + row) % 2 == 0) ? light : dark);
            const double ex = std::min(fx - std::floor(fx), std::ceil(fx) - fx) * cellSize;
            const double ey = std::min(fy - std::floor(fy), std::ceil(fy) - fy) * cellSize;
            const double edge = std::min(ex, ey);
            if (edge < 1.0) {
                image.Blend(x, y, line, lineAlpha * (1.0 - edge));
            }
        }
    }
}

double Random::Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<double>(m_state >> 8) / 16777216.0;
}

}  // namespace ImageGen
