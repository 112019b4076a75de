// The icon pages of the grids and pickers: "class", "part" and "range" (one icon a name of the
// program's name tables), "mapping" (the cell order of each matrix mapping), "prism" (one icon a
// facet count) and "language" (one a shipped language file). Icons are white drawings on a
// rounded tile of the page's colour, readable on a dark or a highlighted row; a name without a
// drawing of its own gets its initials, so a name added to a table still has an icon.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Canvas.h"
#include "Pictures.h"
#include "Symbols.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/FixtureClass.h"

namespace art {

namespace {

// Icons are asked for at 32 and, through the manager's doubling, at 64: both are drawn.
constexpr int c_icon_sizes[] = {32, 64};
// The prism page is drawn at this single size, so AddPrisms calls Tile directly instead of going
// through AddTiles.
constexpr int c_prism = 64;
constexpr int c_samples = 8;

// Takes channels from 0 to 255 and gives the 0 to 1 range Colour uses, always fully opaque:
// Rgb(255, 0, 0) becomes {1, 0, 0, 1}.
constexpr Colour Rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

const Colour c_class_tile = Rgb(46, 88, 140);
const Colour c_part_tile = Rgb(38, 112, 104);
const Colour c_colour_tile = Rgb(52, 54, 60);
const Colour c_motion_tile = Rgb(50, 92, 150);
const Colour c_function_tile = Rgb(104, 70, 140);
const Colour c_plain_tile = Rgb(78, 86, 100);
const Colour c_mapping_tile = Rgb(60, 66, 78);
const Colour c_prism_tile = Rgb(44, 48, 58);

// Symbols are drawn on a grid of 32 units whatever the picture size. The pen carries the scale k,
// so one drawing serves every size; at 64, k is 2.
Picture Tile(const std::string& page, const std::string& label, int size, Colour tile, const Symbol& symbol, Fonts& fonts) {
  Canvas c(size, size, Colour{0, 0, 0, 0}, c_samples);
  const double k = size / 32.0;
  // Painted straight on the canvas, so these coordinates are pixels and need k by hand. The tile
  // keeps a margin of one unit: from 1 to 31 at size 32, from 2 to 62 at size 64.
  c.Paint(RoundRect(k, k, size - k, size - k, 6 * k), tile);
  c.Paint(Outline(k, k, size - k, size - k, 6 * k, 0.8 * k), c_white, 0.3);
  // The pen comes after the tile and its faint rim so that the symbol lies on top. Its ink is
  // white, which shapes painted without a colour of their own take.
  Pen pen(c, fonts, c_white, k);
  symbol(pen);
  return {"glyphs/" + page, label, c.ToImage()};
}

void AddTiles(std::vector<Picture>& pictures, const std::string& page, const std::string& label, Colour tile,
              const Symbol& symbol, Fonts& fonts) {
  // Both sizes go in under the same page and label; only the picture's dimensions tell them apart.
  for (int size : c_icon_sizes) pictures.push_back(Tile(page, label, size, tile, symbol, fonts));
}

// Letters for a name without a drawing: the initials of its words, or its first two letters.
std::string Initials(const std::string& name) {
  std::string letters;
  // Starts true so that the first word counts. Several spaces in a row just leave it true and add
  // no letter.
  bool start = true;
  for (char ch : name) {
    if (ch == ' ') {
      start = true;
    } else if (start) {
      // The cast to unsigned char matters: toupper is undefined for the negative values a plain
      // char can hold.
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      start = false;
    }
  }
  // A single word would give one letter, so its second character follows unchanged: "Fan" becomes
  // "Fa", while "Yoke wash" has two initials already and stays "YW".
  if (letters.size() == 1 && name.size() > 1) letters += name[1];
  // Three letters are the most kept: "Function Scroll and Rotation CW" collects "FSARC" and
  // returns "FSA". An empty name returns an empty string.
  return letters.substr(0, 3);
}

Symbol Letters(std::string text, double size = 0) {
  // A size of 0 means choose by length: 20 for up to one character, 15 for two, 11 for more. The
  // text is captured by value because the symbol is drawn after this call has returned.
  return [text, size](Pen& pen) { pen.Text(text, {16, 16.5}, size > 0 ? size : text.size() <= 1 ? 20 : text.size() == 2 ? 15 : 11); };
}

// The symbol in the upper part of the tile and a small note under it.
Symbol WithNote(Symbol symbol, std::string note) {
  return [symbol, note](Pen& pen) {
    // Scaling by 0.64 shrinks the 32-unit drawing to about 20.5 units, which leaves room for the
    // note. The note itself uses the outer pen, so its size of 8.5 is not shrunk.
    Pen upper = pen.Inset({16, 2.5}, 0.64);
    symbol(upper);
    pen.Text(note, {16, 26.5}, 8.5);
  };
}

Symbol Disc(Colour colour) {
  return [colour](Pen& pen) {
    pen.Paint(Circle(16, 16, 10), colour);
    // A ring 0.8 wide just outside the disc. It separates dark colours such as blue from the dark
    // tile without covering any of the colour being shown.
    pen.Paint(Minus(Circle(16, 16, 10.8), Circle(16, 16, 10)), Colour{1, 1, 1, 0.7});
  };
}

// --- Drawings --------------------------------------------------------------------------------

void MovingHead(Pen& pen, double lens) {
  pen.Paint(RoundRect(10, 26, 22, 29.5, 1.2));
  pen.Paint(Capsule({16, 22}, {16, 26}, 1.4));
  pen.Paint(Polyline({{5.5, 8}, {5.5, 22}, {26.5, 22}, {26.5, 8}}, 1.5));
  // The lens is a hole through which the tile shows. The head is 14 wide, so a radius must stay
  // below 7 to keep its sides whole; the callers pass 2.6 and 5.
  pen.Paint(Minus(RoundRect(9, 4, 23, 19, 4), Circle(16, 11.5, lens)));
}

void Scanner(Pen& pen) {
  pen.Paint(RoundRect(3, 12, 17, 21, 1.5));
  pen.Paint(Capsule({19.5, 21.5}, {25, 11}, 1.6));
  pen.Paint(Capsule({22, 16}, {28.5, 28}, 0.9));
}

void Conventional(Pen& pen) {
  pen.Paint(Polygon({{5, 11}, {20, 7.5}, {20, 24.5}, {5, 21}}));
  pen.Paint(RoundRect(20.5, 5.5, 24, 26.5, 1));
  // Angles run clockwise from 3 o'clock, so 110 to 250 passes through 180 and bends round the
  // left, behind the body.
  pen.Paint(Arc({12.5, 16}, 11.5, 1.1, 110, 250));
}

void DimmerChannel(Pen& pen) {
  pen.Paint(Capsule({16, 4}, {16, 28}, 1));
  pen.Paint(RoundRect(10.5, 15, 21.5, 20.5, 1.5));
}

void Panel(Pen& pen) {
  // Squares of 6 with gaps of 2: 5 to 11, 13 to 19 and 21 to 27, which centres the block on 16.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) pen.Paint(RoundRect(5 + i * 8, 5 + j * 8, 11 + i * 8, 11 + j * 8, 1));
}

void Pixel(Pen& pen) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) pen.Paint(Circle(7 + i * 6, 7 + j * 6, 2.2));
}

