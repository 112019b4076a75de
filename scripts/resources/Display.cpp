// The page "display": frame pieces cut from one large rounded rectangle per look, so corners and
// sides always meet, and the icons of the widgets. Every pixel is white; only alpha varies, so
// widgets can recolour a picture and scaling never darkens its edges.
#include <cmath>
#include <functional>

#include "Canvas.h"
#include "Pictures.h"
#include "Symbols.h"

namespace art {

namespace {

const char* const c_display_folder = "glyphs/display";
constexpr Colour c_clear{1, 1, 1, 0};

// Frame pieces: the corner is c_piece square; the side is 1 wide and c_piece high. The frame
// builders fill the inside with the look's alpha, which the pieces must match exactly.
constexpr int c_piece = 10;
constexpr double c_radius = 8;
constexpr double c_stroke = 2;
constexpr double c_big = 100;  // the rectangle the pieces are cut from

// The inside alpha of each look, as the frame builders fill it.
constexpr double c_on_alpha = 165 / 255.0;
constexpr double c_fill_alpha = 153 / 255.0;

// Draws a look onto a canvas whose pixel (0, 0) lies at (dx, 0) of the large rectangle.
using Look = std::function<void(Canvas&, double dx)>;

Shape Body(double dx) { return RoundRect(dx, 0, dx + c_big, c_big, c_radius); }
Shape Rim(double dx) { return Outline(dx, 0, dx + c_big, c_big, c_radius, c_stroke); }

void AddPieces(std::vector<Picture>& pictures, const std::string& state, const Look& look, bool with_side) {
  Canvas corner(c_piece, c_piece, c_clear);
  look(corner, 0);
  pictures.push_back({c_display_folder, "corner_" + state, corner.ToImage()});
  if (!with_side) return;
  Canvas side(1, c_piece, c_clear);
  look(side, -c_big / 2);  // the straight middle of the top edge
  pictures.push_back({c_display_folder, "side_" + state, side.ToImage()});
}

void AddFrames(std::vector<Picture>& pictures) {
  // Off: an outline; pressed, a soft glow inside it.
  AddPieces(pictures, "off_up", [](Canvas& c, double dx) { c.Paint(Rim(dx), c_white); }, true);
  AddPieces(pictures, "off_down",
            [](Canvas& c, double dx) {
              c.Paint(Rim(dx), c_white);
              const double glow[] = {0.42, 0.28, 0.17, 0.09, 0.04};
              for (int i = 0; i < 5; ++i) {
                const double in = c_stroke + i;
                c.Paint(Outline(dx + in, in, dx + c_big - in, c_big - in, c_radius - in, 1), c_white, glow[i]);
              }
            },
            true);
  // On: the outline over a half-clear inside; pressed, solid.
  AddPieces(pictures, "on_up",
            [](Canvas& c, double dx) {
              c.Paint(Body(dx), c_white, c_on_alpha);
              c.Paint(Rim(dx), c_white);
            },
            true);
  AddPieces(pictures, "on_down", [](Canvas& c, double dx) { c.Paint(Body(dx), c_white); }, true);
  // Filled (bars, thumbs): like on, a little clearer.
  AddPieces(pictures, "fill_up",
            [](Canvas& c, double dx) {
              c.Paint(Body(dx), c_white, c_fill_alpha);
              c.Paint(Rim(dx), c_white);
            },
            true);
  AddPieces(pictures, "fill_down", [](Canvas& c, double dx) { c.Paint(Body(dx), c_white); }, true);
  // The caption bar shows only its two top corners: no outline, which its sides would lack.
  AddPieces(pictures, "caption", [](Canvas& c, double dx) { c.Paint(Body(dx), c_white, c_fill_alpha); }, false);
}

Picture Icon(const std::string& label, int width, int height, const std::function<void(Canvas&)>& draw,
             Colour background = c_clear) {
  Canvas canvas(width, height, background);
  draw(canvas);
  return {c_display_folder, label, canvas.ToImage()};
}

// A circular arrow turning clockwise, its head at the top pointing into the gap on the right.
void Spinner(Canvas& c, double size) {
  const double centre = size / 2, radius = size * 0.32, half = size * 0.055;
  const double from = -30, to = 250;  // degrees, clockwise from 3 o'clock
  c.Paint(Arc({centre, centre}, radius, half, from, to), c_white);
  const double a = to * 3.14159265358979323846 / 180;
  const Point end{centre + radius * std::cos(a), centre + radius * std::sin(a)};
  const Point ahead{-std::sin(a), std::cos(a)};
  const Point out{std::cos(a), std::sin(a)};
  const double length = size * 0.2, wide = size * 0.17, back = length * 0.15;
  c.Paint(Polygon({{end.x + ahead.x * length, end.y + ahead.y * length},
                   {end.x + out.x * wide - ahead.x * back, end.y + out.y * wide - ahead.y * back},
                   {end.x - out.x * wide - ahead.x * back, end.y - out.y * wide - ahead.y * back}}),
          c_white);
}

// A triangle with rounded corners pointing up, filling the width; `k` scales the 64-wide one.
COrlamoImage UpArrow(double k) {
  Canvas c(int(64 * k), int(40 * k), c_clear);
  const std::vector<Point> inner{{32 * k, 10 * k}, {12 * k, 31 * k}, {52 * k, 31 * k}};
  c.Paint(Union(Polygon(inner), Polyline({inner[0], inner[1], inner[2], inner[0]}, 4 * k)), c_white);
  return c.ToImage();
}

// The switch cells of the attribute grids, drawn as they are (not recoloured): an open shutter,
// a lit and a dark lamp, a reset and a switch that is off.
void AddSwitches(std::vector<Picture>& pictures, Fonts& fonts) {
  const auto open_shutter = [](Pen& pen) {
    pen.Paint(Circle(16, 16, 8), Colour{1, 0.95, 0.7, 1});
    for (int k = 0; k < 8; ++k)
      pen.Paint(Turned(Capsule({16, 3}, {16, 5.5}, 1.2), {16, 16}, k * 45.0), Colour{1, 0.85, 0.3, 1});
  };
  const auto off = [](Pen& pen) { pen.Paint(Minus(Circle(16, 16, 8), Circle(16, 16, 6.4)), Colour{0.5, 0.52, 0.56, 1}); };
  const struct {
    const char* label;
    Symbol symbol;
    Colour ink;
  } switches[] = {
      {"shutter_on", open_shutter, c_white},
      {"lamp_on", symbol::LitBulb, Colour{1, 0.84, 0.2, 1}},
      {"lamp_off", symbol::Bulb, Colour{0.6, 0.62, 0.66, 1}},
      {"reset", symbol::RotateCw, Colour{1, 0.62, 0.22, 1}},
      {"attribute_off", off, c_white},
  };
  for (const auto& item : switches) {
    for (int size : {32, 64}) {
      Canvas c(size, size, Colour{0, 0, 0, 0}, 8);
      Pen pen(c, fonts, item.ink, size / 32.0);
      item.symbol(pen);
      pictures.push_back({c_display_folder, item.label, c.ToImage()});
    }
  }
}

void AddIcons(std::vector<Picture>& pictures) {
  pictures.push_back(Icon("check", 64, 64, [](Canvas& c) { c.Paint(Polyline({{13, 34}, {26, 47}, {51, 18}}, 4.5), c_white); }));
  // One fader segment: segments stack one pixel apart.
  pictures.push_back(Icon("graph", 64, 6, [](Canvas& c) { c.Paint(RoundRect(0, 0, 64, 6, 2), c_white); }));
  pictures.push_back(Icon("loading", 30, 30, [](Canvas& c) { Spinner(c, 30); }));
  pictures.push_back(Icon("loadingr", 60, 60, [](Canvas& c) { Spinner(c, 60); }));
  pictures.push_back(Icon("swatch", 64, 64, [](Canvas& c) { c.Paint(RoundRect(0, 0, 64, 64, 10), c_white); }));
  // The scroll thumb's grip replaces the thumb's pixels, so its ground has the thumb's alpha.
  pictures.push_back(Icon("grip_up", 16, 10,
                          [](Canvas& c) {
                            for (double y : {2.0, 5.0, 8.0}) c.Paint(Capsule({2, y}, {14, y}, 1), c_white);
                          },
                          Colour{1, 1, 1, c_fill_alpha}));
  const COrlamoImage up = UpArrow(1);
  pictures.push_back({c_display_folder, "up", up});
  // The small arrows of the up/down controls and the move buttons.
  COrlamoImage small = UpArrow(0.5);
  pictures.push_back({c_display_folder, "up", small});
  small.Rotate(180);
  pictures.push_back({c_display_folder, "down", small});
  for (const auto& [label, degrees] : {std::pair{"right", 90u}, std::pair{"down", 180u}, std::pair{"left", 270u}}) {
    COrlamoImage turned = up;
    turned.Rotate(degrees);
    pictures.push_back({c_display_folder, label, turned});
  }
}

}  // namespace

void AddDisplayPage(std::vector<Picture>& pictures, Inputs& inputs) {
  AddFrames(pictures);
  AddIcons(pictures);
  AddSwitches(pictures, inputs.fonts);
}

}  // namespace art
