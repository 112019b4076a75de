// The common skin page: the main screen's backgrounds, the on-screen keyboard's two layouts and the
// cursors of a drag.
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Pictures.h"
#include "ui/KeyboardKeys.h"

namespace art {

namespace {

const char* const c_skin_folder = "skin";

// Keyboard: the key colours show through the keys; the picture holds the gaps, a faint rim and
// the legends.
constexpr int c_keyboard_width = 540;
constexpr int c_keyboard_height = 199;
constexpr Colour c_gap{0.075, 0.086, 0.094, 1};
constexpr Colour c_legend{0.93, 0.95, 0.96, 1};
constexpr double c_key_radius = 5;
constexpr double c_symbol_stroke = 0.95;  // half the width of a drawn legend's line
constexpr int c_legend_size = 22;
constexpr int c_word_size = 14;

Shape KeyShape(const CKeyboardKey& key) {
  return RoundRect(key.left, key.top, key.right + 1, key.bottom + 1, c_key_radius);
}

Point Centre(const CKeyboardKey& key) { return {(key.left + key.right + 1) / 2.0, (key.top + key.bottom + 1) / 2.0}; }

// Backspace: a tag pointing left with a cross in it.
Shape BackspaceSymbol(Point c) {
  const double l = c.x - 13, r = c.x + 12, t = c.y - 8, b = c.y + 8;
  const Shape tag = Polyline({{l, c.y}, {l + 8, t}, {r, t}, {r, b}, {l + 8, b}, {l, c.y}}, c_symbol_stroke);
  const double x = c.x + 2.5, d = 3.5;
  return Union(tag, Union(Capsule({x - d, c.y - d}, {x + d, c.y + d}, c_symbol_stroke),
                          Capsule({x - d, c.y + d}, {x + d, c.y - d}, c_symbol_stroke)));
}

// Enter: a line down from the top right, then left to an arrow head.
Shape EnterSymbol(Point c) {
  const double r = c.x + 11, l = c.x - 11, t = c.y - 8, y = c.y + 5;
  return Union(Polyline({{r, t}, {r, y}, {l, y}}, c_symbol_stroke), Polyline({{l + 6, y - 6}, {l, y}, {l + 6, y + 6}}, c_symbol_stroke));
}

// Shift: an outlined arrow pointing up.
Shape ShiftSymbol(Point c) {
  const double t = c.y - 10, m = c.y, b = c.y + 9;
  return Polyline({{c.x, t}, {c.x + 10, m}, {c.x + 5, m}, {c.x + 5, b}, {c.x - 5, b}, {c.x - 5, m}, {c.x - 10, m}, {c.x, t}},
                  c_symbol_stroke);
}

COrlamoImage Keyboard(Fonts& fonts, bool numbers) {
  Canvas c(c_keyboard_width, c_keyboard_height, c_gap);
  TTF_Font* legend = fonts.Get(c_legend_size);
  TTF_Font* word = fonts.Get(c_word_size);
  const double x_height = InkHeight(legend, 'x'), cap_height = InkHeight(legend, 'H');
  const double word_height = InkHeight(word, 'H');
  for (const CKeyboardKey& key : c_keyboard_keys) {
    c.Erase(KeyShape(key));
    c.Paint(Outline(key.left, key.top, key.right + 1, key.bottom + 1, c_key_radius, 1), c_white, 0.1);
    const int code = numbers ? key.numbers : key.letters;
    const Point centre = Centre(key);
    switch (code) {
      case SDLK_BACKSPACE: c.Paint(BackspaceSymbol(centre), c_legend); break;
      case SDLK_RETURN: c.Paint(EnterSymbol(centre), c_legend); break;
      case SDLK_LSHIFT:
      case SDLK_RSHIFT: c.Paint(ShiftSymbol(centre), c_legend); break;
      case c_key_left_num_abc:
      case c_key_right_num_abc: c.Text(word, numbers ? "abc" : "123", c_legend, centre, word_height); break;
      case ' ': c.Text(word, "space", Colour{c_legend.r, c_legend.g, c_legend.b, 0.55}, centre, word_height); break;
      default: {
        const bool lower = code >= 'a' && code <= 'z';
        c.Text(legend, std::string(1, static_cast<char>(code)), c_legend, centre, lower ? x_height : cap_height);
      }
    }
  }
  return c.ToImage();
}

// Cursors: black, white and clear only, as a two-colour cursor shows them; the hot spot is the
// top-left pixel, so pointers start there.
constexpr int c_cursor = 32;
constexpr Colour c_none{0, 0, 0, 0};

Shape Pointer() { return Polygon({{1, 1}, {1, 18}, {5.2, 14}, {8, 20.5}, {10.6, 19.4}, {7.9, 13}, {13.5, 13}}); }

// A double-headed arrow from a to b.
Shape DoubleArrow(Point a, Point b) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const Point u{(b.x - a.x) / length, (b.y - a.y) / length}, n{-u.y, u.x};
  const double head = 7, wide = 5, shaft = 1.6;
  const auto tip = [&](Point p, double s) {
    return Polygon({p, {p.x + s * u.x * head + n.x * wide, p.y + s * u.y * head + n.y * wide},
                    {p.x + s * u.x * head - n.x * wide, p.y + s * u.y * head - n.y * wide}});
  };
  const Shape line = Capsule({a.x + u.x * head * 0.5, a.y + u.y * head * 0.5}, {b.x - u.x * head * 0.5, b.y - u.y * head * 0.5}, shaft);
  return Union(line, Union(tip(a, 1), tip(b, -1)));
}

Picture Cursor(const std::string& label, const std::function<void(Canvas&)>& draw) {
  Canvas canvas(c_cursor, c_cursor, c_none);
  draw(canvas);
  return {c_skin_folder, label, canvas.ToImage()};
}

void AddCursors(std::vector<Picture>& pictures) {
  // A closed hand holding what is dragged.
  pictures.push_back(Cursor("drag_drop", [](Canvas& c) {
    Shape hand = RoundRect(4, 8.5, 21.5, 24, 5);
    for (const Point& knuckle : {Point{7.4, 9}, Point{11.6, 8}, Point{15.8, 8}, Point{19.6, 9.4}})
      hand = Union(hand, Circle(knuckle.x, knuckle.y, 2.7));
    hand = Union(hand, Capsule({2.8, 14}, {6.5, 19.5}, 2.5));
    c.PaintHard(hand, c_white, c_black);
    for (double x : {9.5, 13.7, 17.8}) c.PaintHard(Capsule({x, 6.5}, {x, 11}, 0.45), c_black, c_none);
  }));
  // The pointer with a prohibition sign.
  pictures.push_back(Cursor("no_drag", [](Canvas& c) {
    c.PaintHard(Pointer(), c_white, c_black);
    c.PaintHard(Circle(21, 21, 8.5), c_white, c_black);
    c.PaintHard(Union(Minus(Circle(21, 21, 7), Circle(21, 21, 4.6)), Capsule({17.5, 17.5}, {24.5, 24.5}, 1.2)), c_black, c_none);
  }));
  // The pointer with a waste bin.
  pictures.push_back(Cursor("trash", [](Canvas& c) {
    c.PaintHard(Pointer(), c_white, c_black);
    c.PaintHard(Union(RoundRect(16, 17, 28, 30, 1.5), Union(RoundRect(14, 14, 30, 16.5, 1), RoundRect(19.5, 12, 24.5, 15, 1))),
                c_white, c_black);
    for (double x : {19.5, 22.0, 24.5}) c.PaintHard(Capsule({x, 19.5}, {x, 27.5}, 0.45), c_black, c_none);
  }));
  const struct {
    const char* label;
    Point from, to;
  } arrows[] = {
      {"cursor_left_diagonal", {1.5, 1.5}, {19.5, 19.5}},
      {"cursor_right_diagonal", {1.5, 19.5}, {19.5, 1.5}},
      {"cursor_left_right", {1.5, 6.5}, {24.5, 6.5}},
      {"cursor_top_bottom", {6.5, 1.5}, {6.5, 24.5}},
  };
  for (const auto& arrow : arrows)
    pictures.push_back(Cursor(arrow.label, [&](Canvas& c) { c.PaintHard(DoubleArrow(arrow.from, arrow.to), c_white, c_black); }));
}

}  // namespace

void AddSkinPage(std::vector<Picture>& pictures, Inputs& inputs) {
  Fonts& fonts = inputs.fonts;
  // The main screen's backgrounds, one a screen size, in the program's plain dark slate.
  const Colour slate{40 / 255.0, 44 / 255.0, 52 / 255.0, 1};
  pictures.push_back({c_skin_folder, "background", Canvas(1024, 768, slate).ToImage()});
  pictures.push_back({c_skin_folder, "background_wsvga", Canvas(1024, 600, slate).ToImage()});
  pictures.push_back({c_skin_folder, "background_sxga", Canvas(1280, 1024, slate).ToImage()});
  pictures.push_back({c_skin_folder, "keyboard", Keyboard(fonts, false)});
  pictures.push_back({c_skin_folder, "keyboard2", Keyboard(fonts, true)});
  AddCursors(pictures);
}

}  // namespace art
