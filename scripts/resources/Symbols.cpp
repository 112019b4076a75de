/*
 * Turns a set of small line drawings into paint on a canvas. Each drawing composes shapes in box
 * units and hands them to a pen, which scales them, shifts them and passes them to its canvas.
 * Paint calls stack up in order, so a later one lies over an earlier one; parts that must stay
 * clear are cut out of the shape before it is painted. The y axis points down, so growing angles
 * turn clockwise on the picture: 0 is right, 90 is down and -90 is up. Most strokes take the pen's
 * ink, which lets one drawing serve several button states.
 */
#include "Symbols.h"

#include <cmath>

namespace art {

namespace {


// `radius` runs along the middle of the line and `half` is half its width: 3.6 with 1.3 covers
// distances 2.3 to 4.9 from the centre.
Shape Ring(Point centre, double radius, double half) {
  return Minus(Circle(centre.x, centre.y, radius + half), Circle(centre.x, centre.y, radius - half));
}

}  // namespace

Point At(Point centre, double radius, double degrees) {
  return {centre.x + radius * std::cos(degrees * c_pi / 180), centre.y + radius * std::sin(degrees * c_pi / 180)};
}

// Scaling is about the box's origin and comes before the move, so the offset is in canvas pixels
// and is not scaled itself.
Shape Pen::Place(const Shape& shape) const { return Moved(Scaled(shape, {0, 0}, m_scale), m_offset.x, m_offset.y); }

void Pen::Paint(const Shape& shape, Colour colour) { m_canvas.Paint(Place(shape), colour); }

void Pen::Erase(const Shape& shape) { m_canvas.Erase(Place(shape)); }

void Pen::Text(const std::string& text, Point centre, double size, Colour colour) {
  // The font opens at whole sizes only, so the scaled size is rounded: 24 units at scale 0.7 is
  // 16.8 and opens size 17.
  TTF_Font* font = m_fonts.Get(int(std::lround(size * m_scale)));
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  const bool lower = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz ") == std::string::npos;
  // The height used for centring comes from one sample letter, not from the text itself, so texts
  // of the same kind sit on the same line whatever letters they hold. Mixed, capital and empty
  // texts fall through to 'H'.
  const double height = InkHeight(font, digits ? '0' : lower ? 'x' : 'H');
  m_canvas.Text(font, text, colour, {m_offset.x + centre.x * m_scale, m_offset.y + centre.y * m_scale}, height);
}

Pen Pen::Inset(Point about, double factor) const {
  // Points of the box map to offset + scale * p; the inset keeps `about` where it was.
  const double scale = m_scale * factor;
  // With scale 1, no offset, `about` at 16,16 and factor 0.5, the new offset is 8,8: the point 16
  // maps to 8 + 0.5 * 16 = 16 as before, while 0 moves in to 8.
  const Point offset{m_offset.x + about.x * m_scale * (1 - factor), m_offset.y + about.y * m_scale * (1 - factor)};
  return Pen(m_canvas, m_fonts, m_ink, scale, offset);
}

Shape ArcArrow(Point centre, double radius, double half, double from, double to, double head) {
  const Point end = At(centre, radius, to);
  const double a = to * c_pi / 180;
  // `ahead` is the tangent in the direction of growing angles and `out` points away from the
  // centre. The tip therefore reaches `head` beyond the `to` angle, and its base is 1.7 times
  // `head` wide.
  const Point ahead{-std::sin(a), std::cos(a)}, out{std::cos(a), std::sin(a)};
  const Shape tip = Polygon({{end.x + ahead.x * head, end.y + ahead.y * head},
                             {end.x + out.x * head * 0.85, end.y + out.y * head * 0.85},
                             {end.x - out.x * head * 0.85, end.y - out.y * head * 0.85}});
  return Union(Arc(centre, radius, half, from, to), tip);
}

Shape Arrow(Point a, Point b, double half, double head) {
  // The two points must differ, since the direction is divided by their distance.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const Point u{(b.x - a.x) / length, (b.y - a.y) / length}, n{-u.y, u.x};
  const Point base{b.x - u.x * head, b.y - u.y * head};
  const Shape tip = Polygon({b, {base.x + n.x * head * 0.8, base.y + n.y * head * 0.8},
                             {base.x - n.x * head * 0.8, base.y - n.y * head * 0.8}});
  // The shaft stops half a head short of b, so that its blunt end stays inside the head and the
  // point remains sharp.
  return Union(Capsule(a, {b.x - u.x * head * 0.5, b.y - u.y * head * 0.5}, half), tip);
}

namespace symbol {

void Power(Pen& pen) {
  // The arc covers 290 degrees and leaves 70 open, from -125 to -55, centred on the top where the
  // upright stroke passes.
  pen.Paint(Union(Arc({16, 17.5}, 10, c_line * 1.1, -55, 235), Capsule({16, 4}, {16, 15}, c_line * 1.1)));
}

void Gear(Pen& pen) {
  Shape gear = Circle(16, 16, 9);
  // The tooth reaches down to y = 10, past the disc's edge at y = 7, so every turned copy joins
  // the disc without a gap.
  for (int k = 0; k < 8; ++k) gear = Union(gear, Turned(RoundRect(13.6, 2.5, 18.4, 10, 1), {16, 16}, k * 45.0));
  pen.Paint(Minus(gear, Circle(16, 16, 4)));
}

void Scissors(Pen& pen) {
  pen.Paint(Union(Ring({10, 24}, 3.6, 1.3), Ring({22, 24}, 3.6, 1.3)));
  pen.Paint(Union(Capsule({12.4, 20.6}, {21.5, 3.5}, c_line), Capsule({19.6, 20.6}, {10.5, 3.5}, c_line)));
  // The pivot is half-clear black whatever the ink, so it darkens the crossing of the blades.
  pen.Paint(Circle(16, 13.6, 1.2), Colour{0, 0, 0, 0.5});
}

void Sheets(Pen& pen) {
  const Shape front = RoundRect(12, 10, 27, 29, 2);
  // The front sheet is only an outline and could not cover the one behind, so its whole area is
  // cut from the back sheet's lines.
  pen.Paint(Minus(Outline(5, 3, 20, 22, 2, 2.2), front));
  pen.Paint(Outline(12, 10, 27, 29, 2, 2.2));
  for (double y : {16.0, 20.0, 24.0}) pen.Paint(Capsule({16, y}, {23, y}, 0.8));
}

void Clipboard(Pen& pen) {
  pen.Paint(Outline(6, 6, 26, 30, 2.5, 2.2));
  pen.Paint(RoundRect(11, 3, 21, 9.5, 2));
  // Only the last line, at y = 24, passes the test and ends early at 17.5.
  for (double y : {15.0, 19.5, 24.0}) pen.Paint(Capsule({10.5, y}, {y > 20 ? 17.5 : 21.5, y}, 0.9));
}

void Undo(Pen& pen) {
  // A hook over the top, its head at the left pointing down.
  pen.Paint(Union(Arc({17, 19}, 8.5, c_line * 1.1, 180, 380), Polygon({{3.2, 16.5}, {13.8, 16.5}, {8.5, 24}})));
  // Starts exactly where the arc ends, at 380 degrees, which is 20 degrees below the right-hand
  // side.
  pen.Paint(Capsule(At({17, 19}, 8.5, 380), {19, 26}, c_line * 1.1));
}

void Redo(Pen& pen) {
  // The mirror image of undo.
  pen.Paint(Mirrored(Union(Arc({17, 19}, 8.5, c_line * 1.1, 180, 380), Polygon({{3.2, 16.5}, {13.8, 16.5}, {8.5, 24}})), 16));
  pen.Paint(Mirrored(Capsule(At({17, 19}, 8.5, 380), {19, 26}, c_line * 1.1), 16));
}

void Bolt(Pen& pen) { pen.Paint(Polygon({{19, 2.5}, {7, 18}, {14.5, 18}, {11.5, 29.5}, {25, 12.5}, {17, 12.5}, {21.5, 2.5}})); }

void Cloud(Pen& pen) {
  // The bar's lower edge at y = 21 meets the bottom of both side circles, 16 + 5, which gives the
  // cloud a flat base.
  Shape cloud = Union(Union(Circle(10.5, 16, 5), Circle(17, 12, 6.5)), Union(Circle(23, 16, 5), RoundRect(5.5, 14, 28, 21, 3.5)));
  pen.Paint(cloud);
  pen.Paint(Union(Capsule({7, 25}, {16, 25}, 1.1), Capsule({13, 28.5}, {25, 28.5}, 1.1)));
}

void Fan(Pen& pen) {
  Shape blades = Circle(16, 16, 3);
  for (double a : {-90.0, 30.0, 150.0}) {
    // The blade is drawn pointing up, at -90, so adding 90 gives turns of 0, 120 and 240 degrees.
    blades = Union(blades, Turned(Polygon({{16, 16}, {19.5, 5}, {16, 3.5}, {12.5, 5.5}}), {16, 16}, a + 90));
  }
  pen.Paint(Minus(blades, Circle(16, 16, 1.4)));
  pen.Paint(Ring({16, 16}, 13, 0.9));
}

void Barrel(Pen& pen) {
  pen.Paint(Outline(5, 8, 27, 24, 5, 2));
  for (double x : {12.0, 16.0, 20.0}) pen.Paint(Capsule({x, 9}, {x, 23}, 0.9));
  pen.Paint(ArcArrow({16, 16}, 13.5, 1, 200, 330, 3.2));
}

void Bulb(Pen& pen) {
  // The glass circle is taken out of the neck, which would otherwise fill the lower part of the
  // ring.
  pen.Paint(Union(Ring({16, 12.5}, 7.5, 1.2), Minus(Polygon({{10.5, 17}, {21.5, 17}, {19.5, 23}, {12.5, 23}}),
                                                   Circle(16, 12.5, 7.5))));
  pen.Paint(Union(Capsule({12.5, 24.5}, {19.5, 24.5}, 1.2), Capsule({13.5, 28}, {18.5, 28}, 1.2)));
}

void LitBulb(Pen& pen) {
  pen.Paint(Union(Circle(16, 13, 7.5), Polygon({{10.5, 17}, {21.5, 17}, {19.5, 22.5}, {12.5, 22.5}})));
  pen.Paint(Union(Capsule({12.5, 24.5}, {19.5, 24.5}, 1.2), Capsule({13.5, 28}, {18.5, 28}, 1.2)));
  // Five rays cover the upper half only and leave the base free.
  for (double a : {180.0, 225.0, 270.0, 315.0, 360.0}) pen.Paint(Capsule(At({16, 13}, 10.5, a), At({16, 13}, 14, a), 1));
}

void HalfSun(Pen& pen) {
  pen.Paint(Ring({16, 16}, 7.5, 1.2));
  // The rectangle removes everything right of x = 16, leaving the left half filled inside the full
  // ring.
  pen.Paint(Minus(Circle(16, 16, 7.5), RoundRect(16, 0, 32, 32, 0)));
  for (int k = 0; k < 8; ++k) pen.Paint(Capsule(At({16, 16}, 10.5, k * 45.0), At({16, 16}, 13.5, k * 45.0), 1));
}

void RotateCw(Pen& pen) { pen.Paint(ArcArrow({16, 16}, 9.5, c_line, 120, 380, 5.5)); }

void RotateCcw(Pen& pen) { pen.Paint(Mirrored(ArcArrow({16, 16}, 9.5, c_line, 120, 380, 5.5), 16)); }

void ColourCircles(Pen& pen) {
  pen.Paint(Circle(11.5, 12, 7), Colour{0.95, 0.2, 0.2, 0.85});
  pen.Paint(Circle(20.5, 12, 7), Colour{0.2, 0.85, 0.3, 0.85});
  pen.Paint(Circle(16, 20, 7), Colour{0.25, 0.45, 1, 0.85});
}

void ColourWheel(Pen& pen) {
  const Colour hues[] = {{0.95, 0.2, 0.2, 1}, {1, 0.8, 0.1, 1}, {0.2, 0.85, 0.3, 1},
                         {0.1, 0.85, 0.9, 1}, {0.25, 0.4, 1, 1},  {0.9, 0.25, 0.85, 1}};
  for (int k = 0; k < 6; ++k) {
    const double a = -90 + k * 60.0;
    // The wedge's outer edges come no nearer than 20 * cos 15, about 19.3, so the circle of 12
    // alone shapes the rim.
    pen.Paint(Intersect(Circle(16, 16, 12), Polygon({{16, 16}, At({16, 16}, 20, a), At({16, 16}, 20, a + 30), At({16, 16}, 20, a + 60)})),
              hues[k]);
  }
  pen.Paint(Circle(16, 16, 3.5), Colour{0.15, 0.15, 0.17, 1});
}

void Question(Pen& pen) { pen.Text("?", {16, 16}, 24); }

}  // namespace symbol

}  // namespace art
