/*
 * Checks the operations that change a whole picture in place: dimming, alpha, proportions,
 * rotation, flipping, masking, inverting and blending. Most tests keep an untouched original and
 * work on copies of it, so that each call starts from known pixels. For the geometric operations
 * Numbered writes a pixel's position into its colour and At builds the colour expected from a
 * given old position, which turns a comparison into the question of where a pixel came from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/OrlamoImage.h"
#include "tests/support/ImageHelpers.h"

namespace {

using support::c_opaque_black;
using support::c_clear;
using support::c_red;
const CColour8 c_blue(0, 0, 255, 255);
using support::c_white;

// Each pixel gets a distinct colour from its position: red = x, green = y.
COrlamoImage Numbered(unsigned int width, unsigned int height) {
  COrlamoImage image(width, height);
  for (unsigned int y = 0; y < height; ++y)
    for (unsigned int x = 0; x < width; ++x) image.SetPixel(x, y, CColour8(int(x), int(y), 7, 200));
  return image;
}

// Must stay in step with Numbered: the blue of 7 and the alpha of 200 are part of the comparison,
// so changing them in one place alone breaks the rotation tests.
CColour8 At(unsigned int x, unsigned int y) { return CColour8(int(x), int(y), 7, 200); }

}  // namespace

TEST(OrlamoImageFilter, DimAndAlpha) {
  COrlamoImage image(2, 1);
  image.SetPixel(0u, CColour8(200, 100, 50, 0));
  image.SetPixel(1u, CColour8(10, 20, 30, 40));
  COrlamoImage dimmed = image;
  dimmed.Dim(0.5f);
  EXPECT_EQ(dimmed.GetPixel(0u), CColour8(100, 50, 25, 0));
  dimmed = image;
  // A factor above 1 does not brighten; the picture stays as it is.
  dimmed.Dim(1.5f);
  EXPECT_EQ(dimmed, image);
  // Factor 0 gives opaque black, replacing the alphas of 0 and 40 too, whereas 0.5 above left
  // alpha alone.
  dimmed.Dim(0.0f);
  EXPECT_EQ(dimmed.GetPixel(0u), c_opaque_black);
  EXPECT_EQ(dimmed.GetPixel(1u), c_opaque_black);

  COrlamoImage alpha = image;
  // A negative factor counts as 0 here, unlike in FillAlpha below.
  alpha.DimAlpha(-1.0f);
  EXPECT_EQ(alpha.GetPixel(1u), CColour8(10, 20, 30, 0));
  alpha = image;
  alpha.DimAlpha(0.5f);
  EXPECT_EQ(alpha.GetPixel(1u), CColour8(10, 20, 30, 20));

  COrlamoImage part(3, 2);
  part.DimAlpha(0.0f, CRect(1, 1, 9, 9));  // reaches past the picture: clipped
  EXPECT_EQ(part.GetPixel(0u, 1u).GetAlpha(), 255);
  EXPECT_EQ(part.GetPixel(1u, 1u).GetAlpha(), 0);
  EXPECT_EQ(part.GetPixel(2u, 1u).GetAlpha(), 0);
  EXPECT_EQ(part.GetPixel(1u, 0u).GetAlpha(), 255);

  COrlamoImage fill(1, 1);
  struct Case {
    float f;
    int alpha;
  } cases[] = {{0.5f, 127}, {1.0f, 255}, {2.0f, 254}, {-1.0f, 1}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    // The factor times 255 is cut to a whole number and only its low byte is kept: 127.5 gives
    // 127, 510 gives 510 - 256 = 254, and -255 gives 1. The colour channels are not touched.
    fill.FillAlpha(c.f);
    EXPECT_EQ(fill.GetPixel(0u).GetAlpha(), c.alpha);
    EXPECT_EQ(fill.GetPixel(0u).GetRed(), 0);
  }
}

TEST(OrlamoImageFilter, GraphZebra) {
  COrlamoImage image(3, 3);
  image.CreateGraphZebra();
  for (unsigned int x = 0; x < 3; ++x) {
    EXPECT_EQ(image.GetPixel(x, 0u), c_opaque_black);
    EXPECT_EQ(image.GetPixel(x, 1u), c_clear);
    EXPECT_EQ(image.GetPixel(x, 2u), c_opaque_black);
  }
}

TEST(OrlamoImageFilter, ShrinkToProportion) {
  struct Case {
    unsigned int width, height;
    float ratio;
    unsigned int newWidth, newHeight;
  } cases[] = {{200, 100, 1.0f, 100, 100}, {100, 200, 1.0f, 100, 100}, {100, 50, 0.25f, 100, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    COrlamoImage image(c.width, c.height);
    // The ratio is height to width, and only the side that is too long is cut: 200 x 100 at 1.0
    // loses width, while 100 x 50 at 0.25 gets the height 100 * 0.25 = 25.
    image.ShrinkToProportion(c.ratio);
    EXPECT_EQ(image.GetWidth(), c.newWidth);
    EXPECT_EQ(image.GetHeight(), c.newHeight);
    EXPECT_EQ(image.GetPixel(0u), c_clear);  // content discarded
  }
  COrlamoImage square = Numbered(100, 100);
  // A picture that already has the proportion keeps its pixels, since no resize discards them.
  square.ShrinkToProportion(1.0f);
  EXPECT_EQ(square, Numbered(100, 100));
  square.ShrinkToProportion(std::nanf(""));
  EXPECT_EQ(square, Numbered(100, 100));
}

TEST(OrlamoImageFilter, QuarterTurns) {
  const COrlamoImage original = Numbered(3, 2);

  COrlamoImage quarter = original;
  // Quarter turns run clockwise and swap the sides. With the old height of 2, the new pixel (x, y)
  // comes from the old (y, 1 - x), so (0, 2) shows the old (2, 1).
  quarter.Rotate(90);
  ASSERT_EQ(quarter.GetWidth(), 2);
  ASSERT_EQ(quarter.GetHeight(), 3);
  EXPECT_EQ(quarter.GetPixel(1u, 0u), At(0, 0));  // the old top-left ends at the top-right
  EXPECT_EQ(quarter.GetPixel(0u, 0u), At(0, 1));
  EXPECT_EQ(quarter.GetPixel(0u, 2u), At(2, 1));
  EXPECT_EQ(quarter.GetPixel(1u, 2u), At(2, 0));

  COrlamoImage half = original;
  half.Rotate(180);
  ASSERT_EQ(half.GetWidth(), 3);
  EXPECT_EQ(half.GetPixel(0u, 0u), At(2, 1));
  EXPECT_EQ(half.GetPixel(2u, 1u), At(0, 0));

  COrlamoImage threeQuarters = original;
  threeQuarters.Rotate(270);
  ASSERT_EQ(threeQuarters.GetWidth(), 2);
  EXPECT_EQ(threeQuarters.GetPixel(0u, 2u), At(0, 0));  // old top-left ends bottom-left
  EXPECT_EQ(threeQuarters.GetPixel(1u, 0u), At(2, 1));

  COrlamoImage full = original;
  full.Rotate(90);
  full.Rotate(270);
  EXPECT_EQ(full, original);
  COrlamoImage wrapped = original;
  // Angles wrap at 360, so 450 acts as 90.
  wrapped.Rotate(450);
  EXPECT_EQ(wrapped, quarter);
  wrapped = original;
  wrapped.Rotate(360);
  EXPECT_EQ(wrapped, original);
}

TEST(OrlamoImageFilter, FreeAngles) {
  COrlamoImage image = Numbered(4, 2);
  // An angle that is no quarter turn makes the picture a square of its longer side, 4 x 4 here,
  // and what the old picture does not reach stays opaque black.
  image.Rotate(45);
  ASSERT_EQ(image.GetWidth(), 4);
  ASSERT_EQ(image.GetHeight(), 4);
  for (unsigned int y = 2; y < 4; ++y)
    for (unsigned int x = 0; x < 4; ++x) EXPECT_EQ(image.GetPixel(x, y), c_opaque_black) << x << "," << y;
  EXPECT_EQ(image.GetPixel(2u, 1u), At(2, 1));  // the centre stays put

  COrlamoImage fluent = Numbered(4, 2);
  // The angle is given in turns, not degrees, and uncovered pixels become clear rather than opaque
  // black as with Rotate.
  fluent.RotateFluent(1.0);  // a whole turn samples every pixel at its own place
  ASSERT_EQ(fluent.GetWidth(), 4);
  ASSERT_EQ(fluent.GetHeight(), 4);
  EXPECT_EQ(fluent.GetPixel(3u, 1u), At(3, 1));
  EXPECT_EQ(fluent.GetPixel(0u, 3u), c_clear);  // sampled outside the old picture
  COrlamoImage back = Numbered(4, 2);
  back.RotateFluent(-0.5);  // -0.5 turns is half a turn
  EXPECT_EQ(back.GetPixel(2u, 1u), At(2, 1));
  // Half a turn about the centre (2, 1) takes x = 3 from 2 * 2 - 3 = 1.
  EXPECT_EQ(back.GetPixel(3u, 1u), At(1, 1));
}

TEST(OrlamoImageFilter, FlipMaskAndInvert) {
  COrlamoImage flip(2, 2);
  flip.SetPixel(0u, 0u, c_red);
  flip.SetPixel(1u, 0u, c_red);
  flip.SetPixel(0u, 1u, c_blue);
  flip.SetPixel(1u, 1u, c_blue);
  // The rows change places, top with bottom.
  flip.FlipHorizontal();
  EXPECT_EQ(flip.GetPixel(0u, 0u), c_blue);
  EXPECT_EQ(flip.GetPixel(1u, 1u), c_red);

  COrlamoImage masked(3, 1);
  masked.Fill(CColour8(100, 100, 100, 100));
  COrlamoImage mask(2, 1);
  mask.Fill(CColour8(50, 200, 50, 255));
  // Each channel keeps the smaller of picture and mask, so (100, 100, 100, 100) under (50, 200,
  // 50, 255) gives (50, 100, 50, 100). Pixels past the mask turn opaque black.
  masked.ApplyMask(mask);
  EXPECT_EQ(masked.GetPixel(0u), CColour8(50, 100, 50, 100));
  EXPECT_EQ(masked.GetPixel(2u), c_opaque_black);

  COrlamoImage inv(3, 1);
  inv.SetPixel(0u, c_white);
  inv.SetPixel(1u, c_red);
  inv.SetPixel(2u, c_white);
  // The rectangle includes its right and bottom edges, so it covers pixels 0 and 1. A pixel of the
  // first colour takes the second, and a pixel of another colour takes the first, which is why red
  // ends up white.
  inv.InvertRect(c_white, c_opaque_black, CRect(0, 0, 1, 0));
  EXPECT_EQ(inv.GetPixel(0u), c_opaque_black);
  EXPECT_EQ(inv.GetPixel(1u), c_white);
  EXPECT_EQ(inv.GetPixel(2u), c_white);  // outside the rectangle
  inv.Invert(c_white, c_opaque_black);
  EXPECT_EQ(inv.GetPixel(0u), c_white);
  EXPECT_EQ(inv.GetPixel(2u), c_opaque_black);

  COrlamoImage bitmapped = inv.GetBitmapped(c_red, c_blue);
  EXPECT_EQ(bitmapped.GetPixel(0u), c_red);
  EXPECT_EQ(bitmapped.GetPixel(2u), c_blue);
}

TEST(OrlamoImageFilter, ColourFiltersAndInterpolation) {
  COrlamoImage image(1, 1);
  image.SetPixel(0u, CColour8(200, 100, 50, 51));
  COrlamoImage copy = image;
  copy.Filter(c_white);
  EXPECT_EQ(copy, image);
  copy.Filter(c_opaque_black);
  EXPECT_EQ(copy.GetPixel(0u), c_opaque_black);
  copy = image;
  // Colours are scaled by alpha and the result is opaque: 51 / 255 is a fifth, so 200, 100, 50
  // become 40, 20, 10.
  copy.Normalize();
  EXPECT_EQ(copy.GetPixel(0u), CColour8(40, 20, 10, 255));
  copy = image;
  copy.Saturate(0.0f);
  EXPECT_EQ(copy, image);

  COrlamoImage a(2, 1), b(2, 1), target(2, 1);
  a.Fill(CColour8(0, 0, 0, 255));
  b.Fill(CColour8(255, 255, 255, 255));
  // Halfway between 0 and 255 is 127.5, which is cut to 127.
  target.Interpolate(a, b, 0.5f);
  EXPECT_EQ(target.GetPixel(1u), CColour8(127, 127, 127, 255));
  COrlamoImage small(1, 1);
  // At the ends of the range the target becomes a copy of one source, size included, so the 1 x 1
  // picture grows to 2 x 1.
  small.Interpolate(a, b, 1.0f);
  EXPECT_EQ(small, b);
  // A factor below 0 counts as 0, and the result is the first source even though the two sources
  // differ in size.
  small.Interpolate(Numbered(3, 3), b, -1.0f);
  EXPECT_EQ(small, Numbered(3, 3));
}
