#pragma once

// Painting of sprites: a picture with coverage, built from shapes given as signed distances in
// pixels (negative inside), each shape's edge smoothed over one pixel and laid over what is
// there. The game keys sprites on one colour, so a sprite's pixels end either opaque or
// transparent: ToImage makes every pixel that is at least half covered opaque, in its colour
// without the background mixed in, and the others the key colour. Visible pixels never take the
// key colour or pure black (the renderer's item cache keys on black).

#include <cstdint>
#include <vector>

#include "tools/imagegen/Image.h"

namespace ImageGen {

inline constexpr std::uint32_t kSpriteKey = 0xFF00FF;

class SpriteCanvas {
  public:
    SpriteCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Lays colour over every pixel by the coverage of the shape whose signed distance the
    // function gives at the pixel's centre, times alpha.
    template <typename Distance>
    void Fill(Distance distance, Rgb colour, double alpha = 1.0) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const double d = distance(x + 0.5, y + 0.5);
                Over(x, y, colour, alpha * Coverage(d));
            }
        }
    }

    // The same with a colour that depends on the place (gradients).
    template <typename Distance, typename Shade>
    void FillShaded(Distance distance, Shade shade, double alpha = 1.0) {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const double d = distance(x + 0.5, y + 0.5);
                const double a = alpha * Coverage(d);
                if (a > 0.0) {
                    Over(x, y, shade(x + 0.5, y + 0.5), a);
                }
            }
        }
    }

    void Over(int x, int y, Rgb colour, double alpha);
    // Lays another canvas over this one with its top-left corner at (left, top).
    void Draw(const SpriteCanvas& source, int left, int top);
    Image ToImage() const;
    // The picture with its coverage kept, for pictures drawn without a key colour.
    ArgbImage ToArgb() const;

  private:
    static double Coverage(double distance);

    int m_width;
    int m_height;
    // Premultiplied colour and coverage per pixel.
    std::vector<double> m_r, m_g, m_b, m_a;
};

// Signed distances in pixels.
double CircleDistance(double x, double y, double cx, double cy, double radius);
double BoxDistance(double x, double y, double cx, double cy, double halfWidth, double halfHeight,
                   double radius);
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by, double halfWidth);
double RingDistance(double x, double y, double cx, double cy, double radius, double halfWidth);

struct Point {
    double x;
    double y;
};

// A line of strokes through the points, half the given width on each side.
double PolylineDistance(double x, double y, const std::vector<Point>& points, double halfWidth);

// Strokes of capital letters (those the sprites spell) in a cell 4 wide and 6 high.
std::vector<std::vector<Point>> LetterStrokes(char letter);

// A word written with LetterStrokes, letters `height` pixels high from (left, top); Distance
// gives the distance to its strokes drawn `halfWidth` thick on each side.
class WordShape {
  public:
    WordShape(const char* word, double left, double top, double height);
    double Distance(double x, double y, double halfWidth) const;

  private:
    std::vector<std::vector<Point>> m_strokes;
};

// Width in pixels of the word at that height.
double WordWidth(const char* word, double height);

Rgb Lighter(Rgb colour, double amount);  // towards white
Rgb Darker(Rgb colour, double amount);   // towards black

}  // namespace ImageGen
