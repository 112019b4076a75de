/*
 * Checks the 8-bit and 16-bit colour values: their byte layout, text forms, arithmetic, hue
 * conversions and the step from one width to the other. Many cases change a colour in place and
 * then compare all four channels, so that a change to a channel that should stay put shows as
 * well. Fractions are cut off, not rounded, which is why half of 255 is expected as 127. Channels
 * past their range are mostly held at the limit, but a few operations wrap, and the expected
 * values pin down which. A text that does not parse must leave the colour as it was.
 */
#include "core/Colour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The checks are EXPECTs, so one call reports every wrong channel. A failure is reported at these
// lines, not at the caller's, so tables of cases add a SCOPED_TRACE.
void ExpectRgba(const CColour8& c, int r, int g, int b, int a) {
  EXPECT_EQ(c.GetRed(), r);
  EXPECT_EQ(c.GetGreen(), g);
  EXPECT_EQ(c.GetBlue(), b);
  EXPECT_EQ(c.GetAlpha(), a);
}

}  // namespace

// Red is the lowest byte of the packed number and alpha the highest, so 0x11, 0x22, 0x33, 0x44
// packs to 0x44332211. The bytes in memory must run red to alpha too, as the cast below reads
// them.
TEST(Colour8, DefaultLayoutAndText) {
  CColour8 black;
  EXPECT_EQ(black.GetUnsigned(), 0xFF000000u);
  EXPECT_EQ(black.GetString(), "0x000000");
  CColour8 c(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(c.GetUnsigned(), 0x44332211u);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&c);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[3], 0x44);
  // The text leaves alpha out: a fully transparent colour prints like an opaque one.
  EXPECT_EQ(CColour8(255, 128, 0, 0).GetString(), "0xFF8000");
  std::string text = "old";
  // The operator replaces the text instead of appending to it, so "old" is gone afterwards.
  text << CColour8(1, 2, 171);
  EXPECT_EQ(text, "0x0102AB");
}

// A text needs its prefix and exactly six hex digits, with no blank before, after or between them.
TEST(Colour8, ParseAcceptsOnlyWholePrefixedSixDigitTexts) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {"0xff8000", true}, {"0XFF8000", true}, {"#FF8000", true},   {"#ff8000", true},
      {"0xFF800", false}, {" 0xFF8000", false}, {"0xFF8000 ", false}, {"FF8000", false},
      {"0xFF80000", false}, {"0xFF80G0", false}, {"", false},       {"#", false},
      {"0xFF 800", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The odd starting values tell the outcomes apart: an accepted text also sets alpha to 255, a
    // refused one leaves even the 4.
    CColour8 colour(1, 2, 3, 4);
    colour.Parse(c.text);
    if (c.accepted) {
      ExpectRgba(colour, 255, 128, 0, 255);
    } else {
      ExpectRgba(colour, 1, 2, 3, 4);
    }
  }
}

// A view is read as far as it goes and no further, whatever the bytes around it in the text it shows.
TEST(Colour8, ParseReadsOnlyTheViewGiven) {
  // Position 1 with length 8 is "0x102030", with "FF" right behind it. Position 12 with length 7
  // is "#405060", which ends where the string ends.
  const std::string text = "x0x102030FF #405060";
  struct Case {
    std::size_t at, size;
    bool accepted;
    CColour8 colour;
  } cases[] = {
      {1, 8, true, CColour8(0x10, 0x20, 0x30)},   // digits follow the view
      {1, 6, false, CColour8(1, 2, 3, 4)},        // short, though the text goes on in digits
      {1, 10, false, CColour8(1, 2, 3, 4)},       // the two digits more are part of it
      {12, 7, true, CColour8(0x40, 0x50, 0x60)},  // the end of the text
      {11, 8, false, CColour8(1, 2, 3, 4)},       // a blank first
  };
  for (const Case& c : cases) {
    const std::string_view view = std::string_view(text).substr(c.at, c.size);
    SCOPED_TRACE(std::string(view));
    CColour8 colour(1, 2, 3, 4);
    EXPECT_EQ(colour.Parse(view), c.accepted);
    EXPECT_EQ(colour, c.colour);
  }
}

