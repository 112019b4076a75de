#pragma once
// The drawing kit of the resource generator: shapes given by an inside test, painted with
// anti-aliased edges by counting 16 x 16 samples a pixel, onto a canvas of float RGBA that becomes
// a picture at the end. Every sample position is an exact binary fraction and every test plain
// arithmetic, so the same program draws the same pixels on every run.
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/OrlamoImage.h"

namespace art {

inline constexpr double c_pi = 3.14159265358979323846;

struct Point {
  double x;
  double y;
};

// A region of the plane: its inside test and a box that holds it.
struct Shape {
  std::function<bool(double, double)> inside;
  double left, top, right, bottom;
};

// Non-premultiplied, each channel 0..1.
struct Colour {
  double r, g, b, a;
};

constexpr Colour c_white{1, 1, 1, 1};
constexpr Colour c_black{0, 0, 0, 1};

Shape RoundRect(double left, double top, double right, double bottom, double radius);
Shape Circle(double cx, double cy, double radius);
// Points within `half` of the segment: a line with round ends.
Shape Capsule(Point a, Point b, double half);
// Even-odd rule.
Shape Polygon(std::vector<Point> points);
// Round-capped, round-joined stroke along the points.
Shape Polyline(const std::vector<Point>& points, double half);
// A ring of the circle from angle `from` to `to` (degrees, clockwise from 3 o'clock, y down).
Shape Arc(Point centre, double radius, double half, double from, double to);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// The shape mirrored across the vertical line x = axis.
Shape Mirrored(Shape shape, double axis);
// The shape scaled by the factor about the point.
Shape Scaled(Shape shape, Point about, double factor);
// The shape turned by the angle (degrees, clockwise, y down) about the point.
Shape Turned(Shape shape, Point about, double degrees);
// The shape moved by (dx, dy).
Shape Moved(Shape shape, double dx, double dy);
// A rounded rectangle's outline of that width, drawn inside its edge.
Shape Outline(double left, double top, double right, double bottom, double radius, double width);

// The height of a letter's ink above the baseline (the font's x-height or cap height).
double InkHeight(TTF_Font* font, char letter);

class Canvas {
 public:
  // Every pixel the colour (its alpha included); `samples` a side of each pixel's sample grid.
  Canvas(int width, int height, Colour background, int samples = 16);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The share of a pixel's samples inside the shape.
  double Coverage(const Shape& shape, int x, int y) const;
  // Paints the colour over the canvas where the shape covers it, scaled by opacity.
  void Paint(const Shape& shape, Colour colour, double opacity = 1.0);
  // Moves each pixel's alpha toward the value by the shape's coverage, keeping its colour.
  void SetAlpha(const Shape& shape, double alpha);
  // Takes the shape out: alpha shrinks by the coverage.
  void Erase(const Shape& shape);
  // Renders the text with the font (SDL2_ttf's own anti-aliasing) and paints it in the colour, its
  // ink centred across the point and its baseline where `centred_height` above it is centred on
  // the point, so legends of one height share a baseline.
  void Text(TTF_Font* font, const std::string& text, Colour colour, Point centre, double centred_height);
  // Pixels at half coverage or more become the inside: a two-colour cursor's hard edges. Paints
  // the shape in `fill` and the pixels around it (8-neighbours) in `edge`.
  void PaintHard(const Shape& shape, Colour fill, Colour edge);

  COrlamoImage ToImage() const;

 private:
  struct Pixel {
    double r, g, b, a;
  };
  void Over(Pixel& pixel, Colour colour, double coverage);
  // Calls f(pixel, coverage) for the pixels of the shape's box.
  template <typename F>
  void ForEachPixel(const Shape& shape, F f) {
    for (int y = std::max(0, int(std::floor(shape.top))); y < m_height && y <= shape.bottom; ++y)
      for (int x = std::max(0, int(std::floor(shape.left))); x < m_width && x <= shape.right; ++x)
        f(m_pixels[size_t(y) * m_width + x], Coverage(shape, x, y));
  }
  std::vector<Pixel> m_pixels;
  int m_width;
  int m_height;
  int m_samples;
};

}  // namespace art
