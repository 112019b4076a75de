// The main screen's toolbar faces in the skin: one face a command, in the four states a glyph
// button shows. Unlit faces are slate with a pale symbol; lit ones are amber with a dark symbol,
// so the lit state reads at a glance; pressed ones are darker and their symbol sits a pixel lower.
#include "Canvas.h"
#include "Pictures.h"
#include "Symbols.h"

namespace art {

namespace {

constexpr int c_face_width = 50;
constexpr int c_face_height = 48;
constexpr int c_face_samples = 8;

struct FaceLook {
  const char* state;
  Colour body, rim, ink;
  double drop;  // how far the symbol sinks
};

constexpr FaceLook c_looks[] = {
    {"off_up", {58 / 255.0, 64 / 255.0, 76 / 255.0, 1}, {112 / 255.0, 120 / 255.0, 134 / 255.0, 1}, {0.89, 0.9, 0.92, 1}, 0},
    {"off_down", {34 / 255.0, 38 / 255.0, 46 / 255.0, 1}, {88 / 255.0, 94 / 255.0, 106 / 255.0, 1}, {0.75, 0.77, 0.8, 1}, 1},
    {"on_up", {240 / 255.0, 168 / 255.0, 36 / 255.0, 1}, {255 / 255.0, 214 / 255.0, 120 / 255.0, 1}, {0.12, 0.1, 0.07, 1}, 0},
    {"on_down", {198 / 255.0, 132 / 255.0, 22 / 255.0, 1}, {238 / 255.0, 180 / 255.0, 80 / 255.0, 1}, {0.1, 0.08, 0.05, 1}, 1},
};

COrlamoImage Face(const FaceLook& look, const Symbol& symbol, Fonts& fonts) {
  Canvas c(c_face_width, c_face_height, Colour{0, 0, 0, 0}, c_face_samples);
  c.Paint(RoundRect(2, 2, c_face_width - 2, c_face_height - 2, 7), look.body);
  c.Paint(Outline(2, 2, c_face_width - 2, c_face_height - 2, 7, 1.2), look.rim);
  Pen pen(c, fonts, look.ink, 1, {(c_face_width - 32) / 2.0, (c_face_height - 32) / 2.0 + look.drop});
  symbol(pen);
  return c.ToImage();
}

}  // namespace

void AddToolbarPage(std::vector<Picture>& pictures, Inputs& inputs) {
  Fonts& fonts = inputs.fonts;
  const std::pair<const char*, Symbol> faces[] = {
      {"cut", symbol::Scissors}, {"copy", symbol::Sheets}, {"paste", symbol::Clipboard}, {"undo", symbol::Undo},
      {"redo", symbol::Redo},    {"options", symbol::Gear}, {"exit", symbol::Power},
  };
  for (const auto& [name, symbol] : faces)
    for (const FaceLook& look : c_looks) pictures.push_back({"skin", std::string(name) + "_" + look.state, Face(look, symbol, fonts)});
}

}  // namespace art