// Each byte in each digit place: a text reads only when every digit is a hex digit, and then as its value.
TEST(Colour8, ParseReadsEveryDigitPlaceAndRefusesEveryOtherByte) {
  // The expected value is worked out here from character ranges, so that it does not come from the
  // code under test.
  const auto digit = [](int byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return -1;
  };
  for (const std::string prefix : {"0x", "0X", "#"}) {
    for (std::size_t place = 0; place < 6; ++place) {
      for (int byte = 1; byte < 256; ++byte) {
        std::string text = prefix + "000000";
        // Bytes from 128 up turn negative where char is signed, so a digit lookup that uses the
        // plain char as an index would go wrong here.
        text[prefix.size() + place] = static_cast<char>(byte);
        CColour8 colour(1, 2, 3, 4);
        const bool read = colour.Parse(text);
        const int value = digit(byte);
        ASSERT_EQ(read, value >= 0) << prefix << " place " << place << " byte " << byte;
        unsigned char rgb[3] = {0, 0, 0};
        // Two places make one channel, the high digit first: 'A' at place 2 gives green 160, at
        // place 3 it gives 10.
        if (read) rgb[place / 2] = static_cast<unsigned char>(place % 2 == 0 ? value * 16 : value);
        const unsigned char alpha = read ? 255 : 4;
        if (!read) {
          rgb[0] = 1;
          rgb[1] = 2;
          rgb[2] = 3;
        }
        ASSERT_EQ(colour, CColour8(rgb[0], rgb[1], rgb[2], alpha)) << prefix << " place " << place << " byte " << byte;
      }
    }
  }
  // The prefix is whole and first: "0", a bare "0x", "0y", "x", "##", "0#" and a 16-bit form do not read.
  for (const char* text : {"0", "0x", "0y102030", "x102030", "##102030", "0#102030", "rgbaw1122334455"}) {
    CColour8 colour(1, 2, 3, 4);
    EXPECT_FALSE(colour.Parse(text)) << text;
    EXPECT_EQ(colour, CColour8(1, 2, 3, 4)) << text;
  }
}

// The float constructor takes values on the 0 to 255 scale, the float setters fractions of 1. The
// constructor holds 300 at 255, but -1 comes out as 255, whereas the setters take anything below 0
// to 0.
TEST(Colour8, FloatConstructorAndClampedSetters) {
  ExpectRgba(CColour8(12.9f, 300.0f, -0.5f), 12, 255, 0, 255);  // -0.5 truncates to 0
  ExpectRgba(CColour8(-1.0f, 0.0f, 255.0f), 255, 0, 255, 255);
  CColour8 c;
  c.SetFloatRed(-0.1f);
  c.SetFloatGreen(1.5f);
  c.SetFloatBlue(0.5f);
  // NaN fails every ordered comparison, so a clamp written with those alone could let it through;
  // it has to end as 0.
  c.SetFloatAlpha(std::nanf(""));
  ExpectRgba(c, 0, 255, 127, 0);
  c.SetRed(1000);
  // Cyan is the complement of red: 1000 is held at 255, and red becomes 255 - 255 = 0. Magenta and
  // yellow do the same to green and blue below.
  c.SetCyan(1000);
  EXPECT_EQ(c.GetRed(), 0);
  c.SetFloatMagenta(-1.0f);
  c.SetFloatYellow(0.2f);
  EXPECT_EQ(c.GetGreen(), 255);
  EXPECT_EQ(c.GetBlue(), 255 - 51);
}

// Dim scales the three colours and keeps alpha, while DimAlpha scales alpha alone. Factors outside
// 0 to 1 are tried on both.
TEST(Colour8, DimInterpolateAndMix) {
  CColour8 white(255, 255, 255, 128);
  ExpectRgba(white.Dim(0.5f), 127, 127, 127, 128);
  ExpectRgba(white.Dim(0.0f), 0, 0, 0, 128);
  EXPECT_EQ(white.Dim(1.5f), white);
  CColour8 a = white;
  a.DimAlpha(0.5f);
  ExpectRgba(a, 255, 255, 255, 64);
  a.DimAlpha(-2.0f);
  EXPECT_EQ(a.GetAlpha(), 0);

  CColour8 black(0, 0, 0, 255);
  CColour8 full(255, 255, 255, 255);
  // The two directions differ by one: the step of 127.5 is cut to 127 and then added to or taken
  // from the start, giving 127 upwards and 255 - 127 = 128 downwards. The ends must still be met
  // exactly.
  ExpectRgba(black.Interpolate(full, 0.5f), 127, 127, 127, 255);
  ExpectRgba(full.Interpolate(black, 0.5f), 128, 128, 128, 255);
  EXPECT_EQ(black.Interpolate(full, 0.0f), black);
  EXPECT_EQ(black.Interpolate(full, 1.0f), full);
  ExpectRgba(CColour8(0, 0, 0, 0).InterpolateKeepAlpha(full, 0.5f), 127, 127, 127, 0);

  // Sums and differences stop at the limits, 200 + 100 at 255 and 20 - 30 at 0, and the left side
  // keeps its alpha of 7.
  CColour8 sum(200, 10, 0, 7);
  sum += CColour8(100, 10, 0, 255);
  ExpectRgba(sum, 255, 20, 0, 7);
  sum -= CColour8(10, 30, 0, 0);
  ExpectRgba(sum, 245, 0, 0, 7);
  CColour8 m(10, 200, 30, 40);
  // This takes the greater value of each channel, not the bitwise or: 10 and 20 give 20, where the
  // bits would give 30. Mask takes the smaller one in the same way, 15 from 20 and 15.
  m |= CColour8(20, 100, 30, 5);
  ExpectRgba(m, 20, 200, 30, 40);
  m.Mask(CColour8(15, 255, 0, 255));
  ExpectRgba(m, 15, 200, 0, 40);
}