void Flower(Pen& pen) {
  for (int k = 0; k < 6; ++k) {
    // Subtracting 90 degrees puts the first petal at the top, since angle 0 points right.
    const Point p = At({16, 16}, 8, k * 60.0 - 90);
    pen.Paint(Circle(p.x, p.y, 3.8));
  }
  // The petals reach in to 8 - 3.8 = 4.2, so clearing out to 4.4 trims their tips. This must come
  // before the middle is painted, or it would wipe that too; the gap left between them is 1.4
  // wide.
  pen.Erase(Circle(16, 16, 4.4));
  pen.Paint(Circle(16, 16, 3));
}

void Led(Pen& pen) {
  // The circle's diameter equals the rectangle's width, 9.5 to 22.5, so the dome runs into the
  // straight sides without a step.
  pen.Paint(Union(Circle(16, 12, 6.5), RoundRect(9.5, 12, 22.5, 20, 0)));
  pen.Paint(RoundRect(7.5, 19.5, 24.5, 22.5, 1));
  pen.Paint(Union(Capsule({12.5, 22}, {12.5, 29}, 1), Capsule({19.5, 22}, {19.5, 27}, 1)));
}

void Switchpack(Pen& pen) {
  pen.Paint(Outline(3, 7, 29, 25, 2, 1.6));
  for (int k = 0; k < 3; ++k) {
    const double x = 8 + k * 8;
    pen.Paint(Outline(x - 2.5, 11, x + 2.5, 21, 1.5, 1));
    // The middle lever sits in the lower half of its slot and the outer two in the upper half, as
    // y grows downwards.
    pen.Paint(RoundRect(x - 1.5, k == 1 ? 16 : 12, x + 1.5, k == 1 ? 20 : 16, 0.8));
  }
}

void Toggle(Pen& pen) {
  pen.Paint(Outline(4, 10, 28, 22, 6, 1.6));
  pen.Paint(Circle(21.5, 16, 3.8));
}

