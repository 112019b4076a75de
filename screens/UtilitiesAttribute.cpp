/*
 * Paints a value into a grid cell: DrawAttribute picks a helper by the attribute, and the helper
 * reads the value, finds a wheel slot or gobo if it needs one, and draws straight into the
 * caller's image. The switch, colour and gobo helpers return before touching the cell when the
 * value has the wrong type or leads to no picture, so what the caller had there stays visible. The
 * two graph functions lay down stripes, then text, then colour, and dim the unlit part last.
 * Colours from a slot or an argument are gathered into a list first, so one function decides
 * between fill, diagonal and pie.
 */
#include "screens/UtilitiesAttribute.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Printf.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxPersonality.h"
#include "ui/Alignment.h"
#include "ui/Area.h"
#include "ui/FontManager.h"
#include "ui/GlyphManager.h"

namespace {

constexpr const char* c_font = "Arial";
constexpr float c_faint = 0.3f;

// A row count from a float, truncated and kept within what a rectangle holds.
int Rows(float rows) {
  // The negated test also sends NaN to 0. Casting NaN, or a float beyond the range of int, to int
  // is undefined, which is why the upper end is capped before the cast as well.
  if (!(rows > 0.0f)) return 0;
  return rows >= static_cast<float>(CRect::c_max_side) ? CRect::c_max_side : static_cast<int>(rows);
}

// The value's text in a clear box sized by the widest text of its kind, centred on the image: copied
// over it, or with alpha_map its grey level becomes the image's alpha.
void DrawGraphText(COrlamoImage& image, const std::string& text, const char* widest, const CColour16& colour,
                   bool alpha_map) {
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  if (width <= 20) return;
  TTF_Font* font = CFontManager::Instance().GetFont(c_font, width > 30 ? 12 : 10);
  unsigned int box_width = 0, box_height = 0;
  // Measuring the widest text instead of the actual one keeps the box at one size and place while
  // the digits change, for example from 9 to 100.
  CArea2::GetTextSize(widest, box_width, box_height, font);
  COrlamoImage box;
  box.Resize(box_width, box_height, true);
  CArea2::RenderTextToImage(box, text, CColour8(), CColour8(colour), font,
                            CPoint(static_cast<int>(box.GetWidth() / 2), static_cast<int>(box.GetHeight() / 2)),
                            ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
  const int x = width / 2 - box.GetWidth() / 2;
  const int y = height / 2 - box.GetHeight() / 2;
  if (alpha_map) {
    // The rendered text keeps its colour where it has no ink: only premultiplied is its grey the ink.
    for (unsigned int row = 0; row < box.GetHeight(); ++row)
      for (unsigned int column = 0; column < box.GetWidth(); ++column) {
        const CColour8 pixel = box.GetPixel(column, row);
        const int a = pixel.GetAlpha();
        // Multiplying by alpha turns the blank areas black: red 200 at alpha 128 becomes 200 * 128
        // / 255 = 100, and at alpha 0 it becomes 0. The alpha is then set to 255, since the grey
        // now carries the ink.
        box.SetPixel(column, row, CColour8(pixel.GetRed() * a / 255, pixel.GetGreen() * a / 255,
                                           pixel.GetBlue() * a / 255, 255));
      }
    image.AlphaMap(x, y, box);
  } else {
    image.Draw(x, y, box, false);
  }
}

// The picture stretched into a square of the cell's shorter side, then the square over the whole
// cell. An empty picture (a missing glyph or an unreadable gobo file) leaves the cell as it was.
void DrawThroughSquare(COrlamoImage& cell, COrlamoImage& square, const COrlamoImage& picture) {
  if (picture.GetWidth() == 0 || picture.GetHeight() == 0) return;
  square.StretchDraw(picture, true);
  cell.StretchDraw(square, true);
}

// Takes only the cell's size, none of its pixels: a cell of 60 x 40 gives a blank 40 x 40 square.
COrlamoImage SquareOf(const COrlamoImage& cell) {
  COrlamoImage square;
  square.Resize(cell.GetWidth(), cell.GetHeight(), true);
  square.ShrinkToProportion(1.0f);
  return square;
}

// The slot an Unsigned value names on the wheel that carries the attribute; null otherwise.
const CPrxPersSlot* SlotOf(TAttribute attribute, const CArg& value, const CPrxPersonality& personality) {
  // The type is tested before the value is read as an index. An attribute without a wheel and an
  // index equal to or above the slot count both give null, so callers need only the one check.
  if (value.GetType() != atUnsigned) return nullptr;
  const CPrxPersWheel* wheel = personality.GetItemWheelAttribute(attribute);
  const unsigned int index = value;
  return wheel && index < wheel->GetCountSlot() ? wheel->GetItemSlot(index) : nullptr;
}

// An off value shows the same icon for each of these attributes; an on value picks its own, with
// Reset taken by the default branch.
void DrawSwitch(TAttribute attribute, const CArg& value, COrlamoImage& cell) {
  if (value.GetType() != atBool) return;
  std::string glyph = "attribute_off";
  if (static_cast<bool>(value)) {
    switch (attribute) {
      case attribute::Shutter: glyph = "shutter_on"; break;
      case attribute::LampOn: glyph = "lamp_on"; break;
      case attribute::LampOff: glyph = "lamp_off"; break;
      default: glyph = "reset"; break;
    }
  }
  const CGlyphManager& glyphs = CGlyphManager::Instance();
  COrlamoImage picture;
  if (attribute == attribute::LampOn) {
    glyphs.Get(picture, CGlyphManager::c_page_display, glyph, 32);
  } else {
    picture = glyphs.Get(CGlyphManager::c_page_display, glyph, 32);
  }
  if (picture.GetWidth() == 0 || picture.GetHeight() == 0) return;
  cell.StretchDraw(picture, true);
}

// Colours carried by the value itself come first; the wheel is searched only when the value is not
// of the colour type.
void DrawColours(TAttribute attribute, const CArg& value, const CPrxPersonality& personality, COrlamoImage& cell) {
  if (value.GetType() == atColour) {
    DrawMultiColour(value, cell);
  } else if (const CPrxPersSlot* slot = SlotOf(attribute, value, personality)) {
    DrawMultiColour(slot, cell);
  }
}

void DrawGobo(TAttribute attribute, const CArg& value, const CPrxPersonality& personality, COrlamoImage& cell,
              CPrxGoboManager* gobos) {
  CPrxGobo* gobo = nullptr;
  const TArgumentType type = value.GetType();
  // A name, even one attached to an unsigned value, takes precedence over the index. When there is
  // no library or it finds no gobo by that name, the slot is not tried instead and the cell stays
  // as it was.
  if (type == atString || (type == atUnsigned && !value.GetString().empty())) {
    gobo = gobos ? gobos->StringToGobo(value.GetString()) : nullptr;
  } else if (const CPrxPersSlot* slot = SlotOf(attribute, value, personality)) {
    gobo = slot->GetGobo();
  }
  if (!gobo) return;
  COrlamoImage square = SquareOf(cell);
  DrawThroughSquare(cell, square, gobo->GetImage());
}

void DrawPrism(const CArg& value, COrlamoImage& cell) {
  // Zero is raised to 1, so facet_1 is the lowest glyph name asked for. The glyph is requested at
  // the side of the square it is drawn into.
  const unsigned int facets = std::max(static_cast<unsigned int>(value), 1u);
  COrlamoImage square = SquareOf(cell);
  const COrlamoImage picture = CGlyphManager::Instance().Get("prism", strfmt::Printf("facet_%u", facets), square.GetWidth());
  DrawThroughSquare(cell, square, picture);
}

void DrawText(const CArg& value, const CColour8& foreground, const CColour8& background, COrlamoImage& cell) {
  std::string text;
  switch (value.GetType()) {
    case atUnsigned: text = strfmt::Printf("%u", static_cast<unsigned int>(value)); break;
    case atFloat: text = strfmt::Printf("%.0f%%", static_cast<double>(static_cast<float>(value) * 100.0f)); break;
    case atBool: text = static_cast<bool>(value) ? "on" : "off"; break;
    // Other types leave the text empty, but the cell is still filled with the background. Floats
    // are rounded here, so 0.256 reads 26%.
    default: break;
  }
  cell.Fill(background, false);
  CArea2::RenderTextToImage(cell, text, foreground, c_font, 10,
                            CPoint(cell.GetWidth() / 2, cell.GetHeight() / 2), ALIGNMENT_CENTRE, ALIGNMENT_CENTRE);
}

}  // namespace

// The value's type is not checked here: the level attributes convert it to float directly, while
// the switch, colour and gobo helpers test it themselves. Dimmer is the one graph that gets its
// percentage written. An attribute added without a case of its own ends up in DrawText.
void DrawAttribute(TAttribute attribute, const CArg& value, const CColour8& foreground, const CColour8& background,
                   const CPrxPersonality& personality, COrlamoImage& cell, CPrxGoboManager* gobos) {
  using namespace attribute;
  switch (attribute) {
    // These leave the cell unpainted, unlike Frame and Parked below, which clear it to the
    // background.
    case Position:
    case Shape:
    case IntensityFX:
    case IrisFX:
    case ColourMixFX: return;
    case Dimmer: DrawGraph(cell, static_cast<float>(value), CColour16(foreground), true); return;
    case Speed:
    case Iris:
    case Focus:
    case Zoom:
    case Frost:
    case StrobeLinear:
    case StrobePulse:
    case StrobeRandom:
    case Colour1Scroll:
    case Colour2Scroll:
    case Colour3Scroll:
    case Colour1Random:
    case Colour2Random:
    case Ctc:
    case GoboScroll:
    case GoboIndex:
    case PrismIndex:
    case Fog:
    case Fan:
    case Custom1:
    case Custom2:
    case Custom3:
    case Custom4:
    case Custom5:
    case Custom6:
    case Custom7:
    case Custom8: DrawGraph(cell, static_cast<float>(value), CColour16(foreground), false); return;
    case Gobo1Rotation:
    case Gobo2Rotation:
    case Gobo3Rotation:
    case PrismRotation: DrawGraphSigned(cell, static_cast<float>(value), CColour16(foreground), false); return;
    case Shutter:
    case LampOn:
    case LampOff:
    case Reset: DrawSwitch(attribute, value, cell); return;
    case ColourRGB: cell.Fill(value.GetColour().GetRenderRGBCWAU(), false); return;
    case ColourCMY:
    case Colour1:
    case Colour2:
    case Colour3: DrawColours(attribute, value, personality, cell); return;
    case Gobo1:
    case Gobo2:
    case Gobo3: DrawGobo(attribute, value, personality, cell, gobos); return;
    // The parameter called attribute does not hide the namespace here, because the lookup of a
    // name before :: ignores variables.
    case attribute::Prism: DrawPrism(value, cell); return;
    case attribute::Frame:
    case Parked: cell.Fill(background, false); return;
    default: DrawText(value, foreground, background, cell); return;
  }
}

void DrawMultiColour(const std::vector<CColour8>& colours, COrlamoImage& image) {
  const unsigned int n = static_cast<unsigned int>(colours.size());
  const unsigned int width = image.GetWidth();
  const unsigned int height = image.GetHeight();
  if (n == 0) return;
  if (n == 1) {
    image.Fill(colours[0], false);
    return;
  }
  // Whole degrees per sector; past 360 colours a sector is one degree wide.
  const float sector = static_cast<float>(std::max(360u / n, 1u));
  for (unsigned int y = 0; y < height; ++y) {
    for (unsigned int x = 0; x < width; ++x) {
      // The split follows x + y = width, a 45 degree line whatever the proportions. In a 60 x 20
      // image row 0 is all first colour, while row 19 changes to the second at x = 41, so the
      // second gets just the lower right corner.
      unsigned int index = x + y < width ? 0 : 1;
      if (n > 2) {
        // With 7 colours a sector is 360 / 7 = 51 degrees and the seven end at 357, so an angle of
        // 358 gives slice 7, which the cap lowers to 6. An angle rounded to just under zero would
        // give slice -1; the test for slice > 0 keeps it from the cast to unsigned, which is
        // undefined for negative floats.
        const float slice = std::floor(GetAngleTowardsCenter(static_cast<int>(x), static_cast<int>(y),
                                                             static_cast<int>(width), static_cast<int>(height)) /
                                       sector);
        // The whole-degree sectors leave a gap before 360 degrees; it goes to the last colour.
        index = slice > 0.0f ? static_cast<unsigned int>(std::min(slice, static_cast<float>(n - 1))) : 0;
      }
      image.SetPixel(x, y, colours[index]);
    }
  }
}

void DrawMultiColour(const CPrxPersSlot* slot, COrlamoImage& image) {
  if (!slot) return;
  std::vector<CColour8> colours;
  for (unsigned int i = 0; i < slot->GetCountColour(); ++i) colours.push_back(slot->GetColour(i));
  DrawMultiColour(colours, image);
}

void DrawMultiColour(const CArg& value, COrlamoImage& image) {
  std::vector<CColour8> colours;
  const unsigned int count = std::min(value.GetCountColour(), CArg::c_max_colours);
  for (unsigned int i = 0; i < count; ++i) colours.push_back(CColour8(value.GetColour(i)));
  DrawMultiColour(colours, image);
}

void DrawGraph(COrlamoImage& image, float value, const CColour16& colour, bool text) {
  CGlyphManager::Instance().GetZebra(image);
  if (text) {
    // Truncation lets 100 appear only at a full level: 0.999 shows 99 here, where the rounding in
    // DrawGraphSigned would show +100. The range test fails for NaN too, so the cast to long long
    // stays defined.
    const float percent = std::trunc(value * 100.0f);
    const long long whole = percent > -1e9f && percent < 1e9f ? static_cast<long long>(percent) : 0;
    DrawGraphText(image, std::to_string(whole), "100", colour, false);
  }
  image.Fill(colour.GetRenderRGBCWAU(), true);
  // Dims from the top down: at height 40 a value of 0.25 dims 30 rows and leaves the lower 10 at
  // full strength. A value above 1 gives a negative row count, which Rows turns into 0, so the bar
  // is simply full.
  image.DimAlpha(c_faint, CRect(image.GetWidth(), Rows(static_cast<float>(image.GetHeight()) * (1.0f - value))));
}

void DrawGraphSigned(COrlamoImage& image, float value, const CColour16& colour, bool text) {
  CGlyphManager::Instance().GetZebra(image);
  if (text) DrawGraphText(image, strfmt::Printf("%+.0f", static_cast<double>(value * 100.0f)), "+100", colour, true);
  image.Fill(colour.GetRenderRGBCWAU(), true);
  const float height = image.GetHeight();
  // A dimmed band at each end leaves the bar between them. At height 40 a value of 0.5 gives a top
  // band of 10 rows and a bottom band of 20, so rows 10 to 19 stay lit; -0.5 gives 20 and 10, so
  // rows 20 to 29 do. At 0 each band takes half, and an odd height such as 41 keeps its middle row
  // lit, as 20.5 truncates to 20.
  const int top = Rows(height * (value < 0.0f ? 0.5f : (1.0f - value) * 0.5f));
  image.DimAlpha(c_faint, CRect(image.GetWidth(), top));
  const int bottom = Rows(height * (value > 0.0f ? 0.5f : (1.0f + value) * 0.5f));
  CRect lower(image.GetWidth(), bottom);
  lower.SetTop(image.GetHeight() - bottom);
  image.DimAlpha(c_faint, lower);
}

float GetAngleTowardsCenter(int x, int y, int width, int height) {
  const float dx = static_cast<float>(x) - static_cast<float>(width) / 2.0f;
  const float dy = static_cast<float>(y) - static_cast<float>(height) / 2.0f;
  // Passing dx first measures the angle from the vertical: left of the centre gives -90 + 180 =
  // 90, below it 180, right of it 270. Exactly above, dx = 0 gives 360 and not 0, which puts that
  // column of a pie in the last sector; the centre itself gives 180.
  const float degrees = std::atan2(dx, dy) * 180.0f;
  return static_cast<float>(static_cast<double>(degrees) / std::numbers::pi + 180.0);
}