TEST(Colour8, FilterNormalizeAndKeepingAlpha) {
  CColour8 c(200, 100, 50, 30);
  CColour8 f = c;
  f.Filter(CColour8(255, 255, 255, 255));
  EXPECT_EQ(f, c);
  // A black filter gives opaque black, alpha 255, where the other filters leave the colour's own
  // alpha of 30.
  f.Filter(CColour8(0, 0, 0, 255));
  ExpectRgba(f, 0, 0, 0, 255);
  f = c;
  // Each channel is multiplied by the filter's share of 255: 50 * 127 / 255 is 24.9, cut to 24.
  f.Filter(CColour8(255, 0, 127, 255));
  ExpectRgba(f, 200, 0, 24, 30);
  // Alpha is multiplied into the colours and then set to full: 51 is a fifth of 255, so 255
  // becomes 51 and 100 becomes 20.
  CColour8 n(255, 100, 0, 51);
  n.Normalize();
  ExpectRgba(n, 51, 20, 0, 255);
  CColour8 k(1, 2, 3, 10);
  k.SetKeepingAlpha(CColour8(7, 8, 9, 200));
  ExpectRgba(k, 7, 8, 9, 10);
  // The grey value is the plain mean of the three channels, without weights for brightness, and
  // alpha 0 does not lower it.
  EXPECT_FLOAT_EQ(CColour8(255, 255, 0, 0).GetGrayScale(), 510.0f / 765.0f);
  EXPECT_FLOAT_EQ(CColour8(0, 0, 0).Distance(CColour8(3, 4, 0)), 5.0f);
}

// Hue is a fraction of a full turn, so 0.0 and 1.0 are both red. Alpha starts at 77 and has to
// survive every setter.
TEST(Colour8, HueSaturationLightness) {
  CColour8 c(0, 0, 0, 77);
  c.SetHSL(0.0, 1.0, 0.5);
  ExpectRgba(c, 255, 0, 0, 77);
  c.SetHSL(1.0, 1.0, 0.5);
  ExpectRgba(c, 255, 0, 0, 77);
  c.SetHSL(-1.0 / 3.0, 1.0, 0.5);  // folds to 1/3: green
  ExpectRgba(c, 0, 255, 0, 77);
  c.SetHSL(0.4, 0.7, 0.0);
  ExpectRgba(c, 0, 0, 0, 77);
  c.SetHSL(std::nan(""), 1.0, 0.5);
  ExpectRgba(c, 0, 0, 0, 77);
  // With a second argument of 0 the result is white even though the third is 0.5, so the two
  // setters cannot stand in for each other.
  c.SetHSLAlt(0.3, 0.0, 0.5);
  ExpectRgba(c, 255, 255, 255, 77);
  c.SetHSLAlt(1.5, 0.5, 1.0);  // not folded: outside the sextants gives white
  ExpectRgba(c, 255, 255, 255, 77);
  c.SetHSLAlt(2.0 / 3.0, 0.5, 1.0);
  ExpectRgba(c, 0, 0, 255, 77);

  float h, s, l;
  // The three floats are outputs only. Lightness is the middle of the greatest and the least
  // channel, (1 + 0) / 2 for pure blue.
  CColour8(0, 0, 255).GetHSI(h, s, l);
  EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6);
  EXPECT_FLOAT_EQ(s, 1.0f);
  EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_FLOAT_EQ(CColour8(128, 128, 128).GetFloatSaturation(), 0.0f);
  // Magenta lies between blue and red. Counted from red its hue would be -1/6, and it must read as
  // 5/6.
  EXPECT_NEAR(CColour8(255, 0, 255).GetFloatHue(), 5.0f / 6.0f, 1e-6);

  CColour8 grey(128, 128, 128, 9);
  grey.Saturate(1.0f);  // a grey has hue 0, so it turns red
  EXPECT_GT(grey.GetRed(), grey.GetGreen());
  EXPECT_EQ(grey.GetGreen(), grey.GetBlue());
  EXPECT_EQ(grey.GetAlpha(), 9);
}