void Laser(Pen& pen) {
  const Colour green = Rgb(80, 255, 110);
  pen.Paint(RoundRect(3, 20, 11, 28, 1.5));
  // The beams start at (9, 22), inside the box, and are painted after it, so no gap shows where
  // they leave.
  for (const Point& end : {Point{29, 4}, Point{29, 13}, Point{20, 3}}) pen.Paint(Capsule({9, 22}, end, 0.9), green);
}

void Position(Pen& pen) {
  pen.Paint(Arrow({16, 16}, {16, 3}, 1.4, 5));
  pen.Paint(Arrow({16, 16}, {16, 29}, 1.4, 5));
  pen.Paint(Arrow({16, 16}, {3, 16}, 1.4, 5));
  pen.Paint(Arrow({16, 16}, {29, 16}, 1.4, 5));
}

void Iris(Pen& pen) {
  pen.Paint(Minus(Circle(16, 16, 12), Circle(16, 16, 4.5)));
  // Each cut ends 40 degrees further round than it starts, which slants the six gaps and makes the
  // ring look like overlapping blades. Cuts that kept one angle would give plain wedges.
  for (int k = 0; k < 6; ++k) pen.Erase(Capsule(At({16, 16}, 4.5, k * 60.0), At({16, 16}, 12, k * 60.0 + 40), 0.5));
}

void Focus(Pen& pen) {
  pen.Paint(Minus(Circle(16, 16, 11.5), Circle(16, 16, 9.5)));
  pen.Paint(Circle(16, 16, 2.5));
  for (int k = 0; k < 4; ++k) pen.Paint(Capsule(At({16, 16}, 5.5, k * 90.0), At({16, 16}, 8, k * 90.0), 1));
}

void Zoom(Pen& pen) {
  pen.Paint(Union(Capsule({5, 16}, {25, 6}, 1.3), Capsule({5, 16}, {25, 26}, 1.3)));
  // The arc closes the cone between the two edges. They rise 10 over a run of 20, about 26.6
  // degrees, hence the 27 on either side; change the edges and these angles must follow.
  pen.Paint(Arc({5, 16}, 21, 1.3, -27, 27));
  pen.Paint(Circle(5, 16, 2.6));
}

void Frost(Pen& pen) {
  for (int k = 0; k < 3; ++k) {
    const double a = k * 60.0 + 90;
    pen.Paint(Capsule(At({16, 16}, 12, a), At({16, 16}, 12, a + 180), 1.2));
    // One line through the centre makes two arms, so the branches are added at both ends; three
    // lines give six arms.
    for (double side : {a, a + 180}) {
      const Point branch = At({16, 16}, 7.5, side);
      pen.Paint(Capsule(branch, At(branch, 4, side + 45), 1));
      pen.Paint(Capsule(branch, At(branch, 4, side - 45), 1));
    }
  }
}

void Thermometer(Pen& pen) {
  // Outer shape minus inner shape leaves a wall 1.6 thick on both parts: 4 - 2.4 for the tube and
  // 5.5 - 3.9 for the bulb. Joining the parts before subtracting keeps the passage between them
  // open.
  pen.Paint(Minus(Union(Capsule({16, 6}, {16, 20}, 4), Circle(16, 24, 5.5)), Union(Capsule({16, 6}, {16, 20}, 2.4), Circle(16, 24, 3.9))));
  pen.Paint(Union(Capsule({16, 13}, {16, 22}, 1.2), Circle(16, 24, 2.8)), Rgb(255, 150, 60));
}

void Gobo(Pen& pen) {
  art::Shape holes = Circle(16, 16, 2.4);
  for (int k = 0; k < 5; ++k) {
    const Point p = At({16, 16}, 7.2, k * 72.0 - 90);
    // The holes are gathered into one shape and cut in a single step below. They reach out to 7.2
    // + 2.6 = 9.8, inside the disc's 12.5, so its edge stays whole.
    holes = Union(holes, Circle(p.x, p.y, 2.6));
  }
  pen.Paint(Minus(Circle(16, 16, 12.5), holes));
}

void PrismPart(Pen& pen) {
  // The first point is repeated at the end to close the outline.
  pen.Paint(Polyline({{16, 5}, {27, 25}, {5, 25}, {16, 5}}, 1.5));
  pen.Paint(Capsule({1.5, 18}, {12, 17}, 0.9));
  for (double y : {10.0, 15.0, 20.0}) pen.Paint(Capsule({20, 17}, {30, y}, 0.9));
}

void Display(Pen& pen) {
  pen.Paint(Outline(3, 7, 29, 25, 2, 1.6));
  pen.Text("88", {16, 16.5}, 12);
}

