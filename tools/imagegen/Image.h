#pragma once

// A plain 24-bit picture for the data kit's painters and writers: rows top-down, each pixel
// 0x00RRGGBB. Painting works in floating point and rounds once per pixel, in one fixed order,
// so the same program gives the same bytes on every build.

#include <cstdint>
#include <vector>

namespace ImageGen {

struct Rgb {
    double r;
    double g;
    double b;
};

class Image {
  public:
    Image(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t Pixel(int x, int y) const { return m_pixels[Index(x, y)]; }
    void SetPixel(int x, int y, std::uint32_t rgb) { m_pixels[Index(x, y)] = rgb & 0xFFFFFF; }

    Rgb Get(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    // Mixes colour over the pixel with the weight alpha (0 keeps the pixel, 1 replaces it).
    void Blend(int x, int y, Rgb colour, double alpha);

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};

// A picture that keeps its coverage, for the formats that store it: rows top-down, each pixel
// 0xAARRGGBB with the colour not premultiplied.
struct ArgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

Rgb FromHex(std::uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);

}  // namespace ImageGen