// A random alpha would be 255 once in 256 draws by chance, so a single draw would prove little.
TEST(Colour8, RandomIsOpaqueAndBounded) {
  std::srand(1);
  for (int i = 0; i < 200; ++i) {
    CColour8 c = CColour8::GetRandom();
    EXPECT_EQ(c.GetAlpha(), 255);
    int sum = c.GetRed() + c.GetGreen() + c.GetBlue();
    EXPECT_LE(sum, 765);
  }
}

// Colours are ordered by the sum of their channels: 1 + 1 + 1 is below 4, but 1 + 1 + 2 is not.
// Different colours with equal sums are therefore neither less nor greater than each other.
TEST(Colour8, OrderingAndMixedEquality) {
  EXPECT_TRUE(CColour8(1, 1, 1) < CColour8(0, 0, 4));
  EXPECT_FALSE(CColour8(1, 1, 2) < CColour8(0, 0, 4));
  CColour16 wide(CColour8(10, 20, 30, 40));
  // The 8-bit side has no amber, so a mixed comparison looks at the four shared channels only.
  wide.SetAmber(1.0f);
  EXPECT_TRUE(CColour8(10, 20, 30, 40) == wide);
  EXPECT_TRUE(wide == CColour8(10, 20, 30, 40));
  EXPECT_FALSE(wide == CColour8(10, 20, 30, 41));
}

// A byte is widened by 256, so 1 becomes 256 and 128 becomes 32768. Only 255 is special: it goes
// to 65535, as 255 * 256 = 65280 would fall short of full.
TEST(Colour16, WidenAndNarrow) {
  struct Case {
    int byte;
    uint16_t wide;
  } widen[] = {{255, 65535}, {128, 32768}, {0, 0}, {1, 256}};
  for (const Case& c : widen) {
    SCOPED_TRACE(c.byte);
    CColour16 w(CColour8(c.byte, c.byte, c.byte, c.byte));
    EXPECT_EQ(w.GetRed16(), c.wide);
    EXPECT_EQ(w.GetAlpha16(), c.wide);
    EXPECT_EQ(w.GetCold16(), 0);
  }
  struct Narrow {
    float fraction;
    int byte;
  } narrow[] = {{1.0f, 255}, {32768.0f / 65535.0f, 128}, {255.0f / 65535.0f, 0}};
  // Narrowing keeps the high byte: 32768 gives 128, while 255 is still less than one step and
  // gives 0.
  for (const Narrow& n : narrow) {
    SCOPED_TRACE(n.byte);
    CColour16 c;
    c.SetRed(n.fraction);
    EXPECT_EQ(c.ToColour8().GetRed(), n.byte);
  }
  CColour16 def;
  EXPECT_EQ(def.GetAlpha16(), 65535);
  EXPECT_EQ(def.GetUnsigned(), 0xFF000000u);
  // The packed number has the 8-bit layout and each byte is widened: 0x80 becomes alpha 32768 and
  // 0xFF becomes blue 65535.
  EXPECT_EQ(CColour16(0x80FF0001u).GetBlue16(), 65535);
  EXPECT_EQ(CColour16(0x80FF0001u).GetAlpha16(), 32768);
}

// The long form holds two digits each for red, green, blue, cold, warm, amber and uv. The rgbaw
// form puts amber before cold and drops warm and uv, so it does not carry the whole colour.
TEST(Colour16, TextFormsRoundTrip) {
  CColour16 c;
  c.Parse("rgbcwau0102030405FF80");
  EXPECT_EQ(c.GetStringRgbcwau(), "rgbcwau0102030405FF80");
  EXPECT_EQ(c.GetStringRgbaw(), "rgbaw010203FF04");
  EXPECT_EQ(c.GetString(), "0x010203");
  EXPECT_EQ(c.GetWarm16(), 0x0500);
  EXPECT_EQ(c.GetAmber16(), 65535);
  EXPECT_EQ(c.GetUv16(), 0x8000);

  CColour16 a;
  a.Parse("RGBAW1122334455");
  EXPECT_EQ(a.GetAmber8(), 0x44);
  EXPECT_EQ(a.GetCold8(), 0x55);
  EXPECT_EQ(a.GetWarm16(), 0);
  EXPECT_EQ(a.GetAlpha16(), 65535);

  // This parser is stricter on prefixes than the 8-bit one: '#' is refused, and the letters of
  // "rgbaw" must be all small or all capital.
  for (const char* bad : {"RgbAW1122334455", "#112233", "0x11223", "rgbaw11223344", " 0x112233"}) {
    SCOPED_TRACE(bad);
    CColour16 keep = a;
    keep.Parse(bad);
    EXPECT_EQ(keep, a);
  }
  a.Parse("0Xff8000");
  EXPECT_EQ(a, CColour16(255, 128, 0));
}