void Frame(Pen& pen) {
  pen.Paint(Outline(4, 4, 28, 28, 1.5, 1.4));
  pen.Paint(Polygon({{4, 4}, {28, 4}, {28, 9}, {4, 12}}));
  pen.Paint(Polygon({{28, 4}, {28, 28}, {22, 28}, {24, 4}}));
  pen.Paint(Polygon({{4, 28}, {28, 28}, {28, 25}, {4, 22}}));
  pen.Paint(Polygon({{4, 4}, {8, 4}, {10, 28}, {4, 28}}));
}

void Sliders(Pen& pen) {
  // Knob heights as y values, so the smallest, 11, is the highest knob.
  const double knobs[] = {11, 20, 15};
  for (int k = 0; k < 3; ++k) {
    const double x = 9 + k * 7;
    pen.Paint(Capsule({x, 5}, {x, 27}, 0.8));
    pen.Paint(RoundRect(x - 2.8, knobs[k] - 2, x + 2.8, knobs[k] + 2, 1));
  }
}

void Parked(Pen& pen) {
  pen.Paint(Minus(Circle(16, 16, 12.5), Circle(16, 16, 10.8)));
  pen.Text("P", {16, 16.5}, 16);
}

void Dice(Pen& pen) {
  pen.Paint(Outline(5, 5, 27, 27, 4, 1.6));
  for (const Point& p : {Point{11, 11}, Point{21, 11}, Point{16, 16}, Point{11, 21}, Point{21, 21}}) pen.Paint(Circle(p.x, p.y, 2));
}

void Pulse(Pen& pen) { pen.Paint(Polyline({{3, 22}, {9, 22}, {9, 9}, {16, 9}, {16, 22}, {22, 22}, {22, 9}, {29, 9}}, 1.3)); }

void Shake(Pen& pen) { pen.Paint(Polyline({{3, 16}, {7, 8}, {12, 24}, {16, 8}, {20, 24}, {25, 8}, {29, 16}}, 1.3)); }

void Ramp(Pen& pen) {
  pen.Paint(Polyline({{4, 27}, {4, 27}, {28, 5}}, 1.5));
  pen.Paint(Polyline({{4, 4}, {4, 28}, {28, 28}}, 0.8));
}

void Scroll(Pen& pen) {
  pen.Paint(Arrow({4, 16}, {29, 16}, 1.4, 6));
  for (double x : {8.0, 13.0, 18.0}) pen.Paint(RoundRect(x - 1.5, 8, x + 1.5, 12, 0.5));
  for (double x : {8.0, 13.0, 18.0}) pen.Paint(RoundRect(x - 1.5, 20, x + 1.5, 24, 0.5));
}

// Turning either way: two arrows round one circle.
void BothWays(Pen& pen) {
  pen.Paint(ArcArrow({16, 16}, 10, 1.5, 200, 330, 5));
  // The first arc moved on by half a turn: 200 and 330 less 180 give 20 and 150. That leaves gaps
  // of 50 degrees between the arrows.
  pen.Paint(ArcArrow({16, 16}, 10, 1.5, 20, 150, 5));
  pen.Paint(Circle(16, 16, 2.2));
}

void Pan(Pen& pen) {
  pen.Paint(Arrow({16, 16}, {3, 16}, 1.6, 6));
  pen.Paint(Arrow({16, 16}, {29, 16}, 1.6, 6));
}

void Tilt(Pen& pen) {
  pen.Paint(Arrow({16, 16}, {16, 3}, 1.6, 6));
  pen.Paint(Arrow({16, 16}, {16, 29}, 1.6, 6));
}

void Closed(Pen& pen) {
  pen.Paint(Minus(Circle(16, 16, 12), Circle(16, 16, 10.2)));
  pen.Paint(Capsule({8, 24}, {24, 8}, 1.6));
}

void Speed(Pen& pen) {
  pen.Paint(Arc({16, 21}, 11, 1.4, 180, 360));
  for (int k = 0; k <= 4; ++k) pen.Paint(Capsule(At({16, 21}, 7, 180 + k * 45.0), At({16, 21}, 9, 180 + k * 45.0), 0.8));
  // The needle points to 300 degrees, 30 past the top of the dial, which lies at 270.
  pen.Paint(Capsule({16, 21}, At({16, 21}, 9, 300), 1.4));
  pen.Paint(Circle(16, 21, 2.3));
}

