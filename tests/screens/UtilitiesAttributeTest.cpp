/*
 * Checks how attribute values are painted into small cells, mainly by comparing the drawn image
 * with one built here from flat fills, striped bars and rendered text. The fixture feeds a model's
 * mirror by hand and loads flat-coloured pictures, so the colour a gobo or glyph must leave in a
 * cell is known beforehand. Attribute cells and pies start out filled with a sentinel colour,
 * which lets a draw that should paint nothing be told from one that painted something. The tests
 * without the fixture pin which pixel of a pie belongs to which colour and the angle that decides
 * it.
 */
#include "screens/UtilitiesAttribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "proxy/ProxyBuilder.h"
#include "proxy/PrxGoboLibrary.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersonality.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/support/GeneratedPictures.h"
#include "tests/support/ImageHelpers.h"
#include "tests/support/PaintHarness.h"
#include "ui/Area.h"
#include "ui/FontManager.h"

using support::Item;

namespace {

// No expected picture uses this colour, so a cell that still equals it everywhere was not painted
// at all.
const CColour8 c_sentinel(1, 2, 3, 4);
const CColour8 c_foreground(240, 200, 40, 255);
const CColour8 c_background(10, 20, 30, 255);
// The foreground at three quarters, as the bars are recoloured.
const CColour8 c_bar(180, 150, 30, 255);

// Seven colours that differ from one another and from the sentinel.
std::vector<CColour8> Palette(unsigned int n) {
  std::vector<CColour8> colours;
  // Red climbs by 30 from 20, so seven colours end at 200 and eight at 230. A ninth would need
  // 260, which no longer fits a byte.
  for (unsigned int i = 0; i < n; ++i) colours.push_back(CColour8(static_cast<int>(30 * i + 20), 100, 200, 255));
  return colours;
}

// The two leading zeros of the path are the first manufacturer and its first model, the pair the
// fixture later takes its personality from. Slot and colour items lengthen the same path by one
// index each.
Item WheelItem(int wheel, TCmdCommand command, CArg a1 = CArg(), CArg a2 = CArg()) {
  return {rcp::PersModelWheel, command, {0, 0, wheel}, std::move(a1), std::move(a2)};
}
Item SlotItem(int wheel, int slot, TCmdCommand command, CArg a1 = CArg()) {
  return {rcp::PersModelSlot, command, {0, 0, wheel, slot}, std::move(a1)};
}
Item ColourItem(int wheel, int slot, int colour, const CColour8& value) {
  return {rcp::PersModelSlotColour, cmd::GetValue, {0, 0, wheel, slot, colour}, CArg(value), CArg("c")};
}

// Fonts and flat-coloured glyphs and gobos, and one model mirror fed as the engine would answer,
// without an engine: two Colour Fix parts (the second with a one-colour and a seven-colour slot)
// and a Gobo part whose first slot holds the first gobo of the library "Gamma".
class UtilitiesAttributeTest : public testing::Test {
 protected:
  // The order matters: the gobos are loaded before GoboTag() reads a tag from them, and the mirror
  // is filled level by level before the personality is made from it.
  UtilitiesAttributeTest() : m_pictures(support::GeneratedPictures::Shared()) {
    CFontManager::Instance().Load(support::PaintHarness::FontFolder());
    m_pictures.LoadGobos(*Gobos());
    support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}});
    // Level by level, as the answers come: each batch fills in what the one before created.
    support::Feed(m_root, {{rcp::PersModel, cmd::GetCountWheel, {0, 0}, CArg(3u)}});
    // The second argument is the number of slots: one for the first colour part, two each for the
    // second colour part and the gobo part. The next batch addresses slots 0 and 1 of the latter
    // two.
    support::Feed(m_root, {WheelItem(0, cmd::ccGetPart, CArg(part::ColourFix), CArg(1u)),
                           WheelItem(1, cmd::ccGetPart, CArg(part::ColourFix), CArg(2u)),
                           WheelItem(2, cmd::ccGetPart, CArg(part::Gobo), CArg(2u))});
    // Both gobo slots are given their kind, but only slot 0 receives a gobo in the batch after
    // this one. Slot 1 stays empty for the case of a slot without gobo.
    support::Feed(m_root, {SlotItem(1, 0, cmd::GetCount, CArg(1u)), SlotItem(1, 1, cmd::GetCount, CArg(7u)),
                           SlotItem(2, 0, cmd::ccGetPart, CArg(part::Gobo)),
                           SlotItem(2, 1, cmd::ccGetPart, CArg(part::Gobo))});
    // The single colour of slot 0 is the palette's fourth, red 110, and not its first. A cell
    // painted with the first palette colour by mistake would therefore show up.
    std::vector<Item> colours = {ColourItem(1, 0, 0, Palette(7)[3]), SlotItem(2, 0, cmd::ccGetGobo, CArg(GoboTag()))};
    for (int c = 0; c < 7; ++c) colours.push_back(ColourItem(1, 1, c, Palette(7)[c]));
    support::Feed(m_root, colours);
    CPrxPersManufacturer* maker = m_root.GetPersonalityManager()->GetItem(0);
    m_personality = CPrxPersonality(maker, maker->GetItem(0), nullptr);
  }

  CPrxGoboManager* Gobos() const { return m_root.GetGoboManager(); }
  std::string GoboTag() const { return Gobos()->GetItem("Gamma")->GetItem(0u)->GetTag(); }
  // The pictures are keyed by library and label, not by tag, so the expected colour is found by
  // another route than the tag handed to the drawing code.
  CColour8 GoboColour() const {
    return m_pictures.Colour("gobo", "Gamma/" + Gobos()->GetItem("Gamma")->GetItem(0u)->GetLabel());
  }
  CColour8 Glyph(const std::string& page, const std::string& name) const { return m_pictures.Colour(page, name); }

  // Returns the cell after one draw over the sentinel. With with_gobos false the drawing gets a
  // null gobo manager, so a tag has nowhere to be looked up.
  COrlamoImage Draw(TAttribute attribute, const CArg& value, unsigned int width, unsigned int height,
                    bool with_gobos = true) const {
    COrlamoImage cell = support::Solid(width, height, c_sentinel);
    DrawAttribute(attribute, value, c_foreground, c_background, m_personality, cell, with_gobos ? Gobos() : nullptr);
    return cell;
  }

  const support::GeneratedPictures& m_pictures;
  support::RecordingEngine m_engine;
  // Declared after the engine whose address it takes and before the personality made from its
  // mirrors. Members are destroyed in reverse, so the personality goes first and the engine
  // outlives the proxies.
  CProxyBuilder m_root{&m_engine};
  CPrxPersonality m_personality;
};

