#pragma once

// Brushes the page painters are made of: gradients, soft discs, rounded panels and a cell
// grid. Each works pixel by pixel over a clipped area, so a shape partly off the picture is
// simply cut.

#include <cstdint>
#include <vector>

#include "tools/imagegen/Image.h"

namespace ImageGen {

struct GradientStop {
    int y;
    std::uint32_t rgb;
};

// Fills every row with the colour interpolated between the two stops around it.
void FillVerticalGradient(Image& image, const std::vector<GradientStop>& stops);

// A disc whose weight falls smoothly from alpha at its centre to 0 at its radius.
void SoftDisc(Image& image, double cx, double cy, double radius, Rgb colour, double alpha);

// A rectangle with rounded corners and a one-and-a-half pixel border, edges smoothed.
void RoundedPanel(Image& image, double left, double top, double right, double bottom, double radius, Rgb fill,
                  double fillAlpha, Rgb border, double borderAlpha);

// A soft horizontal band that follows a sine wave: centre y + amplitude * sin(x / period).
void WaveBand(Image& image, double y, double amplitude, double period, double phase, double thickness,
              Rgb colour, double alpha);

// Cells of size cellSize from (left, top), columns x rows, in two alternating tones, with a
// thin line between cells.
void CellGrid(Image& image, double left, double top, double cellSize, int columns, int rows, Rgb light,
              Rgb dark, Rgb line, double lineAlpha);

// A small linear congruential generator: the same sequence on every platform.
class Random {
  public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    // A number in [0, 1).
    double Next();

  private:
    std::uint32_t m_state;
};

}  // namespace ImageGen