void Saturation(Pen& pen) {
  pen.Paint(Circle(16, 16, 10), Rgb(235, 50, 60));
  // The rectangle covers everything right of the middle; the intersection trims it to the disc, so
  // just its right half turns pale.
  pen.Paint(Intersect(Circle(16, 16, 10), RoundRect(16, 0, 32, 32, 0)), Rgb(240, 200, 200));
  pen.Paint(Minus(Circle(16, 16, 10.8), Circle(16, 16, 10)), Colour{1, 1, 1, 0.7});
}

void Blade(Pen& pen, const std::string& which) {
  pen.Paint(Outline(5, 3, 27, 14, 1, 1.1));
  pen.Paint(Polygon({{5, 3}, {27, 3}, {27, 6}, {5, 10}}));
  pen.Text(which, {16, 23}, 11);
}

// --- Pages -----------------------------------------------------------------------------------

void AddClasses(std::vector<Picture>& pictures, Fonts& fonts) {
  // Keys must equal the text FixtureClassToString returns, letter for letter. A key that matches
  // no name is simply not used, and the name it was meant for falls back to its initials.
  const std::map<std::string, Symbol> drawings = {
      {"Scanner", Scanner},
      {"Yoke spot", [](Pen& pen) { MovingHead(pen, 2.6); }},
      {"Colour changer", symbol::ColourCircles},
      {"Strobe", symbol::Bolt},
      {"Fog", symbol::Cloud},
      {"Dimmer", symbol::HalfSun},
      {"Dimmer Channel", DimmerChannel},
      {"Conventional", Conventional},
      {"Yoke wash", [](Pen& pen) { MovingHead(pen, 5); }},
      {"Panel", Panel},
      {"Pixel", Pixel},
      {"Fan", symbol::Fan},
      {"Barrel", symbol::Barrel},
      {"Flower", Flower},
      {"Led", Led},
      {"Switchpack", Switchpack},
      {"Switch Channel", Toggle},
      {"Laser", Laser},
      {"Unknown", symbol::Question},
  };
  // The bound is inclusive because Unknown has a picture of its own, the question mark.
  for (unsigned int c = 0; c <= fixtureclass::Unknown; ++c) {
    const std::string name = FixtureClassToString(static_cast<TFixtureClass>(c));
    const auto found = drawings.find(name);
    AddTiles(pictures, "class", name, c_class_tile, found != drawings.end() ? found->second : Letters(Initials(name)), fonts);
  }
}

void AddParts(std::vector<Picture>& pictures, Fonts& fonts) {
  const std::map<std::string, Symbol> drawings = {
      {"Position", Position},        {"Dimmer", symbol::HalfSun},   {"Shutter", symbol::Bolt},
      {"Iris", Iris},                {"Focus", Focus},              {"Zoom", Zoom},
      {"Frost", Frost},              {"Colour Mix", symbol::ColourCircles}, {"Colour Fix", symbol::ColourWheel},
      {"CTC", Thermometer},          {"Gobo", Gobo},                {"Prism", PrismPart},
      {"Lamp", symbol::Bulb},        {"Reset", symbol::RotateCw},   {"Fog", symbol::Cloud},
      {"Fan", symbol::Fan},          {"LAD", Letters("LAD")},       {"Stand alone", Letters("SA")},
      {"Display", Display},          {"Barrel", symbol::Barrel},    {"Macro", Letters("M", 18)},
      {"Frame", Frame},              {"Custom", Sliders},           {"Parked", Parked},
  };
  // The first empty name ends the loop, so PartToString must return one just past the last part,
  // and a nameless part in the middle would hide those after it.
  for (unsigned int p = 0; !PartToString(static_cast<TPart>(p)).empty(); ++p) {
    const std::string name = PartToString(static_cast<TPart>(p));
    const auto found = drawings.find(name);
    AddTiles(pictures, "part", name, c_part_tile, found != drawings.end() ? found->second : Letters(Initials(name)), fonts);
  }
}

// Range icons vary their tile colour by kind, unlike the other pages, so the colour travels with
// the symbol.
struct RangeLook {
  Colour tile;
  Symbol symbol;
};