// The text as the toolkit draws it in a clear box of the size of `widest`, Arial at that size.
COrlamoImage TextBox(const std::string& text, const char* widest, int size) {
  TTF_Font* font = CFontManager::Instance().GetFont("Arial", size);
  unsigned int width = 0, height = 0;
  // The box is measured on the widest text and not on the one drawn, so "50" sits centred in a box
  // as wide as "100" and the box keeps its size whatever the level.
  CArea2::GetTextSize(widest, width, height, font);
  COrlamoImage box;
  box.Resize(width, height, true);
  CArea2::RenderTextToImage(box, text, CColour8(), c_foreground, font, CPoint(width / 2, height / 2), ALIGNMENT_CENTRE,
                            ALIGNMENT_CENTRE);
  return box;
}

// A striped bar: even rows opaque, odd rows clear, all in c_bar; the faint rows at alpha 76. With
// a text box, its alpha replaces the stripes where it is placed, centred.
COrlamoImage Bar(unsigned int width, unsigned int height, const std::function<bool(unsigned int)>& faint,
                 const COrlamoImage* text = nullptr) {
  COrlamoImage bar(width, height);
  // The two halves are rounded down separately, and this must match the drawing to the pixel. A
  // box 17 wide in a bar of 40 starts at 20 - 8 = 12, while (40 - 17) / 2 would give 11.
  const int left = text ? static_cast<int>(width / 2 - text->GetWidth() / 2) : 0;
  const int top = text ? static_cast<int>(height / 2 - text->GetHeight() / 2) : 0;
  for (unsigned int y = 0; y < height; ++y) {
    for (unsigned int x = 0; x < width; ++x) {
      unsigned int alpha = y % 2 == 0 ? 255 : 0;
      const int bx = static_cast<int>(x) - left, by = static_cast<int>(y) - top;
      // Inside the box the text's alpha is taken even where it is zero, so the stripes vanish
      // between the letters as well.
      if (text && bx >= 0 && by >= 0 && bx < text->GetWidth() && by < text->GetHeight())
        alpha = text->GetPixel(static_cast<unsigned int>(bx), static_cast<unsigned int>(by)).GetAlpha();
      // Applied after the text, so letters in a faint row fade with it: alpha 255 becomes 76 and
      // 128 becomes 38, both rounded down.
      if (faint(y)) alpha = alpha * 3 / 10;
      CColour8 pixel = c_bar;
      pixel.SetAlpha(static_cast<unsigned char>(alpha));
      bar.SetPixel(x, y, pixel);
    }
  }
  return bar;
}

