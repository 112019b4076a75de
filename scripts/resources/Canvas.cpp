/*
 * Builds shapes as inside tests with bounding boxes and rasterises them onto a grid of float
 * pixels. Each combining or transforming function wraps copies of its operands' tests in a new
 * one, so a finished shape depends on none of the shapes it was made from. The box decides which
 * pixels are visited at all, so it must never be smaller than the region, though it may be larger.
 * Coverage turns a shape into a share per pixel, the painting methods blend or replace by that
 * share, and ToImage rounds to bytes once, at the end.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {


// Squared distance, so callers compare with a squared radius and need no root. For the segment
// (0,0) to (10,0) and the point (13,4), t = 1.3 is clamped to 1, the nearest point is (10,0) and
// the result 9 + 16 = 25.
double DistanceToSegment2(double x, double y, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // A segment of no length takes t = 0 and measures from its one point; the single-point capsules
  // in Polyline and Arc rely on this to be discs.
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + t * dx - x, py = a.y + t * dy - y;
  return px * px + py * py;
}

}  // namespace

Shape RoundRect(double left, double top, double right, double bottom, double radius) {
  return {[=](double x, double y) {
            if (x < left || x > right || y < top || y > bottom) return false;
            // The nearest point of the rectangle inset by the radius: away from the corners it
            // leaves at most one axis to measure, in a corner it is the arc's centre. The radius
            // may be at most half the shorter side, because std::clamp needs its low bound not
            // above its high one.
            const double cx = std::clamp(x, left + radius, right - radius);
            const double cy = std::clamp(y, top + radius, bottom - radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
          },
          left, top, right, bottom};
}

Shape Circle(double cx, double cy, double radius) {
  return {[=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; },
          cx - radius, cy - radius, cx + radius, cy + radius};
}

Shape Capsule(Point a, Point b, double half) {
  return {[=](double x, double y) { return DistanceToSegment2(x, y, a, b) <= half * half; },
          std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
          std::max(a.y, b.y) + half};
}

Shape Polygon(std::vector<Point> points) {
  // The box starts inside out so that the first point sets all four sides; without points it stays
  // so and no pixel is visited.
  Shape shape{nullptr, 1e9, 1e9, -1e9, -1e9};
  for (const Point& p : points) {
    shape.left = std::min(shape.left, p.x);
    shape.top = std::min(shape.top, p.y);
    shape.right = std::max(shape.right, p.x);
    shape.bottom = std::max(shape.bottom, p.y);
  }
  shape.inside = [points = std::move(points)](double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point& a = points[i];
      const Point& b = points[j];
      // Counts the edges crossed by a ray to the right. The first test is true only when the ends
      // lie on different sides of y, which rules out a division by zero for horizontal edges and
      // counts a vertex shared by two edges correctly.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
  return shape;
}

Shape Polyline(const std::vector<Point>& points, double half) {
  // Needs at least one point, and a single one gives a dot. Neighbouring capsules share an end
  // disc, which rounds the joints.
  Shape shape = Capsule(points.front(), points.front(), half);
  for (size_t i = 1; i < points.size(); ++i) shape = Union(shape, Capsule(points[i - 1], points[i], half));
  return shape;
}

Shape Arc(Point centre, double radius, double half, double from, double to) {
  const auto at = [&](double degrees) {
    return Point{centre.x + radius * std::cos(degrees * c_pi / 180), centre.y + radius * std::sin(degrees * c_pi / 180)};
  };
  Shape ring{[=](double x, double y) {
               const double d = std::sqrt((x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y));
               if (std::fabs(d - radius) > half) return false;
               // atan2 gives -180 to 180 and the loop only raises it, so `from` must be at least
               // -180 and `to` not below `from`. An arc from the top over the right to the bottom
               // is 270 to 450: straight right, 0 becomes 360 and lies inside.
               double angle = std::atan2(y - centre.y, x - centre.x) * 180 / c_pi;
               while (angle < from) angle += 360;
               return angle <= to;
             },
             centre.x - radius - half, centre.y - radius - half, centre.x + radius + half, centre.y + radius + half};
  return Union(ring, Union(Capsule(at(from), at(from), half), Capsule(at(to), at(to), half)));
}

Shape Union(Shape a, Shape b) {
  return {[a = a.inside, b = b.inside](double x, double y) { return a(x, y) || b(x, y); },
          std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

Shape Minus(Shape a, Shape b) {
  // Keeps the box of a, since taking b away cannot enlarge it.
  return {[a = a.inside, b = b.inside](double x, double y) { return a(x, y) && !b(x, y); }, a.left, a.top, a.right,
          a.bottom};
}

Shape Intersect(Shape a, Shape b) {
  return {[a = a.inside, b = b.inside](double x, double y) { return a(x, y) && b(x, y); },
          std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Shape Mirrored(Shape shape, double axis) {
  // The sides swap: about axis 50 a box from 10 to 30 becomes 70 to 90.
  return {[inside = shape.inside, axis](double x, double y) { return inside(2 * axis - x, y); },
          2 * axis - shape.right, shape.top, 2 * axis - shape.left, shape.bottom};
}

Shape Scaled(Shape shape, Point about, double factor) {
  // The test maps the asked point back into the original shape, hence the division, while the box
  // is multiplied. The factor must be positive: zero divides by zero or worse, and a negative one
  // would swap the sides of the box.
  return {[inside = shape.inside, about, factor](double x, double y) {
            return inside(about.x + (x - about.x) / factor, about.y + (y - about.y) / factor);
          },
          about.x + (shape.left - about.x) * factor, about.y + (shape.top - about.y) * factor,
          about.x + (shape.right - about.x) * factor, about.y + (shape.bottom - about.y) * factor};
}

Shape Turned(Shape shape, Point about, double degrees) {
  const double c = std::cos(degrees * c_pi / 180), s = std::sin(degrees * c_pi / 180);
  // The box of the turned box's corners.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  for (double x : {shape.left, shape.right}) {
    for (double y : {shape.top, shape.bottom}) {
      // Corners turn forwards here, while the test below turns the asked point backwards, with the
      // signs of s reversed. At 90 degrees (1,0) goes to (0,1), which is clockwise with y down.
      const double tx = about.x + (x - about.x) * c - (y - about.y) * s;
      const double ty = about.y + (x - about.x) * s + (y - about.y) * c;
      left = std::min(left, tx), top = std::min(top, ty), right = std::max(right, tx), bottom = std::max(bottom, ty);
    }
  }
  return {[inside = shape.inside, about, c, s](double x, double y) {
            const double dx = x - about.x, dy = y - about.y;
            return inside(about.x + dx * c + dy * s, about.y - dx * s + dy * c);
          },
          left, top, right, bottom};
}

Shape Moved(Shape shape, double dx, double dy) {
  return {[inside = shape.inside, dx, dy](double x, double y) { return inside(x - dx, y - dy); },
          shape.left + dx, shape.top + dy, shape.right + dx, shape.bottom + dy};
}

Shape Outline(double left, double top, double right, double bottom, double radius, double width) {
  // Lowering the inner radius by the width keeps both corner arcs on one centre. When the width
  // exceeds half a side, the inner rectangle's test is always false and the shape is solid.
  return Minus(RoundRect(left, top, right, bottom, radius),
               RoundRect(left + width, top + width, right - width, bottom - width, std::max(radius - width, 0.0)));
}

Canvas::Canvas(int width, int height, Colour background, int samples)
    : m_pixels(size_t(width) * size_t(height), Pixel{background.r, background.g, background.b, background.a}),
      m_width(width),
      m_height(height),
      m_samples(samples) {}

double Canvas::Coverage(const Shape& shape, int x, int y) const {
  // Skips the sampling for pixels wholly outside the box, which matters most in PaintHard, as it
  // asks for the whole canvas.
  if (x + 1 < shape.left || x > shape.right || y + 1 < shape.top || y > shape.bottom) return 0;
  int count = 0;
  for (int j = 0; j < m_samples; ++j) {
    for (int i = 0; i < m_samples; ++i) {
      // Samples sit at the centres of the sub-cells: with 16 a side the first is at 1/32, and 128
      // hits of 256 give 0.5.
      count += shape.inside(x + (i + 0.5) / m_samples, y + (j + 0.5) / m_samples);
    }
  }
  return count / double(m_samples * m_samples);
}

void Canvas::Over(Pixel& pixel, Colour colour, double coverage) {
  const double a = colour.a * coverage;
  // Returning here also avoids 0 / 0 below when the pixel is fully transparent too.
  if (a <= 0) return;
  const double out = a + pixel.a * (1 - a);
  // Weights each colour by its alpha and divides by the result's. White at 0.5 over opaque black
  // gives 0.5 grey at alpha 1; over a transparent pixel the new colour comes through unmixed.
  const auto mix = [&](double c, double p) { return (c * a + p * pixel.a * (1 - a)) / out; };
  pixel = Pixel{mix(colour.r, pixel.r), mix(colour.g, pixel.g), mix(colour.b, pixel.b), out};
}

void Canvas::Paint(const Shape& shape, Colour colour, double opacity) {
  ForEachPixel(shape, [&](Pixel& pixel, double coverage) { Over(pixel, colour, coverage * opacity); });
}

void Canvas::SetAlpha(const Shape& shape, double alpha) {
  // From alpha 1 toward 0.2 at coverage 0.5 gives 0.6.
  ForEachPixel(shape, [&](Pixel& pixel, double coverage) { pixel.a += (alpha - pixel.a) * coverage; });
}

void Canvas::Erase(const Shape& shape) {
  ForEachPixel(shape, [&](Pixel& pixel, double coverage) { pixel.a *= 1 - coverage; });
}

void Canvas::PaintHard(const Shape& shape, Colour fill, Colour edge) {
  // The whole mask is made before any painting, so the edge test depends on the shape alone. Both
  // colours replace the pixel, without blending.
  std::vector<char> inside(m_pixels.size(), 0);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x) inside[size_t(y) * m_width + x] = Coverage(shape, x, y) >= 0.5;
  const auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < m_width && y < m_height && inside[size_t(y) * m_width + x]; };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      Pixel& pixel = m_pixels[size_t(y) * m_width + x];
      if (at(x, y)) {
        pixel = Pixel{fill.r, fill.g, fill.b, fill.a};
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) near = near || at(x + dx, y + dy);
      // An edge of zero alpha leaves the surroundings as they were.
      if (near && edge.a > 0) pixel = Pixel{edge.r, edge.g, edge.b, edge.a};
    }
  }
}

void Canvas::Text(TTF_Font* font, const std::string& text, Colour colour, Point centre, double centred_height) {
  if (!font || text.empty()) return;
  // Rendered in white because only the alpha is read; the colour comes in through Over.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return;
  const auto alpha = [&](int x, int y) {
    // Rows are found by pitch, as a surface may pad them. In ARGB8888 the alpha is the top byte of
    // the 32-bit value on either byte order.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + size_t(y) * surface->pitch;
    return (reinterpret_cast<const Uint32*>(row)[x] >> 24) & 0xFF;
  };
  int ink_left = surface->w, ink_right = -1;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      if (alpha(x, y)) {
        ink_left = std::min(ink_left, x);
        ink_right = std::max(ink_right, x);
      }
  // Horizontally the ink is centred; vertically the baseline sits so that centred_height above
  // it is centred, which keeps one baseline for a row of legends.
  const int dx = int(std::lround(centre.x - (ink_left + ink_right + 1) / 2.0));
  // The baseline lies one ascent below the surface's top: for centre 50, height 20 and ascent 30
  // it lands at 60, so dy = 30.
  const int dy = int(std::lround(centre.y + centred_height / 2)) - TTF_FontAscent(font);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height) continue;
      Over(m_pixels[size_t(ty) * m_width + tx], colour, alpha(x, y) / 255.0);
    }
  }
  SDL_FreeSurface(surface);
}

double InkHeight(TTF_Font* font, char letter) {
  int min_x = 0, max_x = 0, min_y = 0, max_y = 0, advance = 0;
  // A null font or a failed lookup gives 0.
  if (!font || TTF_GlyphMetrics(font, static_cast<Uint16>(letter), &min_x, &max_x, &min_y, &max_y, &advance) != 0)
    return 0;
  return max_y;
}

COrlamoImage Canvas::ToImage() const {
  COrlamoImage image(static_cast<unsigned int>(m_width), static_cast<unsigned int>(m_height));
  // Clamps before rounding, so 0.5 becomes 128 and no channel leaves 0 to 255.
  const auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const Pixel& p = m_pixels[size_t(y) * m_width + x];
      image.SetPixel(unsigned(x), unsigned(y), CColour8(byte(p.r), byte(p.g), byte(p.b), byte(p.a)));
    }
  }
  return image;
}

}  // namespace art