std::map<std::string, RangeLook> RangeLooks() {
  std::map<std::string, RangeLook> looks;
  const std::pair<const char*, Colour> colours[] = {
      {"Red", Rgb(235, 45, 45)},     {"Green", Rgb(45, 200, 70)},      {"Blue", Rgb(50, 95, 240)},
      {"Cold White", Rgb(220, 238, 255)}, {"Warm White", Rgb(255, 214, 150)}, {"Amber", Rgb(255, 170, 20)},
      {"UV", Rgb(140, 60, 255)},     {"Cyan", Rgb(0, 210, 230)},       {"Magenta", Rgb(230, 40, 200)},
      {"Yellow", Rgb(250, 230, 30)},
  };
  // Every colour gives two looks, such as "Red" with a plain disc and "Red LSB" with a smaller
  // disc over a note.
  for (const auto& [name, colour] : colours) {
    looks[name] = {c_colour_tile, Disc(colour)};
    looks[std::string(name) + " LSB"] = {c_colour_tile, WithNote(Disc(colour), "LSB")};
  }
  looks["Hue MSB"] = {c_colour_tile, symbol::ColourWheel};
  looks["Saturation MSB"] = {c_colour_tile, Saturation};
  // The letters are given here because the fallback would differ: Initials turns "Off" into "Of"
  // and "Idle" into "Id".
  looks["On"] = {Rgb(40, 140, 70), Letters("ON")};
  looks["Off"] = {Rgb(160, 52, 52), Letters("OFF")};
  looks["Idle"] = {c_plain_tile, Letters("IDL")};
  looks["Reserved"] = {c_plain_tile, Letters("RES")};
  looks["Control"] = {c_plain_tile, Letters("CTL")};
  looks["Control LSB"] = {c_plain_tile, WithNote(Letters("CTL"), "LSB")};
  looks["Closed"] = {c_plain_tile, Closed};
  looks["Random"] = {c_plain_tile, Dice};
  looks["Linear"] = {c_plain_tile, Ramp};
  looks["Pulse"] = {c_plain_tile, Pulse};
  looks["Shake"] = {c_plain_tile, Shake};
  looks["Index MSB"] = {c_plain_tile, Letters("IDX")};
  looks["Index LSB"] = {c_plain_tile, WithNote(Letters("IDX"), "LSB")};
  looks["Rotate CW"] = {c_motion_tile, symbol::RotateCw};
  looks["Rotate CCW"] = {c_motion_tile, symbol::RotateCcw};
  looks["Rotation"] = {c_motion_tile, BothWays};
  looks["Pan"] = {c_motion_tile, Pan};
  looks["Pan LSB"] = {c_motion_tile, WithNote(Pan, "LSB")};
  looks["Tilt"] = {c_motion_tile, Tilt};
  looks["Tilt LSB"] = {c_motion_tile, WithNote(Tilt, "LSB")};
  looks["Scroll"] = {c_motion_tile, Scroll};
  looks["Speed"] = {c_motion_tile, Speed};
  looks["Z"] = {c_motion_tile, Letters("Z", 18)};
  looks["Z LSB"] = {c_motion_tile, WithNote(Letters("Z", 18), "LSB")};
  looks["Function Manual"] = {c_function_tile, WithNote(Letters("M", 18), "FN")};
  looks["Function Scroll"] = {c_function_tile, WithNote(Scroll, "FN")};
  looks["Function Random"] = {c_function_tile, WithNote(Dice, "FN")};
  looks["Function Rotation CW"] = {c_function_tile, WithNote(symbol::RotateCw, "FN")};
  looks["Function Rotation CCW"] = {c_function_tile, WithNote(symbol::RotateCcw, "FN")};
  looks["Function Shake"] = {c_function_tile, WithNote(Shake, "FN")};
  // The note "FN+S" is all that tells this icon from "Function Rotation CW", which has the same
  // arrow and tile.
  looks["Function Scroll and Rotation CW"] = {c_function_tile, WithNote(symbol::RotateCw, "FN+S")};
  looks["Function Scroll and Rotation CCW"] = {c_function_tile, WithNote(symbol::RotateCcw, "FN+S")};
  // All eight share one drawing and differ in their text. Each lambda keeps its own string, as it
  // runs after this function has returned.
  for (const char* blade : {"1A", "1B", "2A", "2B", "3A", "3B", "4A", "4B"})
    looks[std::string("Blade ") + blade] = {c_plain_tile, [blade = std::string(blade)](Pen& pen) { Blade(pen, blade); }};
  looks["Unknown"] = {c_plain_tile, symbol::Question};
  return looks;
}

void AddRanges(std::vector<Picture>& pictures, Fonts& fonts) {
  const auto looks = RangeLooks();
  for (unsigned int t = 0; t < 64; ++t) {
    const std::string name = CDmxRange::TypeToString(static_cast<TRangeType>(t));
    // Values without a name are skipped rather than ending the loop, so gaps in the numbering do
    // no harm. A type numbered 64 or above would get no icon.
    if (name.empty()) continue;
    const auto found = looks.find(name);
    const RangeLook look = found != looks.end() ? found->second : RangeLook{c_plain_tile, Letters(Initials(name))};
    AddTiles(pictures, "range", name, look.tile, look.symbol, fonts);
  }
}

