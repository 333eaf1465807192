#include "tools/imagegen/Image.h"

#include <algorithm>
#include <cmath>

namespace ImageGen {

namespace {

std::uint32_t Channel(double value) {
    const double clamped = std::clamp(value, 0.0, 255.0);
    return static_cast<std::uint32_t>(std::lround(clamped));
}

}  // namespace

Image::Image(int width, int height)
    : m_width(width),
      m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

Rgb Image::Get(int x, int y) const {
    return FromHex(Pixel(x, y));
}

void Image::Set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    SetPixel(x, y, (Channel(colour.r) << 16) | (Channel(colour.g) << 8) | Channel(colour.b));
}

void Image::Blend(int x, int y, Rgb colour, double alpha) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha <= 0.0) {
        return;
    }
    Set(x, y, Mix(Get(x, y), colour, std::min(alpha, 1.0)));
}

Rgb FromHex(std::uint32_t rgb) {
    return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
            static_cast<double>(rgb & 0xFF)};
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace ImageGen