// The background with the text centred, Arial 10.
COrlamoImage TextCell(unsigned int width, unsigned int height, const std::string& text) {
  COrlamoImage cell = support::Solid(width, height, c_background);
  CArea2::RenderTextToImage(cell, text, c_foreground, "Arial", 10, CPoint(width / 2, height / 2), ALIGNMENT_CENTRE,
                            ALIGNMENT_CENTRE);
  return cell;
}

// With an empty list the result is the plain sentinel image, which is how drawing nothing is
// recognised.
COrlamoImage Pie(const std::vector<CColour8>& colours, unsigned int width, unsigned int height) {
  COrlamoImage image = support::Solid(width, height, c_sentinel);
  DrawMultiColour(colours, image);
  return image;
}

// Both ends are included: rows 10 to 14 are five rows.
bool Rows(unsigned int y, unsigned int first, unsigned int last) { return y >= first && y <= last; }

}  // namespace

TEST_F(UtilitiesAttributeTest, EachAttributePaintsItsOwnKindOfCell) {
  const COrlamoImage untouched = support::Solid(30, 20, c_sentinel);
  const COrlamoImage text50 = TextBox("50", "100", 12);
  const COrlamoImage text50small = TextBox("50", "100", 10);
  // These three checks keep the table meaningful. The box must have room for digits, the font must
  // leave ink, and the two sizes must differ, or the 25 wide case could not tell Arial 10 from
  // Arial 12.
  ASSERT_GT(text50.GetWidth(), 10u);
  ASSERT_NE(text50, TextBox("", "100", 12)) << "the shipped Arial draws ink";
  ASSERT_NE(text50, text50small);
  // Three quarters of 200, 100 and 40 are 150, 75 and 30. The expected cell has 63 more in each
  // channel for the full cold white: 213, 138 and 93.
  CColour16 cold(200, 100, 40, 255);
  cold.SetCold(1.0f);
  CArg two_colours(CColour8(255, 0, 0, 255));
  two_colours.AddColour(CColour16(0, 0, 255));
  CArg four_colours(two_colours);
  four_colours.AddColour(CColour16(0, 255, 0));
  four_colours.AddColour(CColour16(255, 255, 0));
  // The gobo part has only slots 0 and 1, so index 2 leads to no slot there and the expected gobo
  // has to come from the tag.
  CArg tagged_index(2u);
  tagged_index.SetString(GoboTag());

  // The gobo flag stands last and has a default, so a row names it only when it wants the library
  // left out.
  struct Case {
    const char* what;
    TAttribute attribute;
    CArg value;
    unsigned int width, height;
    COrlamoImage expected;
    bool with_gobos = true;
  };
  const auto solid = [](unsigned int w, unsigned int h, const CColour8& c) { return support::Solid(w, h, c); };
  // Bars fill from the bottom of 20 rows: level 0.5 leaves rows 0 to 9 faint, 0.25 leaves rows 0
  // to 14, and 1.5 and -0.1 count as full and empty. Rotations start at the middle, where half of
  // the 10 rows on one side makes five strong ones: 10 to 14 for -0.5, 5 to 9 for 0.5. An index on
  // Colour2 is looked up in the second colour part, while an argument that carries colours, as on
  // Colour3, needs no such part.
  const Case cases[] = {
      {"dimmer at half: lower half strong, level in Arial 12", attribute::Dimmer, CArg(0.5f), 40, 20,
       Bar(40, 20, [](unsigned int y) { return y < 10; }, &text50)},
      {"20 wide shows no text", attribute::Dimmer, CArg(0.5f), 20, 20, Bar(20, 20, [](unsigned int y) { return y < 10; })},
      {"25 wide: Arial 10", attribute::Dimmer, CArg(0.5f), 25, 20,
       Bar(25, 20, [](unsigned int y) { return y < 10; }, &text50small)},
      {"a plain level has no text", attribute::Zoom, CArg(0.25f), 40, 20, Bar(40, 20, [](unsigned int y) { return y < 15; })},
      {"full level dims nothing", attribute::Custom8, CArg(1.5f), 40, 20, Bar(40, 20, [](unsigned int) { return false; })},
      {"no level dims everything", attribute::Speed, CArg(-0.1f), 40, 20, Bar(40, 20, [](unsigned int) { return true; })},
      {"negative rotation grows down from the middle", attribute::Gobo1Rotation, CArg(-0.5f), 40, 20,
       Bar(40, 20, [](unsigned int y) { return !Rows(y, 10, 14); })},
      {"positive rotation grows up from the middle", attribute::PrismRotation, CArg(0.5f), 40, 20,
       Bar(40, 20, [](unsigned int y) { return !Rows(y, 5, 9); })},
      {"no rotation dims every row", attribute::Gobo3Rotation, CArg(0.0f), 40, 20, Bar(40, 20, [](unsigned int) { return true; })},
      {"position untouched", attribute::Position, CArg(0.5f), 30, 20, untouched},
      {"iris FX untouched", attribute::IrisFX, CArg(0.5f), 30, 20, untouched},
      {"RGB at three quarters, cold white added", attribute::ColourRGB, CArg(cold), 30, 20,
       solid(30, 20, CColour8(213, 138, 93, 255))},
      {"two colours split on the anti-diagonal", attribute::Colour1, two_colours, 30, 30,
       Pie({CColour8(255, 0, 0, 255), CColour8(0, 0, 255, 255)}, 30, 30)},
      {"four colours in quarters", attribute::Colour3, four_colours, 30, 30,
       Pie({CColour8(255, 0, 0, 255), CColour8(0, 0, 255, 255), CColour8(0, 255, 0, 255), CColour8(255, 255, 0, 255)},
           30, 30)},
      {"slot of one colour", attribute::Colour2, CArg(0u), 30, 20, solid(30, 20, Palette(7)[3])},
      {"slot of seven colours", attribute::Colour2, CArg(1u), 30, 30, Pie(Palette(7), 30, 30)},
      {"slot index past a two-slot wheel", attribute::Colour2, CArg(3u), 30, 20, untouched},
      {"no third colour wheel", attribute::Colour3, CArg(0u), 30, 20, untouched},
      {"a float is no colour", attribute::Colour1, CArg(0.5f), 30, 20, untouched},
      {"prism 0 counts as one facet", attribute::Prism, CArg(0u), 30, 20, solid(30, 20, Glyph("prism", "facet_1"))},
      {"prism of six facets", attribute::Prism, CArg(6u), 30, 20, solid(30, 20, Glyph("prism", "facet_6"))},
      {"prism without such a glyph", attribute::Prism, CArg(40u), 30, 20, untouched},
      {"lamp off with a float", attribute::LampOff, CArg(0.0f), 30, 20, untouched},
      {"lamp off false", attribute::LampOff, CArg(false), 30, 20, solid(30, 20, Glyph("display", "attribute_off"))},
      {"lamp off true", attribute::LampOff, CArg(true), 30, 20, solid(30, 20, Glyph("display", "lamp_off"))},
      {"lamp on true", attribute::LampOn, CArg(true), 30, 20, solid(30, 20, Glyph("display", "lamp_on"))},
      {"shutter true", attribute::Shutter, CArg(true), 30, 20, solid(30, 20, Glyph("display", "shutter_on"))},
      {"reset false", attribute::Reset, CArg(false), 30, 20, solid(30, 20, Glyph("display", "attribute_off"))},
      {"gobo by tag", attribute::Gobo1, CArg(GoboTag()), 30, 20, solid(30, 20, GoboColour())},
      {"a tagged index goes by its tag", attribute::Gobo1, tagged_index, 30, 20, solid(30, 20, GoboColour())},
      {"gobo of the slot at an index", attribute::Gobo1, CArg(0u), 20, 30, solid(20, 30, GoboColour())},
      {"slot without gobo", attribute::Gobo1, CArg(1u), 30, 20, untouched},
      {"tag of no gobo", attribute::Gobo1, CArg("GA_NOTHING"), 30, 20, untouched},
      {"tag without a gobo library", attribute::Gobo1, CArg(GoboTag()), 30, 20, untouched, false},
      {"frame", attribute::Frame, CArg(0.5f), 30, 20, solid(30, 20, c_background)},
      {"parked", attribute::Parked, CArg(true), 30, 20, solid(30, 20, c_background)},
      {"macro in percent", attribute::Macro, CArg(0.25f), 40, 20, TextCell(40, 20, "25%")},
      {"a string has no text", attribute::Macro, CArg("words"), 40, 20, solid(40, 20, c_background)},
      {"LAD true", attribute::LAD, CArg(true), 40, 20, TextCell(40, 20, "on")},
      {"past the attribute table", 61, CArg(7u), 40, 20, TextCell(40, 20, "7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const COrlamoImage cell = Draw(c.attribute, c.value, c.width, c.height, c.with_gobos);
    // A wrong size ends the test here, since the pictures could not be compared sensibly. A wrong
    // picture only fails its own case and the remaining ones still run.
    ASSERT_EQ(cell.GetWidth(), c.width) << "the cell keeps its size";
    ASSERT_EQ(cell.GetHeight(), c.height);
    EXPECT_EQ(cell, c.expected);
  }
  // If the text left no ink, the text cells would equal the bare background and their cases would
  // prove nothing.
  EXPECT_NE(TextCell(40, 20, "25%"), solid(40, 20, c_background)) << "the text cells show ink";
}

TEST(UtilitiesAttributeColours, PieSectorsRunCounterClockwiseFromTwelve) {
  // Quarter by quarter, off the centre lines.
  const std::vector<CColour8> four = Palette(4);
  const COrlamoImage quarters = Pie(four, 30, 30);
  for (unsigned int y = 0; y < 30; ++y)
    for (unsigned int x = 0; x < 30; ++x) {
      // Pixels in the centre column or row lie exactly on the border between two quarters, so they
      // are left out here. The next test covers the ones straight above the centre.
      if (x == 15 || y == 15) continue;
      // From twelve o'clock the quarters go upper left, lower left, lower right, upper right,
      // which gives indices 0, 1, 2, 3.
      const unsigned int quarter = x < 15 ? (y < 15 ? 0 : 1) : (y < 15 ? 3 : 2);
      ASSERT_EQ(quarters.GetPixel(x, y), four[quarter]) << x << "," << y;
    }

  // Two: the upper-left triangle with the anti-diagonal, and rows beyond the width all second.
  const COrlamoImage split = Pie(Palette(2), 10, 14);
  // Pixel (9, 0) still belongs to the first colour and (1, 9) to the second. From row 10 on, the
  // sum exceeds 9 even at x = 0.
  for (unsigned int y = 0; y < 14; ++y)
    for (unsigned int x = 0; x < 10; ++x) ASSERT_EQ(split.GetPixel(x, y), Palette(2)[x + y <= 9 ? 0 : 1]) << x << "," << y;

  EXPECT_EQ(Pie({}, 8, 8), support::Solid(8, 8, c_sentinel)) << "no colour draws nothing";
  COrlamoImage untouched = support::Solid(8, 8, c_sentinel);
  // The cast chooses the overload that takes a slot, as a bare null pointer does not say which one
  // is meant.
  DrawMultiColour(static_cast<const CPrxPersSlot*>(nullptr), untouched);
  EXPECT_EQ(untouched, support::Solid(8, 8, c_sentinel)) << "no slot draws nothing";
  DrawMultiColour(CArg(0.5f), untouched);
  EXPECT_EQ(untouched, support::Solid(8, 8, c_sentinel)) << "an argument without colours draws nothing";
  // The colour has to be written as it is, alpha 6 included. Blending something so nearly clear
  // over the sentinel would give another result.
  EXPECT_EQ(Pie({CColour8(9, 8, 7, 6)}, 5, 3), support::Solid(5, 3, CColour8(9, 8, 7, 6))) << "one colour, alpha too";
}

// Guards the end of the circle, where dividing the angle by the sector size yields one index too
// many. Four colours make sectors of 90 degrees, and 360 / 90 is 4 while the last index is 3.
// Seven colours make whole sectors of 51 degrees that end at 357, so 358.9 / 51 also gives 7, past
// the last index 6. Such pixels must take the last colour.
TEST(UtilitiesAttributeColours, PieSectorsStayInRange) {
  struct Case {
    unsigned int colours;
    unsigned int width, height;
    unsigned int x, y;  // a pixel at or just short of 360 degrees
  };
  const Case cases[] = {
      {3, 30, 30, 15, 0},    // straight above the centre: exactly 360
      {4, 30, 30, 15, 14},   // likewise, next to the centre
      {7, 100, 100, 50, 0},  // 360
      {7, 100, 100, 51, 0},  // about 358.9, in the three degrees the 51-degree sectors leave
      {7, 100, 100, 52, 0},  // about 357.7
      {8, 40, 40, 20, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours at " << c.x << "," << c.y);
    const std::vector<CColour8> colours = Palette(c.colours);
    const COrlamoImage pie = Pie(colours, c.width, c.height);
    EXPECT_EQ(pie.GetPixel(c.x, c.y), colours.back());
    // Holds the palette as packed words, so each pixel can be checked for membership. A colour
    // read from outside the list fails this, and so does a pixel left at the sentinel.
    const std::set<uint32_t> allowed = [&] {
      std::set<uint32_t> words;
      for (const CColour8& colour : colours) words.insert(colour.GetUnsigned());
      return words;
    }();
    for (unsigned int y = 0; y < c.height; ++y)
      for (unsigned int x = 0; x < c.width; ++x) ASSERT_TRUE(allowed.count(pie.GetPixel(x, y).GetUnsigned())) << x << "," << y;
  }
  // Confirms that this pixel really lies in the gap between 357 and 360 degrees. Otherwise its
  // case above would not exercise the leftover degrees.
  EXPECT_GE(GetAngleTowardsCenter(51, 0, 100, 100), 357.0f);
  EXPECT_LT(GetAngleTowardsCenter(51, 0, 100, 100), 360.0f);
  // The first of seven colours begins straight above the centre and runs to the left.
  EXPECT_EQ(Pie(Palette(7), 100, 100).GetPixel(40, 0), Palette(7)[0]);
  // 90 / 51 is 1.76, which rounds down to index 1.
  EXPECT_EQ(Pie(Palette(7), 100, 100).GetPixel(0, 50), Palette(7)[1]) << "90 degrees: the second sector";
}

// Straight above the centre the angle is 360 and not 0, and this is why the pie needs its upper
// bound. The centre of the 20 by 20 area is (10, 10).
TEST(UtilitiesAttributeColours, TheAngleGrowsCounterClockwiseFromAbove) {
  struct Case {
    int x, y;
    float degrees;
  };
  const Case cases[] = {{10, 0, 360.0f}, {0, 10, 90.0f}, {10, 20, 180.0f}, {20, 10, 270.0f}, {0, 0, 45.0f}};
  for (const Case& c : cases) EXPECT_NEAR(GetAngleTowardsCenter(c.x, c.y, 20, 20), c.degrees, 1e-3f) << c.x << "," << c.y;
}
TEST_F(UtilitiesAttributeTest, TheSignedLevelShowsItsInkOnly) {
  const CColour8 white(255, 255, 255, 255);
  COrlamoImage bar(40, 20);
  // The bar is drawn in white while the reference box below uses the foreground colour. That does
  // no harm, because only alpha values are compared.
  DrawGraphSigned(bar, 0.5f, CColour16(white), true);
  const COrlamoImage ink = TextBox("+50", "+100", 12);
  // Same centring as in Bar, with each half rounded down separately, so that box and bar
  // coordinates line up.
  const int left = 20 - ink.GetWidth() / 2, top = 10 - ink.GetHeight() / 2;
  unsigned int inked = 0;
  for (unsigned int y = 0; y < ink.GetHeight(); ++y)
    for (unsigned int x = 0; x < ink.GetWidth(); ++x) {
      const unsigned int alpha = bar.GetPixel(left + x, top + y).GetAlpha();
      // Level +0.5 in 20 rows fills five rows upwards from the middle, rows 5 to 9. Ink in other
      // rows is expected at 0.3 of its coverage.
      const bool faint = !Rows(top + y, 5, 9);
      if (ink.GetPixel(x, y).GetAlpha() == 0) {
        ASSERT_EQ(alpha, 0u) << "no ink, no stripe: " << x << "," << y;
      } else {
        // White ink: the alpha follows the coverage.
        const double coverage = ink.GetPixel(x, y).GetAlpha();
        // The tolerance of 2 absorbs the rounding of the coverage and of the 0.3 factor.
        ASSERT_NEAR(alpha, faint ? coverage * 0.3 : coverage, 2.0) << x << "," << y;
        inked += coverage > 128;
      }
    }
  // Makes sure that the loop met real letters. With an empty text box each pixel would take the
  // branch without ink and the test would pass on nothing.
  EXPECT_GT(inked, 10u);
}