// The cells of a 3 x 3 matrix in the order a mapping numbers them, as (column, row).
std::vector<std::pair<int, int>> MappingOrder(const std::string& name) {
  std::vector<std::pair<int, int>> order;
  // The helpers append to `order`. Counting from the right mirrors the column, so rows(false)
  // begins (2, 0), (1, 0), (0, 0), (2, 1).
  const auto rows = [&](bool from_left) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) order.push_back({from_left ? c : 2 - c, r});
  };
  // Here the row changes fastest. columns(false, false) climbs the right column first: (2, 2), (2,
  // 1), (2, 0), then (1, 2).
  const auto columns = [&](bool from_left, bool from_top) {
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) order.push_back({from_left ? c : 2 - c, from_top ? r : 2 - r});
  };
  // The outer ring clockwise from the top-left corner, then the middle.
  const std::vector<std::pair<int, int>> ring = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  // `start` is an index into the ring: 0 is top left, 4 bottom right, 6 bottom left. Going the
  // other way adds size - k instead of subtracting k, so the unsigned index cannot wrap below
  // zero: from 0 it visits 0, 7, 6 and so on.
  const auto spiral = [&](size_t start, bool clockwise) {
    for (size_t k = 0; k < ring.size(); ++k) order.push_back(ring[(start + (clockwise ? k : ring.size() - k)) % ring.size()]);
    order.push_back({1, 1});
  };
  if (name == "hlvt") rows(true);
  else if (name == "hrvt") rows(false);
  else if (name == "vbhr") columns(false, false);
  else if (name == "vbhl") columns(true, false);
  else if (name == "vthl") columns(true, true);
  else if (name == "cwtl") spiral(0, true);
  else if (name == "cctl") spiral(0, false);
  else if (name == "cwbr") spiral(4, true);
  else if (name == "cwbl") spiral(6, true);
  // Still empty when the name matched no case; MappingDrawing relies on that.
  return order;
}

Symbol MappingDrawing(const std::string& name) {
  const auto order = MappingOrder(name);
  // This check also guards the drawing below, which reads the last two points of the path. An
  // order that is not empty has all nine cells.
  if (order.empty()) return symbol::Question;
  return [order](Pen& pen) {
    // Cell centres fall at 7, 16 and 25, so cell (1, 1) lies at the centre of the tile.
    const auto centre = [](std::pair<int, int> cell) { return Point{7.0 + cell.first * 9, 7.0 + cell.second * 9}; };
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) pen.Paint(Circle(7 + c * 9, 7 + r * 9, 1.6), Colour{1, 1, 1, 0.55});
    std::vector<Point> path;
    for (const auto& cell : order) path.push_back(centre(cell));
    // Copies, not references, since the last point is removed from the path next.
    const Point last = path.back(), before = path[path.size() - 2];
    path.pop_back();
    // The line covers the first eight cells and the arrow makes the last step, so the line does
    // not run on under the arrow's head.
    pen.Paint(Polyline(path, 1));
    pen.Paint(Arrow(before, last, 1, 4.5));
    // Painted last so that the green start mark covers the beginning of the line.
    pen.Paint(Circle(path.front().x, path.front().y, 3), Rgb(90, 230, 120));
  };
}

void AddMappings(std::vector<Picture>& pictures, Fonts& fonts) {
  // Unknown is left out here, unlike on the class page.
  for (unsigned int m = 0; m < matrixmapping::Unknown; ++m) {
    const std::string name = MatrixMappingToString(static_cast<TMatrixMapping>(m));
    AddTiles(pictures, "mapping", name, c_mapping_tile, MappingDrawing(name), fonts);
  }
}

// A prism of n facets: n beams around its count.
void AddPrisms(std::vector<Picture>& pictures, Fonts& fonts) {
  constexpr unsigned int c_most_facets = 16;
  for (unsigned int n = 1; n <= c_most_facets; ++n) {
    const Symbol drawing = [n](Pen& pen) {
      // The radius is 0.42 of the spacing round the circle, at most 1.9, so neighbours never
      // touch. The circumference is about 72.3: with 8 beams the share is 3.8 and the cap applies;
      // with 16 it is about 1.897, just under it.
      const double dot = std::min(1.9, 0.42 * 2 * c_pi * 11.5 / n);
      for (unsigned int k = 0; k < n; ++k) {
        // 360.0 keeps the division in floating point; whole numbers would round the step for 7
        // beams from 51.43 down to 51 and leave the ring uneven.
        const Point p = At({16, 16}, 11.5, -90 + 360.0 * k / n);
        pen.Paint(Circle(p.x, p.y, dot), Rgb(150, 220, 255));
      }
      pen.Text(std::to_string(n), {16, 16.5}, n < 10 ? 13 : 11);
    };
    pictures.push_back(Tile("prism", "facet_" + std::to_string(n), c_prism, c_prism_tile, drawing, fonts));
  }
}