// The preview leaves room for the extra channels: full red, green and blue give three quarters,
// 191, and cold alone gives a quarter, 63. With everything on, the sum is held at 255.
TEST(Colour16, RenderPreviewMixesExtraChannels) {
  CColour16 amber(0, 0, 0);
  amber.SetAmber(1.0f);
  EXPECT_EQ(amber.GetRenderRGBCWAU(), CColour8(127, 64, 0, 255));
  EXPECT_EQ(CColour16(255, 255, 255).GetRenderRGBCWAU(), CColour8(191, 191, 191, 255));
  CColour16 cold(0, 0, 0, 128);
  cold.SetCold(1.0f);
  EXPECT_EQ(cold.GetRenderRGBCWAU(), CColour8(63, 63, 63, 128));
  CColour16 all(255, 255, 255);
  all.SetCold(1.0f);
  all.SetWarm(1.0f);
  all.SetAmber(1.0f);
  all.SetUv(1.0f);
  EXPECT_EQ(all.GetRenderRGBCWAU(), CColour8(255, 255, 255, 255));
}

TEST(Colour16, Arithmetic) {
  CColour16 a(200, 100, 0);
  a.SetUv(1.0f);
  CColour16 b(100, 200, 10, 0);
  CColour16 sum = a;
  sum += b;
  EXPECT_EQ(sum.GetRed16(), 65535);
  EXPECT_EQ(sum.GetAlpha16(), 65535);
  CColour16 diff = b;
  diff -= a;
  EXPECT_EQ(diff.GetRed16(), 0);
  EXPECT_EQ(diff.GetGreen16(), 100 * 256);
  EXPECT_EQ(diff.GetAlpha16(), 0);
  // Unlike -=, the binary minus wraps: 25600 - 51200 comes out as 39936. Its result is opaque
  // although b has alpha 0.
  CColour16 wrap = b - a;
  EXPECT_EQ(wrap.GetRed16(), uint16_t(100 * 256 - 200 * 256));
  EXPECT_EQ(wrap.GetAlpha16(), 65535);
  CColour16 half = a.Dim(0.5f);
  EXPECT_EQ(half.GetRed16(), 200 * 128);
  EXPECT_EQ(half.GetUv16(), 32767);
  CColour16 div = a;
  div /= 2.0f;
  EXPECT_EQ(div, half);
  // Dividing by zero leaves the colour alone.
  div /= 0.0f;
  EXPECT_EQ(div, half);
  CColour16 zero = a;
  zero *= -1.0f;
  EXPECT_EQ(zero.GetUv16(), 0);
  EXPECT_EQ(zero.GetAlpha16(), 65535);
  EXPECT_EQ(CColour16(0, 0, 0).Interpolate(CColour16(255, 255, 255), 0.5f).GetRed16(), 32767);
}

// The record is five 16-bit values, low byte first, so red 0x1200 is stored as 00 12. Warm is full
// here yet the last pair is 0, as the record does not carry it.
TEST(Colour16, TenByteRecord) {
  CColour16 c(0x12, 0x34, 0x56);
  c.SetAmber(1.0f);
  c.SetWarm(1.0f);
  unsigned char record[10];
  ASSERT_EQ(c.ConvertToLPU(record), 10);
  const unsigned char expected[10] = {0x00, 0x12, 0x00, 0x34, 0x00, 0x56, 0xFF, 0xFF, 0x00, 0x00};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(record[i], expected[i]) << i;
  // The target starts transparent and with uv on, to show that reading a record also resets what
  // the record lacks: alpha to full, uv to 0.
  CColour16 back(0, 0, 0, 0);
  back.SetUv(1.0f);
  back.ConvertFromLPU(record);
  EXPECT_EQ(back.GetAmber16(), 65535);
  EXPECT_EQ(back.GetWarm16(), 0);
  EXPECT_EQ(back.GetUv16(), 0);
  EXPECT_EQ(back.GetAlpha16(), 65535);
  EXPECT_EQ(back.GetGreen16(), 0x3400);
}
