#pragma once
// Line drawings shared by the icon pages and the toolbar faces, each drawn in a 32 x 32 box of
// units that a pen places, scales and inks.
#include <functional>
#include <string>

#include "Canvas.h"
#include "Pictures.h"

namespace art {

// The point at that angle (degrees) on the circle about the centre.
Point At(Point centre, double radius, double degrees);

// Paints shapes given in box units onto a canvas, scaled by `scale` and moved by the offset.
class Pen {
 public:
  Pen(Canvas& canvas, Fonts& fonts, Colour ink, double scale = 1, Point offset = {0, 0})
      : m_canvas(canvas), m_fonts(fonts), m_ink(ink), m_scale(scale), m_offset(offset) {}
  Colour Ink() const { return m_ink; }
  void Paint(const Shape& shape) { Paint(shape, m_ink); }
  void Paint(const Shape& shape, Colour colour);
  void Erase(const Shape& shape);
  // Text of that height in units (the font's size), its ink centred on the point.
  void Text(const std::string& text, Point centre, double size) { Text(text, centre, size, m_ink); }
  void Text(const std::string& text, Point centre, double size, Colour colour);
  // The same canvas with the box shrunk by the factor about a point of the box.
  Pen Inset(Point about, double factor) const;

 private:
  Shape Place(const Shape& shape) const;
  Canvas& m_canvas;
  Fonts& m_fonts;
  Colour m_ink;
  double m_scale;
  Point m_offset;
};

using Symbol = std::function<void(Pen&)>;

// The default half width of a stroke, in units.
constexpr double c_line = 1.6;

// An arc with an arrow head at its `to` end, pointing clockwise.
Shape ArcArrow(Point centre, double radius, double half, double from, double to, double head);
// A straight arrow from a to b with its head at b.
Shape Arrow(Point a, Point b, double half, double head);

namespace symbol {
void Power(Pen& pen);
void Gear(Pen& pen);
void Scissors(Pen& pen);
void Sheets(Pen& pen);
void Clipboard(Pen& pen);
void Undo(Pen& pen);
void Redo(Pen& pen);
void Bolt(Pen& pen);
void Cloud(Pen& pen);
void Fan(Pen& pen);
void Barrel(Pen& pen);
void Bulb(Pen& pen);
void LitBulb(Pen& pen);
void HalfSun(Pen& pen);
void RotateCw(Pen& pen);
void RotateCcw(Pen& pen);
void ColourCircles(Pen& pen);
void ColourWheel(Pen& pen);
void Question(Pen& pen);
}  // namespace symbol

}  // namespace art