// --- Languages: a flag where the language has one plain flag, else its first letters. ---------

using FlagDrawing = std::function<void(Pen&, const art::Shape&)>;

void AddFlag(std::vector<Picture>& pictures, const std::string& label, const FlagDrawing& draw, Fonts& fonts) {
  for (int size : c_icon_sizes) {
    Canvas c(size, size, Colour{0, 0, 0, 0}, c_samples);
    Pen pen(c, fonts, c_white, size / 32.0);
    // The field is 30 by 20 units, centred in the square, with no tile behind it. Drawings must
    // intersect what they paint with it, or they would spill over the rounded corners.
    const art::Shape field = RoundRect(1, 6, 31, 26, 2.5);
    draw(pen, field);
    // Comes after the drawing so that the edge stays visible, even along a black stripe.
    pen.Paint(Outline(1, 6, 31, 26, 2.5, 0.8), Colour{1, 1, 1, 0.35});
    pictures.push_back({"glyphs/language", label, c.ToImage()});
  }
}

void Stripes(Pen& pen, const art::Shape& field, std::vector<Colour> colours) {
  // 20 is the height of the field and 6 its top, as set in AddFlag. Three colours give bands of
  // about 6.67, ending at 12.67, 19.33 and 26.
  const double band = 20.0 / colours.size();
  // The bands run from 0 to 32, wider than the field, and the intersection cuts them to its
  // outline.
  for (size_t k = 0; k < colours.size(); ++k) pen.Paint(Intersect(field, RoundRect(0, 6 + k * band, 32, 6 + (k + 1) * band, 0)), colours[k]);
}

void UnionFlag(Pen& pen, const art::Shape& field) {
  const Colour blue = Rgb(1, 33, 105), red = Rgb(200, 16, 46);
  // The layers build up from the back: blue, white diagonals, red diagonals, white cross, red
  // cross. Each covers part of the one before, so the order cannot change.
  pen.Paint(field, blue);
  pen.Paint(Intersect(field, Union(Capsule({1, 6}, {31, 26}, 2.6), Capsule({1, 26}, {31, 6}, 2.6))), c_white);
  pen.Paint(Intersect(field, Union(Capsule({1, 6}, {31, 26}, 0.9), Capsule({1, 26}, {31, 6}, 0.9))), red);
  pen.Paint(Intersect(field, Union(RoundRect(12.5, 0, 19.5, 32, 0), RoundRect(0, 12.5, 32, 19.5, 0))), c_white);
  // The red bars are 4 wide inside white ones of 7, which leaves a white border of 1.5 on either
  // side.
  pen.Paint(Intersect(field, Union(RoundRect(14, 0, 18, 32, 0), RoundRect(0, 14, 32, 18, 0))), red);
}

void AddLanguages(std::vector<Picture>& pictures, Fonts& fonts, const std::filesystem::path& folder) {
  std::set<std::string> labels;  // sorted, whatever order the folder lists
  std::error_code error;
  // Given an error code, the iterator for a folder that cannot be opened is an empty range instead
  // of an exception, and no language icons are added. The label is the file name without ".xml".
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") labels.insert(entry.path().stem().string());
  for (const std::string& label : labels) {
    if (label == "Deutsch") {
      AddFlag(pictures, label, [](Pen& pen, const art::Shape& field) { Stripes(pen, field, {Rgb(0, 0, 0), Rgb(221, 0, 0), Rgb(255, 206, 0)}); }, fonts);
    } else if (label == "English") {
      AddFlag(pictures, label, UnionFlag, fonts);
    } else {
      std::string letters = label.substr(0, 2);
      // Only the first letter is raised, so "dansk" gives "Da". The check comes first because an
      // empty string has no letter to change.
      if (!letters.empty()) letters[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(letters[0])));
      AddTiles(pictures, "language", label, c_plain_tile, Letters(letters), fonts);
    }
  }
}

}  // namespace

void AddIconPages(std::vector<Picture>& pictures, Inputs& inputs) {
  AddClasses(pictures, inputs.fonts);
  AddParts(pictures, inputs.fonts);
  AddRanges(pictures, inputs.fonts);
  AddMappings(pictures, inputs.fonts);
  AddPrisms(pictures, inputs.fonts);
  // An empty path means no language folder was given, and the page is left out; the other pages do
  // not depend on it.
  if (!inputs.languages.empty()) AddLanguages(pictures, inputs.fonts, inputs.languages);
}

}  // namespace art
